/*
 * Turns a client's parameter text into a list of typed query parameters, line by line. Each line
 * is split at its first '=', the name is upper-cased and checked, the next four characters are
 * read as a type code, and readValue turns the rest into a value of that type. The first bad line
 * ends the reading with its line number and a Portuguese reason, and no parameters are returned.
 */
#include "ParamText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace menucfg::server {

namespace {

// No parameter name of the system's queries comes near this.
constexpr qsizetype MaxNameLength = 30;

bool isValidName(QStringView name)
{
    // Static, so the pattern is compiled once; the anchors make the whole name match, not just a
    // part of it.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The length test runs first, so an overlong name never reaches the pattern.
    return name.size() <= MaxNameLength && pattern.match(name).hasMatch();
}

// What an error text shows of a client's text: enough to find it, never the whole of a huge one.
QString sample(const QString &text)
{
    constexpr qsizetype Shown = 40;
    // A 50-character text is shown as its first 40 characters followed by an ellipsis.
    return text.size() <= Shown ? text : text.left(Shown) + QStringLiteral("…");
}

// Reads the value part of one line; returns an error reason, empty on success.
QString readValue(int typeCode, const QString &valueText, QueryParam &param)
{
    switch (typeCode) {
    case 0:
    case 1:
        if (!valueText.isEmpty())
            return QStringLiteral("valor nulo (tipo %1) seguido de texto").arg(typeCode, 4, 10, QChar(u'0'));
        param.type = QueryParam::Type::Null;
        return {};
    case 2:
    case 3: {
        bool ok = false;
        // Conversion fails on empty text, on non-digits and on numbers beyond the range of int.
        const int number = valueText.toInt(&ok);
        if (!ok)
            return QStringLiteral("\"%1\" não é um número inteiro").arg(sample(valueText));
        param.type = QueryParam::Type::Integer;
        param.value = number;
        return {};
    }
    case 7: {
        // An impossible date such as 31/02 gives an invalid moment and is refused.
        const QDateTime moment = QDateTime::fromString(valueText, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!moment.isValid())
            return QStringLiteral("\"%1\" não é uma data no formato dd/mm/aaaa hh:nn:ss")
                .arg(sample(valueText));
        param.type = QueryParam::Type::DateTime;
        param.value = moment;
        return {};
    }
    case 8:
    case 256:
        param.type = QueryParam::Type::Text;
        // Text is kept as sent, and it may be empty or hold further '=' signs.
        param.value = valueText;
        return {};
    default:
        return QStringLiteral("tipo %1 não suportado").arg(typeCode, 4, 10, QChar(u'0'));
    }
}

} // namespace

ParamTextResult parseParamText(const QString &text)
{
    ParamTextResult result;
    // Only CR LF separates lines, so a lone LF stays inside a line. An empty text gives one empty
    // line, which is then dropped: no parameters and no error.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line break that ends the last line

    QSet<QString> seen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Clearing the list means the caller never gets part of a refused text; line numbers count
        // from 1.
        auto refuse = [&](const QString &reason) {
            result.params.clear();
            result.error = QStringLiteral("linha %1: %2").arg(i + 1).arg(reason);
            return result;
        };
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return refuse(QStringLiteral("falta \"=\""));
        QueryParam param;
        // The name is upper-cased before the checks, so "p_x" and "P_X" count as the same name and
        // are refused as repeated.
        param.name = line.left(equals).toUpper();
        if (!isValidName(param.name))
            return refuse(QStringLiteral("nome de parâmetro inválido \"%1\"").arg(sample(line.left(equals))));
        // For "P_SISTEMA=0008PLS", equals is 9, the type text is "0008" and the value is "PLS". A
        // short line yields fewer than four characters, which the size test catches.
        const QStringView typeText = QStringView(line).mid(equals + 1, 4);
        bool ok = typeText.size() == 4;
        for (QChar c : typeText)
            ok = ok && c >= u'0' && c <= u'9';
        if (!ok)
            return refuse(
                QStringLiteral("o parâmetro %1 não tem o código de tipo de quatro dígitos").arg(param.name));
        const QString reason = readValue(typeText.toInt(), line.mid(equals + 5), param);
        if (!reason.isEmpty())
            return refuse(QStringLiteral("parâmetro %1: %2").arg(param.name, reason));
        // The repeat check comes after the value is read, so a repeated line with a bad value
        // reports the value fault.
        if (seen.contains(param.name))
            return refuse(QStringLiteral("parâmetro %1 repetido").arg(param.name));
        seen.insert(param.name);
        result.params.append(param);
    }
    return result;
}

QString paramTypeName(QueryParam::Type type)
{
    switch (type) {
    case QueryParam::Type::Null:
        return QStringLiteral("nulo");
    case QueryParam::Type::Integer:
        return QStringLiteral("inteiro");
    case QueryParam::Type::DateTime:
        return QStringLiteral("data");
    case QueryParam::Type::Text:
        return QStringLiteral("texto");
    }
    // Reached only when type holds a value outside the enum.
    return {};
}

} // namespace menucfg::server
