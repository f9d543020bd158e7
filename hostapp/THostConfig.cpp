/*
 * Builds a THostConfig in three steps: the defaults, then the optional INI file's [host] group,
 * then the command-line options, each later source overriding earlier ones key by key. File keys
 * and options share their names and both pass through aplica, so a value is checked the same way
 * wherever it comes from. The first error stops reading and is returned in erro with no config. A
 * help request returns the usage text in erro with ajuda set.
 */
#include "THostConfig.h"

#include "TModulo.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>

namespace {

const QStringList Idiomas = {QStringLiteral("POR"), QStringLiteral("ESP"), QStringLiteral("ING")};

// Every option takes a value. Each long name other than "config" is also the INI key that aplica
// handles.
struct TOpcoes
{
    QCommandLineOption config{QStringLiteral("config"),
                              QStringLiteral("Arquivo de configuração (INI, grupo [host])."),
                              QStringLiteral("arquivo")};
    QCommandLineOption servidor{QStringLiteral("server"),
                                QStringLiteral("Endereço do servidor de aplicação."),
                                QStringLiteral("endereço")};
    QCommandLineOption porta{QStringLiteral("port"), QStringLiteral("Porta do servidor de aplicação."),
                             QStringLiteral("porta")};
    QCommandLineOption token{QStringLiteral("token"), QStringLiteral("Chave de acesso ao servidor."),
                             QStringLiteral("token")};
    QCommandLineOption idioma{QStringLiteral("language"), QStringLiteral("Idioma: POR, ESP ou ING."),
                              QStringLiteral("idioma")};
    QCommandLineOption modulo{QStringLiteral("module"),
                              QStringLiteral("Sigla do módulo do host (GER, FIN...)."),
                              QStringLiteral("sigla")};
    QCommandLineOption operador{QStringLiteral("operator"),
                                QStringLiteral("Código do operador, já preenchido na entrada."),
                                QStringLiteral("código")};
    QCommandLineOption arquivoSenha{
        QStringLiteral("password-file"),
        QStringLiteral("Arquivo cuja primeira linha é a senha do operador: entra sem perguntar (ou use a "
                       "variável de ambiente MENUCFG_SENHA; nunca a senha na linha de comando)."),
        QStringLiteral("arquivo")};
    QCommandLineOption capturas{QStringLiteral("screenshots"),
                                QStringLiteral("Grava imagens do host e do editor nesta pasta e termina."),
                                QStringLiteral("pasta")};
};

// Surrounding spaces are accepted, so " 8080 " gives 8080. "0", "70000" or "abc" return the error
// and leave *porta unchanged.
QString validaPorta(const QString &texto, int *porta)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok || valor < 1 || valor > 65535)
        return QStringLiteral("Porta inválida: \"%1\" (esperado um número de 1 a 65535).").arg(texto);
    *porta = valor;
    return QString();
}

// Applies one setting; returns the error for a bad value.
QString aplica(THostConfig &config, const QString &chave, const QString &valor)
{
    // A key that matches no branch falls through with no error. LeHostConfig refuses unknown file
    // keys before calling this.
    if (chave == QLatin1String("server")) {
        if (valor.trimmed().isEmpty())
            return QStringLiteral("O endereço do servidor não pode ser vazio.");
        config.servidor = valor.trimmed();
    } else if (chave == QLatin1String("port")) {
        return validaPorta(valor, &config.porta);
    } else if (chave == QLatin1String("token")) {
        // Stored as given: not trimmed, and possibly empty.
        config.token = valor;
    } else if (chave == QLatin1String("language")) {
        // Case and spaces are ignored, so " esp " becomes "ESP".
        const QString idioma = valor.trimmed().toUpper();
        if (!Idiomas.contains(idioma))
            return QStringLiteral("Idioma inválido: \"%1\" (use POR, ESP ou ING).").arg(valor);
        config.idioma = idioma;
    } else if (chave == QLatin1String("module")) {
        // The acronym is tried on a scratch config, so an unknown value leaves config.modulo as it
        // was.
        THostConfig teste;
        teste.modulo = valor.trimmed().toUpper();
        if (teste.numeroModulo() < 0)
            return QStringLiteral("Módulo desconhecido: \"%1\".").arg(valor);
        config.modulo = teste.modulo;
    } else if (chave == QLatin1String("operator")) {
        if (valor.trimmed().isEmpty())
            return QStringLiteral("O código do operador não pode ser vazio.");
        config.operador = valor.trimmed();
    } else if (chave == QLatin1String("password-file")) {
        // Only readability is checked here; the file is not opened.
        if (!QFileInfo(valor).isReadable())
            return QStringLiteral("Arquivo de senha ilegível: %1").arg(valor);
        config.arquivoSenha = valor;
    } else if (chave == QLatin1String("screenshots")) {
        config.pastaCapturas = valor;
    }
    return QString();
}

const QStringList Chaves = {QStringLiteral("server"),        QStringLiteral("port"),
                            QStringLiteral("token"),         QStringLiteral("language"),
                            QStringLiteral("module"),        QStringLiteral("operator"),
                            QStringLiteral("password-file"), QStringLiteral("screenshots")};

} // namespace

int THostConfig::numeroModulo() const
{
    // Scans modules 0 to QtdModulos-1 without regard to case. The first matching acronym wins.
    for (int m = 0; m < QtdModulos; ++m) {
        if (SiglaModulo(m).compare(modulo, Qt::CaseInsensitive) == 0)
            return m;
    }
    return -1;
}

THostConfigResultado LeHostConfig(const QStringList &arguments)
{
    TOpcoes opcoes;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Host da configuração de menus."));
    const QCommandLineOption ajuda = parser.addHelpOption();
    parser.addOptions({opcoes.config, opcoes.servidor, opcoes.porta, opcoes.token, opcoes.idioma,
                       opcoes.modulo, opcoes.operador, opcoes.arquivoSenha, opcoes.capturas});

    // The parser skips the first element as the program's name. A placeholder name is added so
    // that an empty list still has one.
    QStringList argumentos = arguments;
    if (argumentos.isEmpty())
        argumentos.prepend(QStringLiteral("menucfg-host"));
    THostConfigResultado resultado;
    if (!parser.parse(argumentos)) {
        resultado.erro = parser.errorText();
        return resultado;
    }
    if (parser.isSet(ajuda)) {
        resultado.ajuda = true;
        resultado.erro = parser.helpText();
        return resultado;
    }
    // Positional arguments are not accepted; only the first one is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        resultado.erro =
            QStringLiteral("Argumento não reconhecido: %1").arg(parser.positionalArguments().first());
        return resultado;
    }

    THostConfig config;
    if (parser.isSet(opcoes.config)) {
        const QString arquivo = parser.value(opcoes.config);
        if (!QFileInfo(arquivo).isReadable()) {
            resultado.erro = QStringLiteral("Arquivo de configuração não encontrado: %1").arg(arquivo);
            return resultado;
        }
        QSettings settings(arquivo, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("host"));
        // Only keys inside [host] are read, and each must be in Chaves. Errors from a value are
        // prefixed with the file's path.
        for (const QString &chave : settings.childKeys()) {
            if (!Chaves.contains(chave)) {
                resultado.erro = QStringLiteral("Chave desconhecida em %1: %2").arg(arquivo, chave);
                return resultado;
            }
            const QString erro = aplica(config, chave, settings.value(chave).toString());
            if (!erro.isEmpty()) {
                resultado.erro = arquivo % QStringLiteral(": ") % erro;
                return resultado;
            }
        }
    }
    // Options are applied after the file, in this order, and only when actually given. A
    // command-line value therefore replaces the file's value.
    const std::pair<const QCommandLineOption *, QString> linha[] = {
        {&opcoes.servidor, QStringLiteral("server")},
        {&opcoes.porta, QStringLiteral("port")},
        {&opcoes.token, QStringLiteral("token")},
        {&opcoes.idioma, QStringLiteral("language")},
        {&opcoes.modulo, QStringLiteral("module")},
        {&opcoes.operador, QStringLiteral("operator")},
        {&opcoes.arquivoSenha, QStringLiteral("password-file")},
        {&opcoes.capturas, QStringLiteral("screenshots")}};
    for (const auto &[opcao, chave] : linha) {
        if (!parser.isSet(*opcao))
            continue;
        const QString erro = aplica(config, chave, parser.value(*opcao));
        if (!erro.isEmpty()) {
            resultado.erro = erro;
            return resultado;
        }
    }
    // Reached only when every value passed, so a config is never returned together with an error.
    resultado.config = config;
    return resultado;
}
