/*
 * Tests that a call to an application server that never answers can be abandoned by the user. The
 * connection is registered with TCancelaEspera, and while TShowAvi shows the busy overlay, a
 * Cancelar button (btnCancelarEspera) appears only after TBusyOverlay::EsperaAteCancelarMs.
 * Clicking it makes the call throw ENetError and leaves the connection closed, and
 * MensagemFalhaServidor turns that error into a user message. The second test checks
 * MensagemFalhaServidor's text for each ENetError kind and that no internal method or server name
 * leaks into it.
 */
#include "HostServices.h"
#include "TBusyOverlay.h"
#include "TCancelaEspera.h"
#include "THostServices.h"
#include "TNetConnection.h"
#include "TQtHostServices.h"
#include "TShowAvi.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Names that must never reach a user message: called methods and the server name part used below.
const QStringList MetodosInternos = {QStringLiteral("GetSistemasMenu"), QStringLiteral("GetMenu"),
                                     QStringLiteral("SetMenu"),         QStringLiteral("GetQueryData"),
                                     QStringLiteral("getMenuGrupOper"), QStringLiteral("rdmDBGeral")};

bool nomeiaMetodo(const QString &mensagem)
{
    // True when any internal name occurs anywhere in the message, as a substring.
    return std::any_of(MetodosInternos.cbegin(), MetodosInternos.cend(),
                       [&](const QString &metodo) { return mensagem.contains(metodo); });
}

// A server that takes connections and never answers.
class TServidorParado final
{
public:
    TServidorParado()
    {
        // With no port given, listen takes any free local port, which porta reports.
        m_servidor.listen(QHostAddress::LocalHost);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, &m_servidor, [this] {
            // Accepted sockets are kept open and never read or written, so a call waits for an
            // answer that never comes instead of seeing the connection close.
            while (QTcpSocket *socket = m_servidor.nextPendingConnection())
                m_abertas.emplace_back(socket);
        });
    }
    int porta() const { return m_servidor.serverPort(); }

private:
    QTcpServer m_servidor;
    std::vector<std::unique_ptr<QTcpSocket>> m_abertas;
};

TEST(CancelaEspera, CancelarAppearsAfterAWhileAndAbandonsTheCallToAFrozenServer)
{
    TQtHostServices servicos;
    const THostServices::Scope escopo(servicos);
    TServidorParado parado;
    TNetConnection conexao;
    conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
    conexao.setHost(QStringLiteral("127.0.0.1"));
    conexao.setPort(parado.porta());
    // Registered before the call so the wait indicator's Cancelar button can act on this
    // connection.
    TCancelaEspera::Registra(&conexao);
    QWidget form;
    form.resize(400, 300);
    // The form must be shown, or the button's isVisible could never be true.
    form.show();

    bool visivelCedo = true;
    bool clicou = false;
    QElapsedTimer relogio;
    relogio.start();
    // These timers only fire because the blocked call keeps processing events; at half the delay
    // the button must still be absent or hidden.
    QTimer::singleShot(TBusyOverlay::EsperaAteCancelarMs / 2, &form, [&] {
        auto *cancelar = form.findChild<QPushButton *>(QStringLiteral("btnCancelarEspera"));
        visivelCedo = cancelar && cancelar->isVisible();
    });
    // 300 ms after the delay the button must be visible, and clicking it is what ends the call.
    QTimer::singleShot(TBusyOverlay::EsperaAteCancelarMs + 300, &form, [&] {
        auto *cancelar = form.findChild<QPushButton *>(QStringLiteral("btnCancelarEspera"));
        if (cancelar && cancelar->isVisible()) {
            cancelar->click();
            clicou = true;
        }
    });

    QString mensagem;
    try {
        const TShowAvi espera(&form, TShowAvi::AguardaServidor);
        conexao.setConnected(true);
        // The frozen server never answers, so only the cancel or the call's own timeout can end
        // this.
        conexao.call(QStringLiteral("GetMenu"), QJsonArray{QStringLiteral("9999")});
        // Reaching here means the call returned, which a silent server cannot cause.
        ADD_FAILURE() << "a frozen server answered";
    } catch (const ENetError &erro) {
        mensagem = MensagemFalhaServidor(erro, QStringLiteral("ao carregar o menu do sistema FIN"));
    }
    EXPECT_FALSE(visivelCedo);
    EXPECT_TRUE(clicou);
    // Well before the call's own timeout, which stays the last resort.
    EXPECT_LT(relogio.elapsed(), TNetConnection::DefaultCallTimeoutMs / 3);
    // The cancel leaves the connection closed.
    EXPECT_FALSE(conexao.connected());
    EXPECT_EQ(mensagem,
              QStringLiteral("A espera pelo servidor foi cancelada ao carregar o menu do sistema FIN."));
    // The TShowAvi guard went out of scope with the try block, taking the overlay and its button
    // with it.
    EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("btnCancelarEspera"))); // the indicator is gone
    // The connection serves the next call as usual.
    EXPECT_NO_THROW(conexao.setConnected(true));
    conexao.setConnected(false);
}

TEST(CancelaEspera, FailuresSayWhatFailedWithoutTheInternalMethod)
{
    // Reset first so state left by the previous test does not affect the messages below.
    TCancelaEspera::Reinicia();
    const QString acao = QStringLiteral("ao carregar o menu do sistema FIN");
    struct TCaso
    {
        ENetError erro;
        QString esperado;
    };
    // Each error's own text names the method, host and port; the expected message inserts the
    // action, keeps the address only for Timeout and Unreachable, and drops the method. For Rpc,
    // -32001 keeps the server's reason on a second line, while -32601, whose reason names the
    // method, drops it.
    const TCaso casos[] = {
        {ENetError(
             ENetError::Kind::Timeout,
             QStringLiteral("O servidor de aplicação em 127.0.0.1:8211 não respondeu a GetMenu em 30 s.")),
         QStringLiteral(
             "O servidor não respondeu ao carregar o menu do sistema FIN. Servidor: 127.0.0.1:8211.")},
        {ENetError(
             ENetError::Kind::Unreachable,
             QStringLiteral("Não foi possível conectar ao servidor de aplicação em 127.0.0.1:8211: Conexão "
                            "recusada")),
         QStringLiteral(
             "Não foi possível conectar ao servidor de aplicação ao carregar o menu do sistema FIN. "
             "Servidor: 127.0.0.1:8211.")},
        {ENetError(ENetError::Kind::BadAnswer,
                   QStringLiteral(
                       "Resposta inválida do servidor de aplicação em 127.0.0.1:8211 à chamada a GetMenu: "
                       "não é JSON.")),
         QStringLiteral("O servidor deu uma resposta inválida ao carregar o menu do sistema FIN.")},
        {ENetError(
             ENetError::Kind::Rpc,
             QStringLiteral("O servidor de aplicação recusou a chamada a GetMenu: Sessão expirada; entre "
                            "novamente. (código -32001)"),
             -32001),
         QStringLiteral(
             "O servidor recusou o pedido ao carregar o menu do sistema FIN.\nSessão expirada; entre "
             "novamente.")},
        {ENetError(
             ENetError::Kind::Rpc,
             QStringLiteral("O servidor de aplicação recusou a chamada a GetMenu: Method not found: GetMenu "
                            "(código -32601)"),
             -32601),
         QStringLiteral("O servidor recusou o pedido ao carregar o menu do sistema FIN.")},
        {ENetError(
             ENetError::Kind::NotConnected,
             QStringLiteral("A conexão com o servidor de aplicação em 127.0.0.1:8211 foi encerrada antes da "
                            "resposta a GetMenu.")),
         QStringLiteral("A conexão com o servidor foi encerrada ao carregar o menu do sistema FIN.")},
    };
    for (const TCaso &caso : casos) {
        const QString mensagem = MensagemFalhaServidor(caso.erro, acao);
        EXPECT_EQ(mensagem, caso.esperado);
        // Checked separately so any case added later also proves it hides the internal names.
        EXPECT_FALSE(nomeiaMetodo(mensagem)) << mensagem.toStdString();
    }
}

} // namespace
