#pragma once

// A loopback relay in front of the test server that notes the remote method of every request
// passing through it, so that a test sees which calls an operation made and in which order.
// It runs on the test's own thread: the editor's calls wait in a local event loop, which keeps
// serving the relay.

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <stdexcept>

class TProxyContador final : public QObject
{
public:
    explicit TProxyContador(int portaServidor) : m_portaServidor(portaServidor)
    {
        if (!m_escuta.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("o relé de teste não conseguiu escutar");
        connect(&m_escuta, &QTcpServer::newConnection, this, &TProxyContador::aceita);
    }

    int porta() const { return int(m_escuta.serverPort()); }
    const QStringList &metodos() const { return m_metodos; }
    void limpa() { m_metodos.clear(); }

private:
    struct TLigacao
    {
        QPointer<QTcpSocket> cliente;
        QPointer<QTcpSocket> servidor;
        QByteArray lido;
    };

    void aceita()
    {
        while (QTcpSocket *cliente = m_escuta.nextPendingConnection()) {
            auto *servidor = new QTcpSocket(cliente);
            auto *ligacao = new TLigacao{cliente, servidor, {}};
            connect(cliente, &QObject::destroyed, this, [ligacao] { delete ligacao; });
            connect(cliente, &QTcpSocket::readyRead, this, [this, ligacao] {
                const QByteArray dados = ligacao->cliente->readAll();
                nota(*ligacao, dados);
                if (ligacao->servidor)
                    ligacao->servidor->write(dados);
            });
            connect(servidor, &QTcpSocket::readyRead, this, [ligacao] {
                if (ligacao->cliente)
                    ligacao->cliente->write(ligacao->servidor->readAll());
            });
            connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
            connect(servidor, &QTcpSocket::disconnected, cliente,
                    [cliente] { cliente->disconnectFromHost(); });
            servidor->connectToHost(QHostAddress::LocalHost, quint16(m_portaServidor));
            // The client may speak before the relay reaches the server: hold its bytes until then.
            servidor->waitForConnected(5000);
        }
    }

    void nota(TLigacao &ligacao, const QByteArray &dados)
    {
        static const QRegularExpression metodo(QStringLiteral("\"method\"\\s*:\\s*\"([A-Za-z]+)\""));
        ligacao.lido += dados;
        const QString texto = QString::fromLatin1(ligacao.lido);
        qsizetype fim = -1;
        auto achados = metodo.globalMatch(texto);
        while (achados.hasNext()) {
            const QRegularExpressionMatch achado = achados.next();
            m_metodos << achado.captured(1);
            fim = achado.capturedEnd();
        }
        // Only a tail that may hold the start of the next name is kept.
        ligacao.lido = fim >= 0 ? ligacao.lido.mid(fim) : ligacao.lido.right(64);
    }

    QTcpServer m_escuta;
    int m_portaServidor;
    QStringList m_metodos;
};
