#pragma once

#include "IHostServices.h"
#include "TModulo.h"
#include "TTradutor.h"

#include <QPointer>
#include <QWidget>

// What the Qt and the scripted services have in common: the language, the host's own module,
// the server's end-point and the host's main form, all set by whoever starts the host.
class MENUCFG_HOST_EXPORT THostServicesBase : public IHostServices
{
public:
    static constexpr int PortaPadrao = 8211;

    THostServicesBase();
    ~THostServicesBase() override;

    QString RetornaIdioma() const override;
    QString GetTradArq() const override;
    void Trad(QWidget *form) override;
    int ModuloAtiv() const override;
    QString WebURL() const override;
    int WebPort() const override;
    QString WebToken() const override;
    QWidget *HostMainForm() const override;

    // Refused (false, nothing changed) for a language that has no translation.
    bool setIdioma(const QString &idioma);
    // Refused for a number outside the enumeration.
    bool setModuloAtiv(int modulo);
    // Refused for an empty host or a port outside 1..65535.
    bool setEndereco(const QString &host, int port);
    void setWebToken(const QString &token);
    void setHostMainForm(QWidget *form);

    TTradutor &tradutor() { return m_tradutor; }

private:
    TTradutor m_tradutor;
    int m_moduloAtiv = modGER;
    QString m_webUrl = QStringLiteral("127.0.0.1");
    int m_webPort = PortaPadrao;
    QString m_webToken;
    QPointer<QWidget> m_mainForm;
};
