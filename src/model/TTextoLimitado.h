#pragma once

#include <QString>
#include <QStringView>
#include <type_traits>

// A short digest of a text: equal texts have equal digests, so a walk over many records can rule
// most of them out without reading their texts.
inline constexpr quint32 ResumoTextoVazio = 2166136261u;
inline quint32 ResumoTexto(QStringView text)
{
    quint32 resumo = ResumoTextoVazio; // FNV-1a over the UTF-16 units
    const char16_t *unidades = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        resumo ^= unidades[i];
        resumo *= 16777619u;
    }
    return resumo;
}

// The digest of a text with its letter case folded as QString::toCaseFolded folds it: equal
// texts have equal digests, and so have texts equal with letter case ignored.
inline quint32 ResumoDobrado(QStringView text)
{
    quint32 resumo = ResumoTextoVazio;
    const char16_t *unidades = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t unit = unidades[i];
        if (unit >= u'A' && unit <= u'Z') {
            unit = char16_t(unit + (u'a' - u'A'));
        } else if (unit >= 0x80) {
            if (QChar::isSurrogate(unit))
                return ResumoTexto(text.toString().toCaseFolded()); // folding takes whole code points
            unit = QChar::toCaseFolded(unit);
        }
        resumo ^= unit;
        resumo *= 16777619u;
    }
    return resumo;
}

// A text field of fixed maximum length: whatever is copied in is cut to that many characters,
// as the record's fields have always been. A surrogate pair is never split by the cut. With
// ComResumo the field keeps its text's digest (ResumoDobrado) beside it.
template <int N, bool ComResumo = false> class TTextoLimitado
{
public:
    static constexpr int Tamanho = N;

    TTextoLimitado() = default;
    TTextoLimitado(const QString &text) : m_text(corta(text)) { resume(); }
    TTextoLimitado &operator=(const QString &text)
    {
        m_text = corta(text);
        resume();
        return *this;
    }

    operator const QString &() const { return m_text; }
    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    qsizetype size() const { return m_text.size(); }
    quint32 resumo() const requires ComResumo { return m_resumo; }

    friend bool operator==(const TTextoLimitado &a, const TTextoLimitado &b) { return a.m_text == b.m_text; }
    friend bool operator==(const TTextoLimitado &a, const QString &b) { return a.m_text == b; }

private:
    struct TSemResumo
    {
    };

    static QString corta(const QString &text)
    {
        if (text.size() <= N)
            return text;
        const qsizetype n = text.at(N - 1).isHighSurrogate() ? N - 1 : N;
        return text.left(n);
    }

    void resume()
    {
        if constexpr (ComResumo)
            m_resumo = ResumoDobrado(m_text);
    }

    // The digest first: a walk that reads only it touches the line where the field starts.
    [[no_unique_address]] std::conditional_t<ComResumo, quint32, TSemResumo> m_resumo = ResumoVazio();
    QString m_text;

    static constexpr auto ResumoVazio()
    {
        if constexpr (ComResumo)
            return ResumoTextoVazio;
        else
            return TSemResumo{};
    }
};
