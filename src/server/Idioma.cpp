/*
 * Builds the language forms of system codes: SistemaComIdioma puts a language code in front of a
 * system code, and PrefixoIdioma reads the list prefix from the last component of a translation
 * file path.
 */
#include "Idioma.h"

QString SistemaComIdioma(const QString &codigoSistema, const QString &idioma)
{
    if (idioma.isEmpty() || idioma == QLatin1String("POR"))
        return codigoSistema;
    return idioma + QLatin1Char('_') + codigoSistema;
}

QString PrefixoIdioma(const QString &caminhoTraducao)
{
    // Paths handed over by a host may use either separator.
    const qsizetype barra =
        qMax(caminhoTraducao.lastIndexOf(QLatin1Char('/')), caminhoTraducao.lastIndexOf(QLatin1Char('\\')));
    const QString nome = caminhoTraducao.mid(barra + 1);
    if (nome.compare(QLatin1String("ESP"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ESP_");
    if (nome.compare(QLatin1String("ING"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ING_");
    return QString();
}
