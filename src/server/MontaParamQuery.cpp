/*
 * Turns a list of named query parameters into GetQueryData's parameter text, one CR LF terminated
 * line per pair in list order, and refuses anything the line format cannot carry with
 * std::invalid_argument. tipoEValor picks the four-digit type code and writes the value;
 * MontaParamQuery checks the name and the written value, then appends the line.
 */
#include "MontaParamQuery.h"

#include <QDate>
#include <QDateTime>
#include <limits>
#include <stdexcept>

namespace {

constexpr int TipoNulo = 1;
constexpr int TipoInteiro = 3;
constexpr int TipoData = 7;
constexpr int TipoTexto = 256;

[[noreturn]] void recusa(const QString &motivo)
{
    throw std::invalid_argument(motivo.toStdString());
}

[[noreturn]] void recusaInteiro(const QString &nome)
{
    recusa(QStringLiteral("O valor do parâmetro %1 não cabe em um inteiro de 32 bits.").arg(nome));
}

bool temQuebraDeLinha(const QString &texto)
{
    return texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n'));
}

QString textoData(const QDateTime &momento)
{
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Type code and text of one value.
std::pair<int, QString> tipoEValor(const QString &nome, const QVariant &valor)
{
    // An empty QVariant and a QVariant holding nullptr both go out as null with no text after the
    // code.
    if (!valor.isValid() || valor.typeId() == QMetaType::Nullptr)
        return {TipoNulo, QString()};
    switch (valor.typeId()) {
    case QMetaType::QString:
        return {TipoTexto, valor.toString()};
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        if (!momento.isValid())
            recusa(QStringLiteral("Data inválida no parâmetro %1.").arg(nome));
        return {TipoData, textoData(momento)};
    }
    case QMetaType::QDate: {
        const QDate dia = valor.toDate();
        if (!dia.isValid())
            recusa(QStringLiteral("Data inválida no parâmetro %1.").arg(nome));
        // A date alone is sent as the start of that day, so its time part reads 00:00:00.
        return {TipoData, textoData(dia.startOfDay())};
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return {TipoInteiro, QString::number(valor.toInt())};
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Unsigned values cannot be negative, so only the upper bound is tested; 3000000000u is
        // refused, 5u passes.
        if (valor.toULongLong() > quint64(std::numeric_limits<int>::max()))
            recusaInteiro(nome);
        return {TipoInteiro, QString::number(valor.toULongLong())};
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong numero = valor.toLongLong();
        // Long and LongLong must fit a 32-bit int on both sides; -2147483649 is refused.
        if (numero < std::numeric_limits<int>::min() || numero > std::numeric_limits<int>::max())
            recusaInteiro(nome);
        return {TipoInteiro, QString::number(numero)};
    }
    default:
        // Any other type is refused, double and bool included, rather than converted.
        recusa(QStringLiteral("Tipo de valor não suportado no parâmetro %1: %2.")
                   .arg(nome, QString::fromLatin1(valor.typeName())));
    }
}

} // namespace

QString MontaParamQuery(const QList<TParametroQuery> &parametros)
{
    QString texto;
    for (const auto &[nome, valor] : parametros) {
        if (nome.isEmpty() || nome.contains(QLatin1Char('=')) || temQuebraDeLinha(nome))
            recusa(QStringLiteral("Nome de parâmetro inválido: \"%1\".").arg(nome));
        const auto [tipo, valorTexto] = tipoEValor(nome, valor);
        // Checked after the value is written, because only a text value can carry a break; numbers
        // and dates written here never do.
        if (temQuebraDeLinha(valorTexto))
            recusa(QStringLiteral("O valor do parâmetro %1 contém uma quebra de linha.").arg(nome));
        // The type code is zero-padded to four digits: name P_X with integer 42 gives "P_X=000342"
        // followed by CR LF.
        texto += nome + QLatin1Char('=') + QStringLiteral("%1").arg(tipo, 4, 10, QLatin1Char('0')) +
                 valorTexto + QLatin1String("\r\n");
    }
    return texto;
}
