#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// The three texts that the host hands to IniProc.
struct TIniProcParametros
{
    bool operador = false; // element 0 is the text "O"
    QString codigo;
    QString nome;
};

// Reads the host's parameter array. Element 0 selects the operator only when it is the text "O"
// (a one-character text of any string kind); anything else, an empty text included, selects a
// group. An array of fewer than three elements, or a value that is no array, is refused with a
// message for the host.
std::optional<TIniProcParametros> LeParametrosIniProc(const QVariant &params, QString *erro);

// The kind rule alone.
bool TipoEhOperador(const QVariant &tipo);
