#pragma once

#include "TMenuEfetivo.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <vector>

// One item of the host's own menu, as the logged-in operator gets it.
using TItemMenuHost = TItemEfetivo;

// The operator's menu for the host's module: what his effective menu shows (MenuEfetivo), given
// the screens his groups grant (upper-case screen codes).
std::vector<TItemMenuHost> MontaMenuHost(const QJsonObject &configuracao, const QJsonObject &padrao,
                                         const QSet<QString> &telasDosGrupos);
