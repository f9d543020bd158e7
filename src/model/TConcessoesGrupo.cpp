#include "TConcessoesGrupo.h"

#include "TTextoLimitado.h"

#include <algorithm>

TConcessoesGrupo::TConcessoesGrupo(qsizetype esperadas)
    : m_resumos(std::size_t(std::max<qsizetype>(esperadas, 0)))
{
    m_porResumo.reserve(esperadas);
}

void TConcessoesGrupo::Insere(const QString &bpl)
{
    const quint32 resumo = ResumoDobrado(bpl);
    m_resumos.Marca(resumo);
    m_porResumo.insert(resumo, bpl);
}

bool TConcessoesGrupo::Contem(const QString &bpl) const
{
    return Contem(bpl, ResumoDobrado(bpl));
}

bool TConcessoesGrupo::Contem(const QString &bpl, quint32 resumoDobrado) const
{
    // Nearly every code is ruled out by its digest; the few left are compared with the granted
    // codes of the same digest, folding as the digest does.
    if (!m_resumos.Pode(resumoDobrado))
        return false;
    for (auto [it, fim] = m_porResumo.equal_range(resumoDobrado); it != fim; ++it)
        if (bpl.compare(*it, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
