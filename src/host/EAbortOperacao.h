#pragma once

#include "MenucfgHostExport.h"

#include <exception>

// Interrupts the running operation after its error has already been reported to the user.
// Callers let it unwind to the handler that started the operation, which ends it silently.
class MENUCFG_HOST_EXPORT EAbortOperacao : public std::exception
{
public:
    const char *what() const noexcept override;
};
