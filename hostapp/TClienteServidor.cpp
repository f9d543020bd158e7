#include "TClienteServidor.h"

#include "TClientDataSet.h"
#include "TNetConnection.h"

namespace {

const QString GrantsSql = QStringLiteral(
    "SELECT\r\n   A.DSBPLGRUP AS DSBPL, MAX(NRTPMENUGRUP) AS NRTIPOMENU\r\nFROM\r\n   MENUGRUPOP A, "
    "OPERGRUPOP "
    "B\r\nWHERE A.CDGRUPOPER = B.CDGRUPOPER\r\n  AND A.CDSISTGRUP = :P_SISTEMA\r\n  AND B.CDOPERADOR = "
    ":P_CDOPERADOR\r\n  AND DSBPLGRUP IS NOT NULL\r\n  AND NRTPMENUGRUP >= 0\r\nGROUP BY\r\n  A.DSBPLGRUP");
const QString OperadoresSql =
    QStringLiteral("SELECT CDOPERADOR, NMOPERADOR\r\nFROM OPERADOR\r\nWHERE (CDOPERADOR = "
                   ":P_CDOPERADOR) OR ('T'= :P_TCDOPERADOR)\r\nORDER BY CDOPERADOR");
const QString GruposSql =
    QStringLiteral("SELECT CDGRUPOPER, DSGRUPOPER\r\nFROM GRUPOPER\r\nWHERE (CDGRUPOPER = "
                   ":P_CDGRUPOPER) OR ('T' = :P_TCDGRUPOPER)\r\nORDER BY CDGRUPOPER");

class TSequencia final
{
public:
    explicit TSequencia(TNetConnection &conexao) : m_conexao(conexao) { m_conexao.setConnected(true); }
    ~TSequencia() { m_conexao.setConnected(false); }
    TSequencia(const TSequencia &) = delete;
    TSequencia &operator=(const TSequencia &) = delete;

private:
    TNetConnection &m_conexao;
};

} // namespace

TClienteServidor::TClienteServidor(TNetConnection &conexao) : m_conexao(conexao) {}

QJsonObject TClienteServidor::Pacote(const QString &metodo, const QVariantList &argumentos)
{
    TRemoteValue resultado;
    {
        const TSequencia sequencia(m_conexao);
        resultado = m_conexao.call(metodo, argumentos);
    }
    if (resultado.isDataPacket())
        return resultado.packet();
    if (resultado.isText())
        throw ENetError(ENetError::Kind::BadAnswer, resultado.text());
    throw ENetError(ENetError::Kind::BadAnswer,
                    QStringLiteral("O servidor %1 não respondeu %2 com um conjunto de dados.")
                        .arg(m_conexao.endPoint(), metodo));
}

QJsonObject TClienteServidor::MenuOperador(const QString &operador, const QString &sistema)
{
    return Pacote(QStringLiteral("GetMenu"),
                  {QStringLiteral("9999"), QStringLiteral("O"), operador, sistema, QStringLiteral("S")});
}

QJsonObject TClienteServidor::MenuPadrao(const QString &sistema)
{
    return Pacote(QStringLiteral("GetMenu"),
                  {QStringLiteral("9999"), QString(), QString(), sistema, QStringLiteral("S")});
}

QSet<QString> TClienteServidor::TelasDosGrupos(const QString &operador, const QString &sistema)
{
    const QJsonObject pacote =
        Pacote(QStringLiteral("GetQueryData"),
               {GrantsSql, TextoParametros({{QStringLiteral("P_SISTEMA"), sistema},
                                            {QStringLiteral("P_CDOPERADOR"), operador}})});
    TClientDataSet telas;
    telas.setData(pacote);
    QSet<QString> resultado;
    for (telas.first(); !telas.eof(); telas.next()) {
        const QString tela = telas.fieldByName(QStringLiteral("DSBPL")).asString().trimmed().toUpper();
        if (!tela.isEmpty() && telas.fieldByName(QStringLiteral("NRTIPOMENU")).asInteger() >= 0)
            resultado.insert(tela);
    }
    return resultado;
}

QList<TCodigoNome> TClienteServidor::Lista(const QString &sql, const QString &codigo, const QString &todos)
{
    const QJsonObject pacote = Pacote(QStringLiteral("GetQueryData"),
                                      {sql, TextoParametros({{QStringLiteral("P_") % codigo, QString()},
                                                             {QStringLiteral("P_T") % codigo, todos}})});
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
    const QJsonObject pacote =
        Pacote(QStringLiteral("GetQueryData"),
               {OperadoresSql, TextoParametros({{QStringLiteral("P_CDOPERADOR"), operador},
                                                {QStringLiteral("P_TCDOPERADOR"), QVariant()}})});
    TClientDataSet linhas;
    linhas.setData(pacote);
    linhas.first();
    return linhas.eof() ? QString() : linhas.fields(1).asString();
}

QString TClienteServidor::TextoParametros(const QList<std::pair<QString, QVariant>> &parametros)
{
    QString texto;
    for (const auto &[nome, valor] : parametros) {
        if (valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().isNull()))
            texto += nome % QStringLiteral("=0001\r\n");
        else
            texto += nome % QStringLiteral("=0256") % valor.toString() % QStringLiteral("\r\n");
    }
    return texto;
}
