// menucfg diff: two configurations, files or revisions compared item by item.
#include "ArquivoConfiguracoes.h"
#include "CodigoSaida.h"
#include "Comandos.h"
#include "ParserCli.h"
#include "ServidorCli.h"
#include "TComparacaoMenu.h"
#include "TSessaoCli.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <memory>

namespace {

// "O:000000000003:FIN", "G:02:FIN@4" (a revision), "default:FIN" (the default menu).
const QRegularExpression
    NoServidor(QStringLiteral("^(?:([OG]):([^:@]+):([^:@]+)(?:@(\\d+))?|default:([^:@]+))$"));

// A side is read as a file when the text before its first '#' names an existing regular file; this
// test runs before the server pattern, so a file named like "default:FIN" in the working directory
// is taken as a file.
bool ehArquivo(const QString &lado)
{
    // section(u'#', 0, 0) yields the whole string when there is no '#', so a plain path is tested
    // as it is.
    return QFileInfo(lado.section(u'#', 0, 0)).isFile();
}

// A configuration of an export file: "arquivo.json" when it holds one, "arquivo.json#O:...:FIN" to
// choose one of several.
TConfiguracaoArquivo doArquivo(const QString &lado)
{
    const QString caminho = lado.section(u'#', 0, 0);
    // Everything after the first '#', or empty when there is none; for "a.json#O:3:FIN" it is
    // "O:3:FIN".
    const QString escolhida = lado.section(u'#', 1);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EFalhaCli{SaidaArquivo,
                        QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString())};
    // Le gathers every fault it finds; they are shown one per indented line under the path, and
    // the whole file is refused.
    QStringList erros;
    std::optional<std::vector<TConfiguracaoArquivo>> lidas =
        ArquivoConfiguracoes::Le(arquivo.readAll(), &erros);
    if (!lidas)
        throw EFalhaCli{
            SaidaArquivo,
            QStringLiteral("%1 inválido:\n  %2").arg(caminho, erros.join(QStringLiteral("\n  ")))};
    // Only a file of exactly one configuration may be used without a choice; a file of one
    // configuration with a '#' choice still has to match by name below.
    if (escolhida.isEmpty() && lidas->size() == 1)
        return std::move(lidas->front());
    for (TConfiguracaoArquivo &configuracao : *lidas)
        if (configuracao.Nome() == escolhida)
            return std::move(configuracao);
    // When nothing matched, the failure is a usage error (exit 2), not a file error, and it lists
    // every name in the file so the user can add the right #TIPO:CÓDIGO:SISTEMA.
    QStringList nomes;
    for (const TConfiguracaoArquivo &configuracao : *lidas)
        nomes << configuracao.Nome();
    throw EFalhaCli{SaidaUso, QStringLiteral("Escolha uma configuração de %1 com #TIPO:CÓDIGO:SISTEMA: %2")
                                  .arg(caminho, nomes.join(QStringLiteral(", ")))};
}

// Assumes the side already matched NoServidor, which ComandoDiff checks first; capture 5 is only
// set by the "default:" form, and capture 4 only when "@REVISÃO" is present. For "G:02:FIN@4" this
// asks for type G, code 02, system FIN at revision 4.
TConfiguracaoArquivo doServidor(TNetConnection &conexao, const QString &lado)
{
    const QRegularExpressionMatch partes = NoServidor.match(lado);
    if (partes.hasCaptured(5))
        return ServidorCli::MenuPadrao(conexao, partes.captured(5));
    std::optional<qint64> revisao;
    if (partes.hasCaptured(4))
        revisao = partes.captured(4).toLongLong();
    return ServidorCli::Configuracao(conexao, partes.captured(1), partes.captured(2), partes.captured(3),
                                     revisao);
}

} // namespace

// Checks both sides, signs in only if one of them lives on the server, reads A then B, compares
// them and prints text or JSON; the exit code reports whether they differ.
int ComandoDiff(const QStringList &argumentos)
{
    TParserCli linha(
        QStringLiteral("diff"),
        QStringLiteral("Compara duas configurações item a item: só em A, só em B, movidos e alterados. "
                       "Cada lado é um arquivo do export (arquivo.json, ou arquivo.json#O:CÓDIGO:SISTEMA "
                       "para escolher uma de várias), uma configuração do servidor (O:CÓDIGO:SISTEMA ou "
                       "G:CÓDIGO:SISTEMA), uma revisão dela (...@REVISÃO) ou o menu padrão "
                       "(default:SISTEMA). Sai com 0 quando são iguais e 1 quando diferem."));
    linha.Parser().addOption(
        {QStringLiteral("json"), QStringLiteral("O resultado em JSON, para programas.")});
    linha.Parser().addPositionalArgument(QStringLiteral("A"), QStringLiteral("O primeiro lado."));
    linha.Parser().addPositionalArgument(QStringLiteral("B"), QStringLiteral("O segundo lado."));
    int codigo = SaidaOk;
    // When Analisa reports it is done, its code is returned as it is.
    if (!linha.Analisa(argumentos, &codigo))
        return codigo;
    const QStringList lados = linha.Parser().positionalArguments();
    if (lados.size() != 2)
        throw EFalhaCli{SaidaUso, QStringLiteral("menucfg diff: dê os dois lados, A e B.")};
    // This first pass needs no network: a side that is neither a file nor a server form fails with
    // exit 2 before any sign-in, and two files are compared without a session at all.
    bool precisaServidor = false;
    for (const QString &lado : lados) {
        if (ehArquivo(lado))
            continue;
        if (!NoServidor.match(lado).hasMatch())
            throw EFalhaCli{
                SaidaUso,
                QStringLiteral("menucfg diff: \"%1\" não é um arquivo nem TIPO:CÓDIGO:SISTEMA[@REVISÃO] "
                               "nem default:SISTEMA.")
                    .arg(lado)};
        precisaServidor = true;
    }
    // Stays null when both sides are files; the loop below dereferences it only for a non-file
    // side, and such a side is exactly what set precisaServidor.
    std::unique_ptr<TSessaoCli> sessao;
    if (precisaServidor)
        sessao = std::make_unique<TSessaoCli>(linha.Parser());
    std::vector<TConfiguracaoArquivo> menus;
    for (const QString &lado : lados)
        menus.push_back(ehArquivo(lado) ? doArquivo(lado) : doServidor(sessao->Conexao(), lado));

    // A's menu is compared against B's, and the labels in the output are the sides exactly as
    // typed.
    const TComparacaoMenu comparacao(menus[0].menu, menus[1].menu);
    if (linha.Tem(QStringLiteral("json")))
        Escreve(QString::fromUtf8(
            QJsonDocument(comparacao.ComoJson(lados[0], lados[1])).toJson(QJsonDocument::Indented)));
    else
        Escreve(comparacao.ComoTexto(lados[0], lados[1]) + u'\n');
    return comparacao.Iguais() ? SaidaOk : SaidaDiferencas;
}
