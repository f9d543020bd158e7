#pragma once

#include "IHostServices.h"

// The one place where the module finds the host's services. The host sets its implementation
// at start-up; nothing here owns it.
class MENUCFG_HOST_EXPORT THostServices final
{
public:
    // The services in use; throws std::logic_error when the host has set none.
    static IHostServices &instance();
    static bool hasInstance();
    // Returns the implementation that was in use before.
    static IHostServices *setInstance(IHostServices *services);

    // Installs an implementation for a scope and puts the previous one back at its end.
    class MENUCFG_HOST_EXPORT Scope final
    {
    public:
        explicit Scope(IHostServices &services);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        IHostServices *m_previous;
    };

    THostServices() = delete;
};
