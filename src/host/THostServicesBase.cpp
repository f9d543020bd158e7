/*
 * Answers the IHostServices queries from settings that the host's start-up code stores, and
 * delegates language and translation to the TTradutor member. Each validating setter returns false
 * and keeps the old value when it refuses.
 */
#include "THostServicesBase.h"

THostServicesBase::THostServicesBase() = default;
THostServicesBase::~THostServicesBase() = default;

QString THostServicesBase::RetornaIdioma() const
{
    return m_tradutor.idioma();
}

QString THostServicesBase::GetTradArq() const
{
    return m_tradutor.arquivo();
}

void THostServicesBase::Trad(QWidget *form)
{
    m_tradutor.traduz(form);
}

int THostServicesBase::ModuloAtiv() const
{
    return m_moduloAtiv;
}

QString THostServicesBase::WebURL() const
{
    return m_webUrl;
}

int THostServicesBase::WebPort() const
{
    return m_webPort;
}

QString THostServicesBase::WebToken() const
{
    return m_webToken;
}

QWidget *THostServicesBase::HostMainForm() const
{
    // Null once the form has been destroyed, because the QPointer clears itself.
    return m_mainForm.data();
}

bool THostServicesBase::setIdioma(const QString &idioma)
{
    return m_tradutor.setIdioma(idioma);
}

bool THostServicesBase::setModuloAtiv(int modulo)
{
    // Same bound as the module table in TModulo, so any accepted number has a sigla and a name.
    if (modulo < 0 || modulo >= QtdModulos)
        return false;
    m_moduloAtiv = modulo;
    return true;
}

bool THostServicesBase::setEndereco(const QString &host, int port)
{
    // The trimmed host is both checked and stored; e.g. " srv " is stored as "srv", while "  " or
    // port 0 is refused.
    if (host.trimmed().isEmpty() || port < 1 || port > 65535)
        return false;
    m_webUrl = host.trimmed();
    m_webPort = port;
    return true;
}

void THostServicesBase::setWebToken(const QString &token)
{
    m_webToken = token;
}

void THostServicesBase::setHostMainForm(QWidget *form)
{
    m_mainForm = form;
}
