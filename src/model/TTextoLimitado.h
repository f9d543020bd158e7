#pragma once

#include <QString>

// A text field of fixed maximum length: whatever is copied in is cut to that many characters,
// as the record's fields have always been. A surrogate pair is never split by the cut.
template <int N> class TTextoLimitado
{
public:
    static constexpr int Tamanho = N;

    TTextoLimitado() = default;
    TTextoLimitado(const QString &text) : m_text(corta(text)) {}
    TTextoLimitado &operator=(const QString &text)
    {
        m_text = corta(text);
        return *this;
    }

    operator const QString &() const { return m_text; }
    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    qsizetype size() const { return m_text.size(); }

    friend bool operator==(const TTextoLimitado &a, const TTextoLimitado &b) { return a.m_text == b.m_text; }
    friend bool operator==(const TTextoLimitado &a, const QString &b) { return a.m_text == b; }

private:
    static QString corta(const QString &text)
    {
        if (text.size() <= N)
            return text;
        const qsizetype n = text.at(N - 1).isHighSurrogate() ? N - 1 : N;
        return text.left(n);
    }

    QString m_text;
};
