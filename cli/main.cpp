// menucfg: the menu configurations of a server from the command line, for scripts.
#include "CodigoSaida.h"
#include "Comandos.h"
#include "ParserCli.h"
#include "TSessaoCli.h"

#include <QCoreApplication>
#include <functional>
#include <map>

namespace {

// Built once on first use; find matches a command name exactly, so case and prefixes are not
// tolerated.
const std::map<QString, std::function<int(const QStringList &)>> &comandos()
{
    static const std::map<QString, std::function<int(const QStringList &)>> lista{
        {QStringLiteral("export"), ComandoExport}, {QStringLiteral("import"), ComandoImport},
        {QStringLiteral("diff"), ComandoDiff},     {QStringLiteral("effective"), ComandoEffective},
        {QStringLiteral("drift"), ComandoDrift},   {QStringLiteral("history"), ComandoHistory},
    };
    return lista;
}

QString ajuda()
{
    return QStringLiteral(
               "Uso: menucfg <comando> [opções]\n\n"
               "As configurações de menu de um servidor de aplicação, pelos mesmos métodos remotos do "
               "editor, com\n"
               "um operador que pode configurar menus (--user; a senha vem do terminal sem eco, da entrada "
               "padrão\n"
               "com --password-stdin, de um arquivo com --password-file ou de MENUCFG_SENHA, nunca da linha "
               "de\n"
               "comando).\n\n"
               "Comandos:\n"
               "  export     configurações para um arquivo JSON legível\n"
               "  import     um arquivo do export como novas revisões (--dry-run mostra o que mudaria)\n"
               "  diff       compara duas configurações, arquivos ou revisões (texto ou --json)\n"
               "  effective  o menu que um operador recebe, item a item com a razão\n"
               "  drift      as configurações de um sistema que divergem do menu padrão\n"
               "  history    as revisões de uma configuração\n\n"
               "\"menucfg <comando> --help\" descreve cada um.\n\n") +
           TextoCodigosSaida();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList argumentos = QCoreApplication::arguments();
    // With no command, help is printed and the exit is SaidaUso; an explicit help request exits
    // with SaidaOk.
    if (argumentos.size() < 2 || argumentos.at(1) == QLatin1String("--help") ||
        argumentos.at(1) == QLatin1String("-h") || argumentos.at(1) == QLatin1String("help")) {
        Escreve(ajuda());
        return argumentos.size() < 2 ? SaidaUso : SaidaOk;
    }
    const auto comando = comandos().find(argumentos.at(1));
    // For an unknown command, the full help goes to standard error along with the name that was
    // given.
    if (comando == comandos().end()) {
        EscreveErro(QStringLiteral("menucfg: comando desconhecido \"%1\".\n\n").arg(argumentos.at(1)) +
                    ajuda());
        return SaidaUso;
    }
    // The command's own parser sees "menucfg <command>" as the program.
    argumentos[1] = argumentos.at(0) + u' ' + argumentos.at(1);
    // For example, "menucfg export --x" becomes ["<program> export", "--x"], so the command's
    // parser names the command in its errors and help.
    argumentos.removeFirst();
    // Any EFalhaCli that leaves the command is printed with the command name, and its code becomes
    // the exit status.
    try {
        return comando->second(argumentos);
    } catch (const EFalhaCli &falha) {
        EscreveErro(QStringLiteral("menucfg %1: %2\n").arg(comando->first, falha.mensagem));
        return falha.codigo;
    }
}
