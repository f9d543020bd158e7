/*
 * Wraps the host's own remote calls to the application server on one shared connection. Each
 * method holds a TSequenciaChamadas only around its call, then turns the answer into a dataset
 * packet, a list or a text for the user. Pacote checks that an answer is a data packet and throws
 * ENetError otherwise. Consulta sends SQL with serialized parameters through GetQueryData and
 * feeds Lista, TelasDosGrupos and NomeOperador. AbreSessao keeps the session in m_sessao, which
 * NomeOperador reads and FechaSessao clears.
 */
#include "TClienteServidor.h"

#include "HostServices.h"
#include "MetodosDivergencia.h"
#include "MetodosRemotos.h"
#include "MontaParamQuery.h"
#include "TCancelaEspera.h"
#include "TClientDataSet.h"
#include "TNetConnection.h"
#include "TSequenciaChamadas.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

// Both lookups take a code and a "T" flag. Passing "T" as P_T<code> lists every row, while a null
// flag limits the result to the one code. Lista sends a null code with "T"; NomeOperador sends the
// code with a null flag.
const QString OperadoresSql =
    QStringLiteral("SELECT CDOPERADOR, NMOPERADOR\r\nFROM OPERADOR\r\nWHERE (CDOPERADOR = "
                   ":P_CDOPERADOR) OR ('T'= :P_TCDOPERADOR)\r\nORDER BY CDOPERADOR");
const QString GruposSql =
    QStringLiteral("SELECT CDGRUPOPER, DSGRUPOPER\r\nFROM GRUPOPER\r\nWHERE (CDGRUPOPER = "
                   ":P_CDGRUPOPER) OR ('T' = :P_TCDGRUPOPER)\r\nORDER BY CDGRUPOPER");

// The user reads the reason, not the server's marker of an error text.
QString semMarcador(QString texto)
{
    // Only a leading "ERRO: " is cut, which is exactly six characters, so "ERRO: x" becomes "x".
    // Any other text is returned unchanged.
    if (texto.startsWith(QLatin1String("ERRO: ")))
        texto.remove(0, 6);
    return texto;
}

} // namespace

// Only the first run of digits is taken out. For "Aguarde 30 segundos" the template is "Aguarde %1
// segundos". When TradTexto returns something other than that template, 30 is put back through
// arg. Otherwise the whole original text is translated as it is.
QString TextoDoServidor(const QString &texto)
{
    // A number in the text (the seconds to wait) is a parameter of the translated text.
    static const QRegularExpression numero(QStringLiteral("\\d+"));
    const QRegularExpressionMatch achou = numero.match(texto);
    if (achou.hasMatch()) {
        const QString modelo =
            QString(texto).replace(achou.capturedStart(), achou.capturedLength(), QStringLiteral("%1"));
        const QString traduzido = TradTexto(modelo);
        if (traduzido != modelo)
            return traduzido.arg(achou.captured());
    }
    return TradTexto(texto);
}

TClienteServidor::TClienteServidor(TNetConnection &conexao) : m_conexao(conexao) {}

TSessaoHost TClienteServidor::AbreSessao(const QString &operador, const QString &senha)
{
    TRemoteValue resultado;
    {
        // The sequence lives only inside these braces. It therefore ends before the answer is
        // parsed, and also when call throws.
        const TSequenciaChamadas sequencia(m_conexao);
        resultado = m_conexao.call(QStringLiteral("AbreSessao"), QVariantList{operador, senha});
    }
    // A text answer is the server's refusal of the sign-in. It is thrown as an Rpc error without
    // its marker instead of being parsed as a packet.
    if (resultado.isText())
        throw ENetError(ENetError::Kind::Rpc, semMarcador(resultado.text()));
    TClientDataSet linha;
    linha.setData(Pacote(QStringLiteral("AbreSessao"), resultado));
    linha.first();
    if (linha.eof())
        throw ENetError(ENetError::Kind::BadAnswer,
                        QStringLiteral("O servidor %1 não abriu a sessão.").arg(m_conexao.endPoint()));
    TSessaoHost sessao;
    sessao.token = linha.fieldByName(QStringLiteral("DSTOKEN")).asString();
    sessao.operador = linha.fieldByName(QStringLiteral("CDOPERADOR")).asString();
    sessao.nome = linha.fieldByName(QStringLiteral("NMOPERADOR")).asString();
    sessao.podeConfigurar = linha.fieldByName(QStringLiteral("FGCONFIGURA")).asInteger() != 0;
    // Kept so that NomeOperador can answer for this operator without a query, and so that
    // FechaSessao has a token to end.
    m_sessao = sessao;
    return sessao;
}

QString TClienteServidor::Entra(const QString &operador, const QString &senha, TSessaoHost &sessao)
{
    try {
        sessao = AbreSessao(operador, senha);
        return QString();
    } catch (const ENetError &erro) {
        // Only Rpc errors with code 0 are shown as the server's own text. Every other failure gets
        // the generic server message with the context "ao entrar".
        if (erro.kind() == ENetError::Kind::Rpc && erro.code() == 0)
            return TextoDoServidor(erro.message());
        return MensagemFalhaServidor(erro, TradTexto(QStringLiteral("ao entrar")));
    }
}

QString TClienteServidor::AlteraSenha(const QString &atual, const QString &nova)
{
    TRemoteValue resultado;
    try {
        const TSequenciaChamadas sequencia(m_conexao);
        resultado = m_conexao.call(QStringLiteral("AlteraSenha"), QVariantList{atual, nova});
    } catch (const ENetError &erro) {
        return MensagemFalhaServidor(erro, TradTexto(QStringLiteral("ao alterar a senha")));
    }
    // A text answer is a refusal, shown in the user's language. Any other kind of answer counts as
    // success and yields an empty text.
    return resultado.isText() ? TextoDoServidor(semMarcador(resultado.text())) : QString();
}

void TClienteServidor::FechaSessao() noexcept
{
    if (m_sessao.token.isEmpty())
        return;
    try {
        const TSequenciaChamadas sequencia(m_conexao);
        m_conexao.call(QStringLiteral("FechaSessao"), QJsonArray{});
    } catch (...) {
        // The session ends on its own when it expires.
    }
    // The session is forgotten even when the call failed, so a later FechaSessao returns at once.
    m_sessao = TSessaoHost();
}

// The data packet of a result; an error text of the server, or any other value, is a failure.
QJsonObject TClienteServidor::Pacote(const QString &metodo, const TRemoteValue &resultado) const
{
    if (resultado.isDataPacket())
        return resultado.packet();
    // A text answer keeps its whole content as the message, marker included. Any other non-packet
    // answer names the method instead.
    if (resultado.isText())
        throw ENetError(ENetError::Kind::BadAnswer, resultado.text());
    throw ENetError(ENetError::Kind::BadAnswer,
                    QStringLiteral("O servidor %1 não respondeu %2 com um conjunto de dados.")
                        .arg(m_conexao.endPoint(), metodo));
}

QJsonObject TClienteServidor::Consulta(const QString &sql, const QList<TParametroQuery> &parametros)
{
    QString texto;
    try {
        texto = MontaParamQuery(parametros);
    } catch (const std::invalid_argument &erro) {
        // The caller knows one kind of failure; a value that cannot travel is refused before any call.
        throw ENetError(ENetError::Kind::NotConfigured, QString::fromStdString(erro.what()));
    }
    TRemoteValue resultado;
    {
        const TSequenciaChamadas sequencia(m_conexao);
        resultado = m_conexao.call(QStringLiteral("GetQueryData"), QVariantList{sql, texto});
    }
    return Pacote(QStringLiteral("GetQueryData"), resultado);
}

QJsonObject TClienteServidor::MenuOperador(const QString &operador, const QString &sistema)
{
    TRemoteValue resultado;
    {
        const TSequenciaChamadas sequencia(m_conexao);
        resultado = GetMenuConfigurado(m_conexao, QStringLiteral("O"), operador, sistema);
    }
    return Pacote(QStringLiteral("GetMenu"), resultado);
}

QJsonObject TClienteServidor::MenuPadrao(const QString &sistema)
{
    TRemoteValue resultado;
    {
        const TSequenciaChamadas sequencia(m_conexao);
        resultado = GetMenuPadrao(m_conexao, sistema);
    }
    return Pacote(QStringLiteral("GetMenu"), resultado);
}

QSet<QString> TClienteServidor::TelasDosGrupos(const QString &operador, const QString &sistema)
{
    const QJsonObject pacote = Consulta(SqlGruposOperador(), {{QStringLiteral("P_SISTEMA"), sistema},
                                                              {QStringLiteral("P_CDOPERADOR"), operador}});
    TClientDataSet telas;
    telas.setData(pacote);
    QSet<QString> resultado;
    for (telas.first(); !telas.eof(); telas.next()) {
        // Codes are trimmed and upper-cased, so " fin " and "FIN" count once. Empty codes and rows
        // with a negative NRTIPOMENU are left out.
        const QString tela = telas.fieldByName(QStringLiteral("DSBPL")).asString().trimmed().toUpper();
        if (!tela.isEmpty() && telas.fieldByName(QStringLiteral("NRTIPOMENU")).asInteger() >= 0)
            resultado.insert(tela);
    }
    return resultado;
}

QList<TCodigoNome> TClienteServidor::Lista(const QString &sql, const QString &codigo, const QString &todos)
{
    const QJsonObject pacote =
        Consulta(sql, {{QStringLiteral("P_") % codigo, QVariant()}, {QStringLiteral("P_T") % codigo, todos}});
    TClientDataSet linhas;
    linhas.setData(pacote);
    QList<TCodigoNome> resultado;
    for (linhas.first(); !linhas.eof(); linhas.next())
        resultado.append({linhas.fields(0).asString(), linhas.fields(1).asString()});
    return resultado;
}

QList<TCodigoNome> TClienteServidor::Operadores()
{
    return Lista(OperadoresSql, QStringLiteral("CDOPERADOR"), QStringLiteral("T"));
}

QList<TCodigoNome> TClienteServidor::Grupos()
{
    return Lista(GruposSql, QStringLiteral("CDGRUPOPER"), QStringLiteral("T"));
}

QString TClienteServidor::NomeOperador(const QString &operador)
{
    // The signed-in operator's name came with his session; looking it up is for configurators.
    if (!m_sessao.operador.isEmpty() && operador == m_sessao.operador)
        return m_sessao.nome;
    // The null flag restricts the query to this code. The name is column 1 of the first row, or
    // empty when no row comes back.
    const QJsonObject pacote = Consulta(OperadoresSql, {{QStringLiteral("P_CDOPERADOR"), operador},
                                                        {QStringLiteral("P_TCDOPERADOR"), QVariant()}});
    TClientDataSet linhas;
    linhas.setData(pacote);
    linhas.first();
    return linhas.eof() ? QString() : linhas.fields(1).asString();
}

QJsonObject TClienteServidor::Auditoria(const TFiltroAuditoria &filtro)
{
    TRemoteValue resultado;
    {
        const TSequenciaChamadas sequencia(m_conexao);
        resultado = GetAuditoriaMenu(m_conexao, filtro);
    }
    return Pacote(QStringLiteral("GetAuditoriaMenu"), resultado);
}

QList<TCodigoNome> TClienteServidor::Sistemas(const QString &prefixoIdioma)
{
    QString linhas;
    {
        const TSequenciaChamadas sequencia(m_conexao);
        linhas = GetSistemasMenu(m_conexao, prefixoIdioma);
    }
    QList<TCodigoNome> sistemas;
    // The answer is text in "code=name" lines. Runs of CR and LF split it, and empty lines are
    // skipped. A line with no "=", or with "=" at position 0, is dropped. "FIN=A=B" gives code
    // "FIN" and name "A=B".
    for (const QString &linha :
         linhas.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const qsizetype igual = linha.indexOf(u'=');
        if (igual > 0)
            sistemas.append({linha.left(igual), linha.mid(igual + 1)});
    }
    return sistemas;
}

QJsonObject TClienteServidor::Divergencias(const QString &sistema)
{
    TRemoteValue resultado;
    {
        const TSequenciaChamadas sequencia(m_conexao);
        resultado = GetDivergenciasMenu(m_conexao, sistema);
    }
    return Pacote(QStringLiteral("GetDivergenciasMenu"), resultado);
}
