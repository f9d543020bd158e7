#pragma once

#include "TDataPacket.h"

#include <QString>
#include <vector>

// A filter expression of a dataset: clauses "FIELD OP VALUE" (OP one of = <> < <= > >=, VALUE an
// integer or a text in single quotes, '' for a quote inside it), "FIELD IS NULL" and
// "FIELD IS NOT NULL", joined by AND. Keywords ignore letter case; texts compare in ordinal
// order; a null value satisfies no comparison.
class TDataSetFilter
{
public:
    static TDataSetFilter parse(const QString &expression); // malformed: EDatabaseError

    // Binds field names to positions and checks that every value suits its field.
    void resolve(const QList<TFieldDef> &fields);

    bool isEmpty() const { return m_clauses.empty(); }
    bool accepts(const TRow &row) const;

private:
    enum class Op
    {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        IsNull,
        IsNotNull,
    };

    struct Clause
    {
        QString field;
        Op op = Op::Equal;
        TCell value; // qint32 or QString for comparisons
        int index = -1;
    };

    std::vector<Clause> m_clauses;
};

// Texts in plain ordinal order: by code point, letter case counting.
int compareOrdinal(QStringView a, QStringView b);
