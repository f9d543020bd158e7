#pragma once

#include <QString>
#include <cstddef>

// Asking the memory for cache lines a walk will read a few steps later, so that their misses
// overlap instead of each one waiting for its own. Nothing is read: a null or stale address is
// harmless.

// The lines of the bytes [inicio, inicio + bytes).
inline void PedeLinhas(const void *inicio, std::size_t bytes = 1)
{
    const auto *byte = static_cast<const char *>(inicio);
    for (std::size_t i = 0; i < bytes; i += 64)
        __builtin_prefetch(byte + i);
}

// The line holding a text's count, which taking or dropping a copy of it writes.
inline void PedeContagem(const QString &texto)
{
    __builtin_prefetch(texto.data_ptr().d, 1);
}
