// menucfg import: the configurations of a file, each as a new revision; checked whole first.
#include "ArquivoConfiguracoes.h"
#include "CodigoSaida.h"
#include "Comandos.h"
#include "ParserCli.h"
#include "ServidorCli.h"
#include "TComparacaoMenu.h"
#include "TSessaoCli.h"

#include <QFile>
#include <QSet>

namespace {

// The cap is 256 MiB; the message shows ArquivoMaximo >> 20, which is 256.
constexpr qint64 ArquivoMaximo = 256 * 1024 * 1024;

// Opens, size-checks and fully validates the file; any fault throws SaidaArquivo, and since this
// runs before the sign-in, a bad file never reaches the server.
std::vector<TConfiguracaoArquivo> LeArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EFalhaCli{SaidaArquivo,
                        QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString())};
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (arquivo.size() > ArquivoMaximo)
        throw EFalhaCli{
            SaidaArquivo,
            QStringLiteral("%1 é grande demais (mais de %2 MiB).").arg(caminho).arg(ArquivoMaximo >> 20)};
    QStringList erros;
    std::optional<std::vector<TConfiguracaoArquivo>> lidas =
        ArquivoConfiguracoes::Le(arquivo.readAll(), &erros);
    if (!lidas)
        throw EFalhaCli{SaidaArquivo, QStringLiteral("%1 recusado, nada foi gravado:\n  %2")
                                          .arg(caminho, erros.join(QStringLiteral("\n  ")))};
    return std::move(*lidas);
}

// What only the server knows: its systems, operators and groups.
void ConfereNoServidor(TNetConnection &conexao, const std::vector<TConfiguracaoArquivo> &configuracoes,
                       const QString &caminho)
{
    // Each list is fetched once and turned into a set for lookups. Every unknown system and owner
    // is gathered before a single throw, each named by its index; for example
    // "configurations[2].code: grupo desconhecido no servidor: 99".
    const QStringList listaSistemas = ServidorCli::Sistemas(conexao);
    const QStringList listaOperadores = ServidorCli::Operadores(conexao);
    const QStringList listaGrupos = ServidorCli::Grupos(conexao);
    const QSet<QString> sistemas(listaSistemas.cbegin(), listaSistemas.cend());
    const QSet<QString> operadores(listaOperadores.cbegin(), listaOperadores.cend());
    const QSet<QString> grupos(listaGrupos.cbegin(), listaGrupos.cend());
    QStringList erros;
    for (std::size_t c = 0; c < configuracoes.size(); ++c) {
        const TConfiguracaoArquivo &configuracao = configuracoes[c];
        const QString onde = QStringLiteral("configurations[%1]").arg(c);
        if (!sistemas.contains(configuracao.sistema))
            erros << QStringLiteral("%1.system: sistema desconhecido no servidor: %2")
                         .arg(onde, configuracao.sistema);
        // Any type other than "O" is looked up among the groups.
        const bool operador = configuracao.tipo == QLatin1String("O");
        if (!(operador ? operadores : grupos).contains(configuracao.codigo))
            erros << QStringLiteral("%1.code: %2 desconhecido no servidor: %3")
                         .arg(onde, operador ? QStringLiteral("operador") : QStringLiteral("grupo"),
                              configuracao.codigo);
    }
    if (!erros.isEmpty())
        throw EFalhaCli{SaidaArquivo, QStringLiteral("%1 recusado, nada foi gravado:\n  %2")
                                          .arg(caminho, erros.join(QStringLiteral("\n  ")))};
}

// One configuration that differs from what is stored: the file's version to write, and the
// server's version to put back if the import fails.
struct TAlteracao
{
    // Points into the vector of configurations read from the file, which ComandoImport keeps
    // unchanged until it returns.
    const TConfiguracaoArquivo *nova;
    // The stored configuration as read just before writing, including its revision.
    TConfiguracaoArquivo atual;
};

// Puts back what an import had stored before it failed, each as a revision of its own.
QStringList Repoe(TNetConnection &conexao, const std::vector<std::pair<const TAlteracao *, qint64>> &gravadas)
{
    // Every configuration is attempted even when one fails; each failure is collected with its
    // name rather than thrown, so one failed restore does not stop the rest.
    QStringList naoRepostas;
    for (const auto &[alteracao, revisao] : gravadas) {
        try {
            // The base revision sent is the one the import's own write just returned, so the
            // restore is stored as a new revision on top of it.
            const TRemoteValue resposta = ServidorCli::Grava(conexao, alteracao->atual, revisao);
            // A text reply counts as a refusal, the same rule the import loop applies.
            if (resposta.isText())
                naoRepostas << alteracao->atual.Nome() % QStringLiteral(": ") % resposta.text();
        } catch (const EFalhaCli &falha) {
            naoRepostas << alteracao->atual.Nome() % QStringLiteral(": ") % falha.mensagem;
        }
    }
    return naoRepostas;
}

} // namespace

// Reads and checks the file, signs in, checks it against the server's lists, then writes only the
// configurations that differ. If a write fails after others succeeded, it puts those back.
int ComandoImport(const QStringList &argumentos)
{
    TParserCli linha(
        QStringLiteral("import"),
        QStringLiteral("Importa as configurações de um arquivo do export, cada uma como nova revisão. "
                       "O arquivo inteiro é conferido antes de gravar qualquer coisa; as iguais às "
                       "gravadas ficam como estão; se uma gravação falhar, as já gravadas são "
                       "repostas."));
    linha.Parser().addOption(
        {QStringLiteral("dry-run"), QStringLiteral("Só mostra o que mudaria; não grava nada.")});
    linha.Parser().addPositionalArgument(QStringLiteral("arquivo"),
                                         QStringLiteral("O arquivo JSON do export."));
    int codigo = SaidaOk;
    if (!linha.Analisa(argumentos, &codigo))
        return codigo;
    if (linha.Parser().positionalArguments().size() != 1)
        throw EFalhaCli{SaidaUso, QStringLiteral("menucfg import: dê um arquivo.")};
    const QString caminho = linha.Parser().positionalArguments().constFirst();
    // The file is read and validated before the sign-in.
    const std::vector<TConfiguracaoArquivo> configuracoes = LeArquivo(caminho);

    TSessaoCli sessao(linha.Parser());
    TNetConnection &conexao = sessao.Conexao();
    // The server-side checks cover the whole file before any write, so a single unknown owner or
    // system stores nothing.
    ConfereNoServidor(conexao, configuracoes, caminho);

    std::vector<TAlteracao> alteracoes;
    for (const TConfiguracaoArquivo &nova : configuracoes) {
        // The comparison runs from the stored version to the file's, so configurations that are
        // already equal are skipped and get no empty revision.
        TConfiguracaoArquivo atual = ServidorCli::Configuracao(conexao, nova.tipo, nova.codigo, nova.sistema);
        const TComparacaoMenu comparacao(atual.menu, nova.menu);
        if (comparacao.Iguais())
            continue;
        if (linha.Tem(QStringLiteral("dry-run")))
            Escreve(comparacao.ComoTexto(QStringLiteral("gravada"), caminho) + u'\n');
        // Holding &nova is only sound because configuracoes is not changed after this point.
        alteracoes.push_back({&nova, std::move(atual)});
    }
    const bool ensaio = linha.Tem(QStringLiteral("dry-run"));
    // For example, a file of 5 with 2 that differ prints "2 de 5 configuração(ões) a gravar".
    EscreveErro(QStringLiteral("%1 de %2 configuração(ões) %3; as demais são iguais às gravadas.\n")
                    .arg(alteracoes.size())
                    .arg(configuracoes.size())
                    .arg(ensaio ? QStringLiteral("mudariam") : QStringLiteral("a gravar")));
    if (ensaio)
        return SaidaOk;

    // Kept in write order; the pointers point into alteracoes, which is not changed during the
    // loop.
    std::vector<std::pair<const TAlteracao *, qint64>> gravadas;
    for (const TAlteracao &alteracao : alteracoes) {
        QString falha;
        TRemoteValue resposta;
        try {
            // The revision read earlier is sent along with the file's configuration.
            resposta = ServidorCli::Grava(conexao, *alteracao.nova, alteracao.atual.revisao);
        } catch (const EFalhaCli &erro) {
            falha = erro.mensagem;
        }
        // A failure is either the exception's message or a text reply; otherwise the reply's value
        // is the new revision number.
        if (falha.isEmpty() && resposta.isText())
            falha = resposta.text();
        if (falha.isEmpty()) {
            gravadas.push_back({&alteracao, resposta.value().toLongLong()});
            EscreveErro(QStringLiteral("%1: gravada (revisão %2).\n")
                            .arg(alteracao.nova->Nome())
                            .arg(resposta.value().toLongLong()));
            continue;
        }
        const QString motivo = QStringLiteral("%1: não gravada: %2").arg(alteracao.nova->Nome(), falha);
        // If the first write fails nothing was stored, so the exit is 5. Later failures trigger a
        // restore and exit 7 whether or not the restores worked; for example, if the third of four
        // fails, the first two are put back.
        if (gravadas.empty())
            throw EFalhaCli{SaidaServidor, motivo + QStringLiteral("\nNada foi gravado.")};
        const QStringList naoRepostas = Repoe(conexao, gravadas);
        throw EFalhaCli{
            SaidaImportacaoParcial,
            motivo +
                (naoRepostas.isEmpty()
                     ? QStringLiteral("\nAs %1 configuração(ões) já gravadas foram repostas como estavam.")
                           .arg(gravadas.size())
                     : QStringLiteral("\nNão foi possível repor:\n  ") +
                           naoRepostas.join(QStringLiteral("\n  ")))};
    }
    // Reached only when every changed configuration was written.
    return SaidaOk;
}
