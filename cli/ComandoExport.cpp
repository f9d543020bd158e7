// menucfg export: stored configurations to a readable JSON file.
#include "ArquivoConfiguracoes.h"
#include "CodigoSaida.h"
#include "Comandos.h"
#include "ParserCli.h"
#include "ServidorCli.h"
#include "TSessaoCli.h"

#include <QSaveFile>

namespace {

// An empty or "-" output goes to standard output.
void Grava(const QString &saida, const QByteArray &conteudo)
{
    if (saida.isEmpty() || saida == QLatin1String("-")) {
        Escreve(QString::fromUtf8(conteudo));
        return;
    }
    // Written whole or not at all: a failed export never leaves half a file behind.
    QSaveFile arquivo(saida);
    // A short write is caught by comparing the byte count, and then nothing is committed;
    // errorString reports the last failure.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() ||
        !arquivo.commit())
        throw EFalhaCli{SaidaArquivo,
                        QStringLiteral("Não foi possível gravar %1: %2").arg(saida, arquivo.errorString())};
}

} // namespace

// Settles which owners and which systems to export from the options, signs in, then reads one
// configuration per owner and system pair and writes all of them as one file.
int ComandoExport(const QStringList &argumentos)
{
    TParserCli linha(
        QStringLiteral("export"),
        QStringLiteral("Exporta configurações de menu para um arquivo JSON legível: uma configuração "
                       "(--operator ou --group e --system), todas de um operador ou grupo (sem "
                       "--system), todas de um sistema (só --system) ou todas (nenhuma das três). Os "
                       "itens vão em árvore, as imagens em base64, com a revisão de cada uma."));
    linha.Parser().addOptions({
        {QStringLiteral("operator"), QStringLiteral("Só as configurações deste operador."),
         QStringLiteral("código")},
        {QStringLiteral("group"), QStringLiteral("Só as configurações deste grupo."),
         QStringLiteral("código")},
        {QStringLiteral("system"), QStringLiteral("Só as configurações deste sistema."),
         QStringLiteral("sistema")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("Arquivo de saída (padrão: a saída padrão)."),
         QStringLiteral("arquivo")},
    });
    int codigo = SaidaOk;
    if (!linha.Analisa(argumentos, &codigo))
        return codigo;
    // The two are exclusive; giving neither exports every operator and every group.
    if (linha.Tem(QStringLiteral("operator")) && linha.Tem(QStringLiteral("group")))
        throw EFalhaCli{SaidaUso, QStringLiteral("menucfg export: --operator ou --group, não os dois.")};

    TSessaoCli sessao(linha.Parser());
    TNetConnection &conexao = sessao.Conexao();
    // Either the one system that was given, or every system the server lists.
    const QStringList sistemas = linha.Tem(QStringLiteral("system"))
                                     ? QStringList{linha.Valor(QStringLiteral("system"))}
                                     : ServidorCli::Sistemas(conexao);
    // Pairs of (type, code). The server is asked once per owner for each system, so 3 operators, 2
    // groups and 4 systems make 20 calls.
    QList<std::pair<QString, QString>> donos;
    if (linha.Tem(QStringLiteral("operator")))
        donos.append({QStringLiteral("O"), linha.Valor(QStringLiteral("operator"))});
    else if (linha.Tem(QStringLiteral("group")))
        donos.append({QStringLiteral("G"), linha.Valor(QStringLiteral("group"))});
    else {
        for (const QString &operador : ServidorCli::Operadores(conexao))
            donos.append({QStringLiteral("O"), operador});
        for (const QString &grupo : ServidorCli::Grupos(conexao))
            donos.append({QStringLiteral("G"), grupo});
    }

    std::vector<TConfiguracaoArquivo> configuracoes;
    for (const auto &[tipo, dono] : donos) {
        for (const QString &sistema : sistemas) {
            TConfiguracaoArquivo configuracao = ServidorCli::Configuracao(conexao, tipo, dono, sistema);
            // A configuration with neither items nor toolbar separators cannot be told apart from
            // none here, so it is left out of the file.
            if (configuracao.menu.Itens.empty() && configuracao.menu.SeparadoresBarra.empty())
                continue; // none stored
            configuracoes.push_back(std::move(configuracao));
        }
    }
    const QString saida = linha.Valor(QStringLiteral("output"));
    // The file is built whole in memory before Grava writes it.
    Grava(saida, ArquivoConfiguracoes::Escreve(configuracoes));
    // The count goes to the error stream, so when exporting to standard output that stream carries
    // only the JSON.
    EscreveErro(QStringLiteral("%1 configuração(ões) exportada(s)%2.\n")
                    .arg(configuracoes.size())
                    .arg(saida.isEmpty() || saida == QLatin1String("-") ? QString()
                                                                        : QStringLiteral(" para ") + saida));
    return SaidaOk;
}
