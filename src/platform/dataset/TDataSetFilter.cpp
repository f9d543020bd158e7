/*
 * Parses a dataset filter expression into clauses, binds them to a field list and tests rows
 * against them. A private lexer cuts the text into names, signed integers, quoted texts and
 * comparison operators. parse drives the lexer through the clause grammar and throws
 * EDatabaseError with a 1-based position at the first fault. resolve must run against the
 * dataset's fields before accepts, because accepts reads each row's cell by the index that resolve
 * stores. compareOrdinal gives the code-point order used for texts.
 */
#include "TDataSetFilter.h"

#include <QHash>
#include <limits>

namespace {

// One lexical unit. position is the offset of its first character, which fail reports 1-based; a
// default token is End.
struct TToken
{
    enum Kind
    {
        End,
        Name,
        Number,
        Text,
        Operator,
    } kind = End;
    QString text;
    qsizetype position = 0;
};

// Holds a reference to the expression, so the string must outlive the lexer, as it does inside
// parse.
class TFilterLexer
{
public:
    explicit TFilterLexer(const QString &expression) : m_source(expression) {}

    TToken next()
    {
        // An End token still carries the offset past the last character, so a fault at the end
        // points just after the text.
        while (m_pos < m_source.size() && m_source.at(m_pos).isSpace())
            ++m_pos;
        TToken token;
        token.position = m_pos;
        if (m_pos >= m_source.size())
            return token;

        const QChar c = m_source.at(m_pos);
        // Keywords such as AND, IS, NOT and NULL come out as Name tokens; the parser tells them
        // apart.
        if (c.isLetter() || c == u'_') {
            const qsizetype start = m_pos;
            while (m_pos < m_source.size() &&
                   (m_source.at(m_pos).isLetterOrNumber() || m_source.at(m_pos) == u'_'))
                ++m_pos;
            token.kind = TToken::Name;
            token.text = m_source.mid(start, m_pos - start);
            return token;
        }
        // A sign belongs to a number only when a digit follows at once, so "-5" is one token and a
        // lone sign reaches the unexpected-character error. Only integers are read: "1.5" yields
        // Number "1", then fails at the dot.
        if (c.isDigit() ||
            ((c == u'-' || c == u'+') && m_pos + 1 < m_source.size() && m_source.at(m_pos + 1).isDigit())) {
            const qsizetype start = m_pos++;
            while (m_pos < m_source.size() && m_source.at(m_pos).isDigit())
                ++m_pos;
            token.kind = TToken::Number;
            token.text = m_source.mid(start, m_pos - start);
            return token;
        }
        // A doubled quote stands for one quote, so 'D''Avila' gives D'Avila; reaching the end
        // first is an error.
        if (c == u'\'') {
            ++m_pos;
            while (true) {
                if (m_pos >= m_source.size())
                    fail(token.position, QStringLiteral("texto sem aspa de fechamento"));
                const QChar ch = m_source.at(m_pos++);
                if (ch == u'\'') {
                    if (m_pos < m_source.size() && m_source.at(m_pos) == u'\'') {
                        token.text.append(u'\'');
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                token.text.append(ch);
            }
            token.kind = TToken::Text;
            return token;
        }
        // Two-character operators are tried before their one-character prefixes, so "<=" is not
        // read as "<" then "=".
        for (const char *op : {"<=", ">=", "<>", "=", "<", ">"}) {
            const QLatin1String candidate(op);
            if (QStringView(m_source).mid(m_pos).startsWith(candidate)) {
                m_pos += candidate.size();
                token.kind = TToken::Operator;
                token.text = candidate;
                return token;
            }
        }
        fail(m_pos, QStringLiteral("caractere inesperado '%1'").arg(c));
    }

    [[noreturn]] void fail(qsizetype position, const QString &detail) const
    {
        throw EDatabaseError(QStringLiteral("Filtro inválido \"%1\" (posição %2): %3.")
                                 .arg(m_source)
                                 .arg(position + 1)
                                 .arg(detail));
    }

private:
    const QString &m_source;
    qsizetype m_pos = 0;
};

bool isKeyword(const TToken &token, const char *keyword)
{
    return token.kind == TToken::Name && token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

} // namespace

// An empty or all-blank expression gives a filter with no clauses, which accepts every row.
TDataSetFilter TDataSetFilter::parse(const QString &expression)
{
    TDataSetFilter filter;
    TFilterLexer lexer(expression);
    TToken token = lexer.next();
    if (token.kind == TToken::End)
        return filter;

    while (true) {
        Clause clause;
        // Each round reads one clause, then End or AND; AND itself cannot name a field.
        if (token.kind != TToken::Name || isKeyword(token, "AND"))
            lexer.fail(token.position, QStringLiteral("esperado o nome de um campo"));
        clause.field = token.text;

        token = lexer.next();
        if (isKeyword(token, "IS")) {
            token = lexer.next();
            clause.op = Op::IsNull;
            if (isKeyword(token, "NOT")) {
                clause.op = Op::IsNotNull;
                token = lexer.next();
            }
            if (!isKeyword(token, "NULL"))
                lexer.fail(token.position, QStringLiteral("esperado NULL"));
        } else if (token.kind == TToken::Operator) {
            static const QHash<QString, Op> ops{
                {QStringLiteral("="), Op::Equal},   {QStringLiteral("<>"), Op::NotEqual},
                {QStringLiteral("<"), Op::Less},    {QStringLiteral("<="), Op::LessOrEqual},
                {QStringLiteral(">"), Op::Greater}, {QStringLiteral(">="), Op::GreaterOrEqual}};
            clause.op = ops.value(token.text);
            token = lexer.next();
            if (token.kind == TToken::Number) {
                bool ok = false;
                // The range test runs on a 64-bit value, so "2147483648" is refused rather than
                // wrapped; digits too many even for 64 bits fail the conversion with the same
                // message.
                const qlonglong number = token.text.toLongLong(&ok);
                if (!ok || number < std::numeric_limits<qint32>::min() ||
                    number > std::numeric_limits<qint32>::max())
                    lexer.fail(token.position, QStringLiteral("número fora do intervalo de 32 bits"));
                clause.value = qint32(number);
            } else if (token.kind == TToken::Text) {
                clause.value = token.text;
            } else {
                lexer.fail(token.position, QStringLiteral("esperado um número ou um texto entre aspas"));
            }
        } else {
            lexer.fail(token.position, QStringLiteral("esperado um operador de comparação ou IS"));
        }
        filter.m_clauses.push_back(std::move(clause));

        // Only End or AND may follow a clause, so "A = 1 B = 2" fails at B.
        token = lexer.next();
        if (token.kind == TToken::End)
            return filter;
        if (!isKeyword(token, "AND"))
            lexer.fail(token.position, QStringLiteral("esperado AND ou o fim da expressão"));
        token = lexer.next();
    }
}

// Looks each name up without regard to letter case, and the first matching field wins. It throws
// for an unknown field, for a comparison on a graphic field, and for a value of the wrong kind.
// Calling it again with another field list rebinds every clause.
void TDataSetFilter::resolve(const QList<TFieldDef> &fields)
{
    for (Clause &clause : m_clauses) {
        clause.index = -1;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields.at(i).name.compare(clause.field, Qt::CaseInsensitive) == 0) {
                clause.index = int(i);
                break;
            }
        }
        if (clause.index < 0)
            throw EDatabaseError(
                QStringLiteral("Filtro inválido: campo '%1' não encontrado.").arg(clause.field));
        // Null tests suit every field type, graphic included, and carry no value to check.
        if (clause.op == Op::IsNull || clause.op == Op::IsNotNull)
            continue;
        const TFieldType type = fields.at(clause.index).type;
        const bool textValue = std::holds_alternative<QString>(clause.value);
        if (type == TFieldType::Graphic)
            throw EDatabaseError(
                QStringLiteral("Filtro inválido: o campo gráfico '%1' só aceita IS NULL e IS NOT NULL.")
                    .arg(clause.field));
        if (type == TFieldType::Integer && textValue)
            throw EDatabaseError(
                QStringLiteral("Filtro inválido: o campo '%1' é numérico e foi comparado com um texto.")
                    .arg(clause.field));
        if (type == TFieldType::String && !textValue)
            throw EDatabaseError(
                QStringLiteral("Filtro inválido: o campo '%1' é um texto e foi comparado com um número.")
                    .arg(clause.field));
    }
}

// Clauses are joined by AND, so the first failing clause rejects the row. Cells are read by the
// stored index without bounds checks, so the row must follow the field list given to resolve.
bool TDataSetFilter::accepts(const TRow &row) const
{
    for (const Clause &clause : m_clauses) {
        const TCell &cell = row[size_t(clause.index)];
        const bool isNull = std::holds_alternative<std::monostate>(cell);
        if (clause.op == Op::IsNull) {
            if (!isNull)
                return false;
            continue;
        }
        if (clause.op == Op::IsNotNull) {
            if (isNull)
                return false;
            continue;
        }
        // A null cell fails every comparison, <> included, so "A <> 1" drops rows where A is null.
        if (isNull)
            return false;
        int c = 0;
        // After resolve, an integer cell goes with a qint32 clause value and a text cell with a
        // QString one.
        if (const auto *number = std::get_if<qint32>(&cell)) {
            const qint32 wanted = std::get<qint32>(clause.value);
            c = *number < wanted ? -1 : (*number > wanted ? 1 : 0);
        } else {
            c = compareOrdinal(std::get<QString>(cell), std::get<QString>(clause.value));
        }
        // c is negative, zero or positive as the cell sorts before, equal to or after the clause
        // value.
        bool ok = false;
        switch (clause.op) {
        case Op::Equal:
            ok = c == 0;
            break;
        case Op::NotEqual:
            ok = c != 0;
            break;
        case Op::Less:
            ok = c < 0;
            break;
        case Op::LessOrEqual:
            ok = c <= 0;
            break;
        case Op::Greater:
            ok = c > 0;
            break;
        case Op::GreaterOrEqual:
            ok = c >= 0;
            break;
        case Op::IsNull:
        case Op::IsNotNull:
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Compares UTF-16 units in turn, and the first differing unit decides. When one text is a prefix
// of the other, the shorter sorts first, so "AB" comes before "ABC".
int compareOrdinal(QStringView a, QStringView b)
{
    // Surrogates encode the code points above U+FFFF, so they rank after U+E000..U+FFFF.
    auto rank = [](char16_t unit) -> char16_t {
        if (unit < 0xD800)
            return unit;
        // Moves E000..FFFF down to D800..F7FF and surrogates up to F800..FFFF. Example: U+FFFD
        // ranks F7FD, and U+1F600 opens with D83D, which ranks F83D, so U+FFFD sorts first,
        // matching code-point order.
        return unit >= 0xE000 ? char16_t(unit - 0x800) : char16_t(unit + 0x2000);
    };
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return rank(pa[i]) < rank(pb[i]) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
