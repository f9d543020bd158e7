#include "TConcessoesGrupo.h"

#include "TTextoLimitado.h"

#include <algorithm>

TConcessoesGrupo::TConcessoesGrupo(qsizetype esperadas)
    : m_resumos(std::size_t(std::max<qsizetype>(esperadas, 0)))
{
    m_dobrados.reserve(esperadas);
}

void TConcessoesGrupo::Insere(const QString &bpl)
{
    m_resumos.Marca(ResumoDobrado(bpl));
    m_dobrados.insert(bpl.toCaseFolded());
}

bool TConcessoesGrupo::Contem(const QString &bpl) const
{
    // Short codes are folded on the stack, ASCII without a call.
    constexpr qsizetype Curto = 32;
    if (bpl.size() > Curto)
        return m_dobrados.contains(bpl.toCaseFolded());
    char16_t dobrado[Curto];
    const char16_t *unidades = reinterpret_cast<const char16_t *>(bpl.constData());
    for (qsizetype i = 0; i < bpl.size(); ++i) {
        const char16_t unit = unidades[i];
        if (unit < 0x80) {
            dobrado[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
            continue;
        }
        if (QChar::isSurrogate(unit))
            return m_dobrados.contains(bpl.toCaseFolded()); // folding takes whole code points
        dobrado[i] = QChar::toCaseFolded(unit);
    }
    const QStringView texto(dobrado, bpl.size());
    if (!m_resumos.Pode(ResumoTexto(texto)))
        return false;
    return m_dobrados.contains(QString::fromRawData(reinterpret_cast<const QChar *>(dobrado), bpl.size()));
}
