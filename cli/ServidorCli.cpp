/*
 * Performs the remote reads and the one write the command line needs, each call inside its own
 * TSequenciaChamadas and each failure turned into an EFalhaCli with an exit code. Pacote is the
 * common path for calls that answer a dataset: network errors go through FalhaDaChamada, a text
 * answer becomes SaidaServidor, and anything that is not a packet becomes SaidaConexao. Menu reads
 * go through doPacote, which builds a TConfiguracaoArquivo from the rows and takes the revision
 * from a marker row whose item code is VERSAO. Grava writes the same kind of marker row, carrying
 * the revision that was read earlier.
 */
#include "ServidorCli.h"

#include "CodigoSaida.h"
#include "LayoutsMenu.h"
#include "MetodosHistorico.h"
#include "MetodosRemotos.h"
#include "TClientDataSet.h"
#include "TDadosMenu.h"
#include "TNetConnection.h"
#include "TSequenciaChamadas.h"
#include "TSessaoCli.h"

namespace ServidorCli {

namespace {

// Item code of the extra row whose caption holds the revision, both when reading (doPacote) and
// when storing (Grava).
const QString CodigoVersao = QStringLiteral("VERSAO");

// Collects each row's first field as trimmed text, in row order; an empty packet gives an empty
// list.
QStringList primeiraColuna(const QJsonObject &pacote)
{
    TClientDataSet linhas;
    linhas.setData(pacote);
    QStringList valores;
    for (linhas.first(); !linhas.eof(); linhas.next())
        valores << linhas.fields(0).asString().trimmed();
    return valores;
}

TConfiguracaoArquivo doPacote(const QJsonObject &pacote)
{
    TConfiguracaoArquivo configuracao;
    TClientDataSet menu;
    menu.setData(pacote);
    // The revision row is optional. Without it, or when its caption is not a whole number, revisao
    // stays as TConfiguracaoArquivo initializes it. For example, caption "42" gives 42, while "x"
    // changes nothing.
    if (menu.locate(QStringLiteral("CDMENUITEM"), CodigoVersao, false)) {
        bool ok = false;
        const qint64 revisao = menu.fieldByName(QStringLiteral("DSCAPTION")).asString().toLongLong(&ok);
        if (ok)
            configuracao.revisao = revisao;
    }
    configuracao.menu = TMenuPlano::DoDataset(menu);
    return configuracao;
}

} // namespace

QJsonObject Pacote(TNetConnection &conexao, const QString &acao, const std::function<TRemoteValue()> &chamada)
{
    TRemoteValue resposta;
    try {
        // The sequence exists only for the call itself; chamada runs inside it.
        const TSequenciaChamadas sequencia(conexao);
        resposta = chamada();
    } catch (const ENetError &erro) {
        FalhaDaChamada(erro, acao);
    }
    // A text answer is the server's error message; acao in parentheses tells which step failed.
    if (resposta.isText())
        throw EFalhaCli{SaidaServidor, resposta.text() % QStringLiteral(" (") % acao % u')'};
    if (!resposta.isDataPacket())
        throw EFalhaCli{SaidaConexao,
                        QStringLiteral("O servidor %1 não respondeu com um conjunto de dados (%2).")
                            .arg(conexao.endPoint(), acao)};
    return resposta.packet();
}

QStringList Sistemas(TNetConnection &conexao)
{
    QString lista;
    try {
        const TSequenciaChamadas sequencia(conexao);
        lista = GetSistemasMenu(conexao, QString());
    } catch (const ENetError &erro) {
        FalhaDaChamada(erro, QStringLiteral("ao ler a lista de sistemas"));
    }
    QStringList codigos;
    // The answer is CRLF-separated lines, and only the text before the first '=' is kept:
    // "ABC=Name" gives "ABC". Empty lines are skipped.
    for (const QString &linha : lista.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        codigos << linha.section(u'=', 0, 0).trimmed();
    return codigos;
}

QStringList Operadores(TNetConnection &conexao)
{
    // Runs the operator search query with these parameters and keeps each row's first column.
    return primeiraColuna(Pacote(conexao, QStringLiteral("ao ler a lista de operadores"), [&] {
        return GetQueryData(conexao, SqlPesqOper(),
                            {{QStringLiteral("P_CDOPERADOR"), QVariant()},
                             {QStringLiteral("P_TCDOPERADOR"), QStringLiteral("T")}});
    }));
}

QStringList Grupos(TNetConnection &conexao)
{
    return primeiraColuna(Pacote(conexao, QStringLiteral("ao ler a lista de grupos"), [&] {
        return GetQueryData(conexao, SqlPesqGrupo(),
                            {{QStringLiteral("P_CDGRUPOPER"), QVariant()},
                             {QStringLiteral("P_TCDGRUPOPER"), QStringLiteral("T")}});
    }));
}

TConfiguracaoArquivo Configuracao(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                                  const QString &sistema, std::optional<qint64> revisao)
{
    const QString acao = QStringLiteral("ao ler a configuração %1:%2:%3").arg(tipo, codigo, sistema);
    // revisao chooses the call: a number reads that stored revision, and no number reads the
    // current configuration.
    TConfiguracaoArquivo configuracao = doPacote(Pacote(conexao, acao, [&] {
        return revisao ? GetRevisaoMenu(conexao, tipo, codigo, sistema, *revisao)
                       : GetMenuConfigurado(conexao, tipo, codigo, sistema);
    }));
    // tipo, codigo and sistema come from the arguments, not from the packet.
    configuracao.tipo = tipo;
    configuracao.codigo = codigo;
    configuracao.sistema = sistema;
    // A requested revision overrides whatever the marker row held.
    if (revisao)
        configuracao.revisao = revisao;
    return configuracao;
}

TConfiguracaoArquivo MenuPadrao(TNetConnection &conexao, const QString &sistema)
{
    TConfiguracaoArquivo padrao =
        doPacote(Pacote(conexao, QStringLiteral("ao ler o menu padrão de %1").arg(sistema),
                        [&] { return GetMenuPadrao(conexao, sistema); }));
    // Only sistema is set; tipo and codigo stay as TConfiguracaoArquivo leaves them.
    padrao.sistema = sistema;
    return padrao;
}

TRemoteValue Grava(TNetConnection &conexao, const TConfiguracaoArquivo &configuracao,
                   std::optional<qint64> revisaoLida)
{
    // The menu dataset form with fresh item codes, turned into the operator's or group's layout.
    TClientDataSet menu;
    configuracao.menu.GravaMenu(menu);
    // Type "O" picks the operator layout; any other type gets the group layout.
    const bool operador = configuracao.tipo == QLatin1String("O");
    TClientDataSet destino;
    destino.createDataSet(operador ? LayoutsMenu::CamposMenuOper() : LayoutsMenu::CamposMenuGrupOp());
    const auto campo = [&menu](const char *nome) {
        return menu.fieldByName(QString::fromLatin1(nome)).value();
    };
    for (menu.first(); !menu.eof(); menu.next()) {
        // An own caption carries MarcaCaptionPropria in front, and mid(1) removes exactly one
        // character before storing.
        const QString caption = menu.fieldByName(QStringLiteral("DSCAPTION")).asString();
        // Only an own caption is stored; a default one follows the default menu.
        const QVariant guardada =
            caption.startsWith(MarcaCaptionPropria) ? QVariant(caption.mid(1)) : QVariant();
        // The value order must match the chosen layout's fields; codigo and sistema head every
        // row.
        destino.appendRecord({configuracao.codigo, configuracao.sistema, campo("CDMENUITEM"), guardada,
                              campo("DSBPL"), campo("NRTIPOMENU"), campo("NRATALHO"), campo("NRNIVEL"),
                              campo("NRBUTTONLEFT"), campo("NRGRUPO"), campo("FGIMAGEM")});
    }
    // The marker row puts the read revision as text where a caption goes, or null when nothing was
    // read, then is padded with nulls to the layout's width.
    QVariantList versao{configuracao.codigo, configuracao.sistema, CodigoVersao,
                        revisaoLida ? QVariant(QString::number(*revisaoLida)) : QVariant()};
    while (versao.size() < destino.fieldCount())
        versao.append(QVariant());
    destino.appendRecord(versao);

    try {
        const TSequenciaChamadas sequencia(conexao);
        // The server's answer is returned unexamined; the caller decides what a text reply means.
        return SetMenu(conexao, configuracao.tipo, configuracao.codigo, configuracao.sistema, destino);
    } catch (const ENetError &erro) {
        // FalhaDaChamada never returns, so this path always ends in EFalhaCli.
        FalhaDaChamada(erro, QStringLiteral("ao gravar %1").arg(configuracao.Nome()));
    }
}

} // namespace ServidorCli
