/*
 * Holds the process-wide pointer to the host's services, a scope guard that installs an
 * implementation and restores the previous one, and the message of EAbortOperacao.
 */
#include "THostServices.h"

#include "EAbortOperacao.h"

#include <stdexcept>

namespace {
IHostServices *g_services = nullptr;
}

IHostServices::~IHostServices() = default;

const char *EAbortOperacao::what() const noexcept
{
    return "Operação interrompida.";
}

IHostServices &THostServices::instance()
{
    if (!g_services)
        throw std::logic_error("Os serviços do sistema hospedeiro não foram configurados.");
    return *g_services;
}

bool THostServices::hasInstance()
{
    return g_services != nullptr;
}

IHostServices *THostServices::setInstance(IHostServices *services)
{
    IHostServices *previous = g_services;
    g_services = services;
    return previous;
}

// Scopes nest only when they end in reverse order: each puts back exactly what was installed when
// it was built.
THostServices::Scope::Scope(IHostServices &services) : m_previous(setInstance(&services)) {}

THostServices::Scope::~Scope()
{
    setInstance(m_previous);
}
