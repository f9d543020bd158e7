/*
 * Wraps QCommandLineParser for one menucfg command. The constructor registers --help and, when the
 * command talks to a server, the session options from TSessaoCli. Analisa then parses the line and
 * either answers help itself or reports a wrong line, leaving an exit code for the caller to
 * return. Exige turns a missing required value into EFalhaCli with SaidaUso. Escreve and
 * EscreveErro write UTF-8 and flush at once, so each text reaches its stream before the next write
 * to the other stream.
 */
#include "ParserCli.h"

#include "CodigoSaida.h"
#include "TSessaoCli.h"

#include <cstdio>

TParserCli::TParserCli(const QString &comando, const QString &descricao, bool usaServidor)
    : m_comando(comando)
{
    m_parser.setApplicationDescription(descricao);
    m_parser.addHelpOption();
    if (usaServidor)
        TSessaoCli::AcrescentaOpcoes(m_parser);
}

bool TParserCli::Analisa(const QStringList &argumentos, int *codigo)
{
    if (!m_parser.parse(argumentos)) {
        // On a wrong line, %1 is the command, so the hint names that command's own --help; the
        // exit code is SaidaUso.
        EscreveErro(QStringLiteral("menucfg %1: %2\nUse \"menucfg %1 --help\".\n")
                        .arg(m_comando, m_parser.errorText()));
        *codigo = SaidaUso;
        return false;
    }
    if (m_parser.isSet(QStringLiteral("help"))) {
        QString ajuda = m_parser.helpText();
        // Qt's help begins with "Usage:" and a program token; only that first match is replaced,
        // by the Portuguese label and "menucfg <command>".
        ajuda.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                      QStringLiteral("Uso: menucfg ") + m_comando);
        Escreve(ajuda + u'\n' + TextoCodigosSaida());
        *codigo = SaidaOk;
        return false;
    }
    return true;
}

QString TParserCli::Exige(const QString &opcao) const
{
    const QString valor = m_parser.value(opcao);
    // An absent option and one given empty (such as --x=) are treated alike; both fail.
    if (valor.isEmpty())
        throw EFalhaCli{SaidaUso, QStringLiteral("menucfg %1: falta --%2.").arg(m_comando, opcao)};
    return valor;
}

QString TextoCodigosSaida()
{
    return QStringLiteral("Códigos de saída:\n"
                          "  0  feito (diff: iguais; drift: nenhuma divergência)\n"
                          "  1  diff: há diferenças; drift: há divergências\n"
                          "  2  linha de comando errada\n"
                          "  3  sem senha, ou a entrada no servidor foi recusada\n"
                          "  4  o servidor não foi alcançado ou respondeu algo ilegível\n"
                          "  5  o servidor recusou a chamada (sem permissão, sistema desconhecido...)\n"
                          "  6  arquivo ilegível, inválido ou impossível de gravar (nada foi gravado)\n"
                          "  7  a importação falhou no meio; o que ela já gravara foi reposto\n");
}

void Escreve(const QString &texto)
{
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void EscreveErro(const QString &texto)
{
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}
