#pragma once

#include <QString>

// The system code under which a menu is asked for in the user's language: unchanged for
// Portuguese ("POR"), otherwise the language code and "_" in front, e.g. "ESP_PLS". An empty
// language counts as Portuguese, so that a host that knows no language still finds the menus.
QString SistemaComIdioma(const QString &codigoSistema, const QString &idioma);

// The prefix of the list of systems, from the path of the translation file: its file name,
// compared whole and ignoring letter case, "ESP" gives "ESP_" and "ING" gives "ING_"; any other
// name (one with an extension included) gives no prefix.
QString PrefixoIdioma(const QString &caminhoTraducao);
