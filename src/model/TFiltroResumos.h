#pragma once

#include <QtGlobal>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

// The digests of a set of texts, as bits: a text whose digest has no bit is
// certainly not in the set, so a walk over many texts compares only the few that may be.
// Some sixteen bits per text keep the false hits to a few in a hundred.
class TFiltroResumos
{
public:
    explicit TFiltroResumos(std::size_t textos)
        : m_bits(std::bit_ceil(std::max<std::size_t>(textos * 16, 1 << 14))), m_marcados(m_bits, false)
    {
    }
    void Marca(quint32 resumo) { m_marcados[resumo & (m_bits - 1)] = true; }
    bool Pode(quint32 resumo) const { return m_marcados[resumo & (m_bits - 1)]; }

private:
    std::size_t m_bits;
    std::vector<bool> m_marcados;
};
