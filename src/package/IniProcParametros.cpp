/*
 * Validates the host's IniProc argument and splits it into kind, code and name. A value that is
 * text, or that cannot become a list, is refused. A list of fewer than three elements is refused
 * as well, with a Portuguese message stored when a target is given.
 */
#include "IniProcParametros.h"

#include <QVariantList>

namespace {

// Only these string-like types count as text; anything else, such as a number, fails the operator
// test.
bool ehTexto(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TipoEhOperador(const QVariant &tipo)
{
    return ehTexto(tipo) && tipo.toString() == QLatin1String("O");
}

std::optional<TIniProcParametros> LeParametrosIniProc(const QVariant &params, QString *erro)
{
    const auto recusa = [erro](const QString &texto) -> std::optional<TIniProcParametros> {
        if (erro)
            *erro = texto;
        return std::nullopt;
    };
    // Texts are refused explicitly even where they would convert to a list.
    if (!params.canConvert<QVariantList>() || ehTexto(params))
        return recusa(
            QStringLiteral("IniProc: os parâmetros devem ser uma lista com o tipo (\"O\" ou \"G\"), "
                           "o código e o nome do operador ou grupo."));
    const QVariantList lista = params.toList();
    // More than three elements are accepted; the extra ones are ignored.
    if (lista.size() < 3)
        return recusa(QStringLiteral("IniProc: são necessários 3 parâmetros (tipo, código e nome do operador "
                                     "ou grupo); foram recebidos %1.")
                          .arg(lista.size()));
    // Code and name go through toString, so an element that is not text gives whatever its
    // conversion yields.
    return TIniProcParametros{TipoEhOperador(lista.at(0)), lista.at(1).toString(), lista.at(2).toString()};
}
