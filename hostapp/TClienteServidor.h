#pragma once

#include "MetodosHistorico.h"
#include "MontaParamQuery.h"
#include "TRemoteValue.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

class TNetConnection;

// A code and a name, as the lookups list operators and groups.
struct TCodigoNome
{
    QString codigo;
    QString nome;
};

// A signed-in operator: the session's token (the connection's bearer from then on), his code and
// name, and whether the server lets him configure menus.
struct TSessaoHost
{
    QString token;
    QString operador;
    QString nome;
    bool podeConfigurar = false;
};

// A text of the server for the user (a refused sign-in or password change) in his language.
QString TextoDoServidor(const QString &texto);

// The host's own calls to the application server. Every call is a short sequence (connect,
// call, disconnect); a failure is an ENetError, and an error text of the server becomes one too,
// so that the caller has a single kind of failure to show.
class TClienteServidor final
{
public:
    explicit TClienteServidor(TNetConnection &conexao);

    // Signs in. A refusal (unknown operator or wrong password, too many attempts) is an ENetError
    // with the server's text. The session is kept for NomeOperador.
    TSessaoHost AbreSessao(const QString &operador, const QString &senha);
    // The same for the sign-in dialog: the reason of a refusal in the user's language, empty when
    // the operator is in (the session then in sessao).
    QString Entra(const QString &operador, const QString &senha, TSessaoHost &sessao);
    // The signed-in operator changes his password: the reason of a refusal in the user's
    // language, empty when it was changed.
    QString AlteraSenha(const QString &atual, const QString &nova);
    // Ends the session on the server; a failure is of no consequence at that point.
    void FechaSessao() noexcept;

    // The configuration of an operator for a system (menu dataset form), and the screens his
    // groups grant for it (upper-case screen codes).
    QJsonObject MenuOperador(const QString &operador, const QString &sistema);
    QJsonObject MenuPadrao(const QString &sistema);
    QSet<QString> TelasDosGrupos(const QString &operador, const QString &sistema);

    QList<TCodigoNome> Operadores();
    QList<TCodigoNome> Grupos();
    // The operator's name; empty when the server does not know him.
    QString NomeOperador(const QString &operador);

    // The stores of menu configurations that the filter lets through, newest first.
    QJsonObject Auditoria(const TFiltroAuditoria &filtro);

    // The systems that have a default menu, by code, named in the language of the prefix
    // ("ESP_", "ING_" or none).
    QList<TCodigoNome> Sistemas(const QString &prefixoIdioma);
    // How the configurations of a system drifted from its default menu (GetDivergenciasMenu's
    // rows); a system without a default menu is an ENetError with the server's text.
    QJsonObject Divergencias(const QString &sistema);

private:
    QJsonObject Pacote(const QString &metodo, const TRemoteValue &resultado) const;
    QJsonObject Consulta(const QString &sql, const QList<TParametroQuery> &parametros);
    QList<TCodigoNome> Lista(const QString &sql, const QString &codigo, const QString &todos);

    TNetConnection &m_conexao;
    TSessaoHost m_sessao;
};
