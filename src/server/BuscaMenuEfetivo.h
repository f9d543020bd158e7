#pragma once

#include <QJsonObject>
#include <QString>

class TNetConnection;

// What an operator's effective menu of a system is made from, as the server answers it: his
// configuration (no rows when he has none), the default menu and
// the grants of his groups with the group that gives each.
struct TPacotesMenuEfetivo
{
    QJsonObject configuracao;
    QJsonObject padrao;
    QJsonObject concessoes;
};

// The calls for them, inside a connected sequence (TSequenciaChamadas). sistema may carry the
// language prefix (the captions of that language). A failed call, an error text of the server or
// an answer that is not a data packet is an ENetError (an error text: kind Rpc, code 0).
TPacotesMenuEfetivo BuscaMenuEfetivo(TNetConnection &conexao, const QString &operador,
                                     const QString &sistema);
