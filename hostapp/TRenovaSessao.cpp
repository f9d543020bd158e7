#include "TRenovaSessao.h"

#include "HostServices.h"
#include "TNetConnection.h"
#include "TfrmLogin.h"

#include <QApplication>

TRenovaSessao::TRenovaSessao(const QString &operador, const QString &token, TNovaSessao novaSessao)
    : m_operador(operador), m_token(token), m_novaSessao(std::move(novaSessao))
{
    TNetConnection::setSessionRenewal(
        [this](const QString &metodo, const QString &recusado) { return Renova(metodo, recusado); });
}

TRenovaSessao::~TRenovaSessao()
{
    TNetConnection::setSessionRenewal({});
}

QString TRenovaSessao::Renova(const QString &metodo, const QString &tokenRecusado)
{
    // Another call already brought the new session.
    if (tokenRecusado != m_token)
        return m_token;
    // Signing out of a session that is over asks nothing; nor does a call made while the dialog
    // is open.
    if (metodo == QLatin1String("FechaSessao") || m_perguntando)
        return QString();
    m_perguntando = true;
    const struct Fim
    {
        bool &perguntando;
        ~Fim() { perguntando = false; }
    } fim{m_perguntando};

    // A connection of its own: the refused one is in the middle of its caller's sequence.
    TNetConnection conexao;
    conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
    QObject::connect(&conexao, &TNetConnection::beforeConnect, &conexao, [&conexao] {
        conexao.setHost(WebURL());
        conexao.setPort(WebPort());
    });
    TClienteServidor cliente(conexao);
    TSessaoHost sessao;
    TfrmLogin login(
        [&cliente, &sessao](const QString &codigo, const QString &senha) {
            return cliente.Entra(codigo, senha, sessao);
        },
        m_operador, QApplication::activeWindow());
    login.ModoRenovacao();
    if (login.exec() != QDialog::Accepted || sessao.token.isEmpty())
        return QString();
    m_token = sessao.token;
    if (m_novaSessao)
        m_novaSessao(sessao);
    return m_token;
}
