#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// Storage for many objects of one type, taken in blocks that grow from 64 slots up to 4,096, with
// a free list: a load of 100,000 menu items makes a few dozen allocations instead of 100,000,
// and their slots are reused by the next load. The owner constructs the objects in the slots and
// destroys them; whatever is still alive when the storage goes is destroyed with it.
template <class T> class TBlocosMemoria
{
public:
    TBlocosMemoria() = default;
    TBlocosMemoria(const TBlocosMemoria &) = delete;
    TBlocosMemoria &operator=(const TBlocosMemoria &) = delete;
    ~TBlocosMemoria()
    {
        for (std::size_t b = 0; b < m_blocos.size(); ++b)
            for (std::size_t i = 0; i < m_tamanhos[b]; ++i)
                if (m_blocos[b][i].vivo)
                    reinterpret_cast<T *>(m_blocos[b][i].bytes)->~T();
    }

    // A slot for one object, to construct it in.
    void *Toma()
    {
        TSlot *slot = ProximoSlot();
        slot->vivo = true;
        return slot->bytes;
    }

    // The slot of an object just destroyed, to be taken again.
    void Devolve(T *objeto)
    {
        Solta(objeto);
        m_livres.push_back(reinterpret_cast<TSlot *>(objeto));
    }

    // The slot of an object just destroyed, when every slot is about to start over (Recomeca).
    void Solta(T *objeto) { reinterpret_cast<TSlot *>(objeto)->vivo = false; }

    // Every object is gone: the blocks are filled again from the start, in order.
    void Recomeca()
    {
        m_livres.clear();
        m_bloco = 0;
        m_usados = 0;
    }

private:
    struct TSlot
    {
        alignas(T) std::byte bytes[sizeof(T)]; // first, so that an object's address is its slot's
        bool vivo = false;
    };

    TSlot *ProximoSlot()
    {
        if (!m_livres.empty()) {
            TSlot *slot = m_livres.back();
            m_livres.pop_back();
            return slot;
        }
        if (m_bloco < m_blocos.size() && m_usados == m_tamanhos[m_bloco]) {
            ++m_bloco;
            m_usados = 0;
        }
        if (m_bloco == m_blocos.size()) {
            const std::size_t tamanho =
                std::min<std::size_t>(std::size_t(64) << std::min<std::size_t>(m_bloco, 6), 4096);
            m_blocos.push_back(std::make_unique<TSlot[]>(tamanho));
            m_tamanhos.push_back(tamanho);
        }
        return &m_blocos[m_bloco][m_usados++];
    }

    std::vector<std::unique_ptr<TSlot[]>> m_blocos;
    std::vector<std::size_t> m_tamanhos;
    std::size_t m_bloco = 0;  // the block being filled
    std::size_t m_usados = 0; // slots of it taken
    std::vector<TSlot *> m_livres;
};
