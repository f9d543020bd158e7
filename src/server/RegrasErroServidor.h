#pragma once

#include "TRemoteValue.h"

#include <QString>
#include <functional>
#include <optional>

// Looks up a text of the screen's message table by key (empty for an unknown key).
using TBuscaMensagem = std::function<QString(const QString &chave)>;

// The editor's texts for a failed menu fetch, used when the message table has none.
inline const QString TextoErroMenuNFound =
    QStringLiteral("Arquivo de configuração do menu não encontrado. (%s)");
inline const QString TextoErroMenu = QStringLiteral("Não foi possível carregar configuração do menu.\r\n");

// The message for a menu fetch (GetMenu) that the server answered with an error text. A text
// beginning with "ERRO_MENU" (exactly so) means the menu does not exist: "ErroMenuNFound" with
// the rest of the text in its "%s". Any other text follows the text of "ErroMenu".
QString MensagemErroMenu(const QString &textoErro, const TBuscaMensagem &msg);

// The message for the query of an operator's group screens (GetQueryData) that the server
// answered with an error text: "ErroMenu" alone when the text begins with "ERRO", otherwise
// "ErroMenu" followed by the text.
QString MensagemErroGrupo(const QString &textoErro, const TBuscaMensagem &msg);

// Whether a menu or group-query result failed, and the message to show: nothing for a data
// packet; the rule above for an error text; for any other value, which no dataset can take,
// "ErroMenu" followed by a note that the answer was unexpected.
std::optional<QString> FalhaMenu(const TRemoteValue &resultado, const TBuscaMensagem &msg);
std::optional<QString> FalhaGrupo(const TRemoteValue &resultado, const TBuscaMensagem &msg);
