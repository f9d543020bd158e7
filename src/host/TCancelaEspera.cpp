/*
 * Keeps one process-wide record of connections whose waits can be abandoned, plus a flag saying
 * whether the current wait was abandoned, and builds the user's text for a failed server call.
 * Registra adds connections, Abandona sets the flag and closes every registered connection that is
 * still connected, and Reinicia clears the flag; TQtHostServices::ActiveShowAvi calls it when the
 * first indicator of a wait appears. MensagemFalhaServidor reads the flag, so a closed connection
 * after an abandon reads as a cancelled wait. The technical text goes to the log, and the user
 * gets a translated sentence with the action, the server's address or the server's own refusal
 * reason.
 */
#include "TCancelaEspera.h"

#include "HostServices.h"
#include "TNetConnection.h"

#include <QList>
#include <QPointer>
#include <QRegularExpression>

namespace {

// QPointer entries turn null when their connection is destroyed instead of dangling; abandonou
// stays true until Reinicia.
struct TEstado
{
    QList<QPointer<TNetConnection>> conexoes;
    bool abandonou = false;
};

// A function-local static, built on first call, so there is one record per process whoever calls
// first.
TEstado &estado()
{
    static TEstado valor;
    return valor;
}

// The server's own reason for a refusal, when it says one that names nothing internal.
QString motivoRecusa(const QString &tecnica)
{
    // Takes what follows "recusou a chamada a <name>: " up to a final " (código N)"; e.g. "...
    // recusou a chamada a SetMenu: Menu bloqueado (código 7)" gives "Menu bloqueado". Without a
    // match the capture is empty.
    static const QRegularExpression recusa(
        QStringLiteral("recusou a chamada a \\S+: (.*) \\(código -?\\d+\\)$"));
    const QString motivo = recusa.match(tecnica).captured(1).trimmed();
    static const QRegularExpression interno(
        QStringLiteral("GetSistemasMenu|GetMenu|SetMenu|GetQueryData|getMenuGrupOper|Bib\\.rdmDBGeral|"
                       "GetRevisoesMenu|GetRevisaoMenu|GetAuditoriaMenu|RenovaEdicaoMenu|LiberaEdicaoMenu|"
                       "JSON|RPC|params|method"),
        QRegularExpression::CaseInsensitiveOption);
    // Any internal name found anywhere in the reason, in any letter case, hides the whole reason;
    // e.g. "params inválidos" gives an empty string.
    return interno.match(motivo).hasMatch() ? QString() : motivo;
}

// The server's address as the technical text names it ("em 127.0.0.1:8211"): it helps the user
// to tell which server did not answer.
QString enderecoServidor(const QString &tecnica)
{
    static const QRegularExpression endereco(QStringLiteral(" em (\\S+:\\d+)"));
    return endereco.match(tecnica).captured(1);
}

} // namespace

void TCancelaEspera::Registra(TNetConnection *conexao)
{
    QList<QPointer<TNetConnection>> &conexoes = estado().conexoes;
    // Each call first drops the entries of destroyed connections, so the list does not keep
    // growing; a null argument only does this clean-up.
    conexoes.removeAll(nullptr);
    if (conexao && !conexoes.contains(conexao))
        conexoes.append(conexao);
}

void TCancelaEspera::Abandona()
{
    // Set before any close, so code run while a connection closes already sees Abandonou() true.
    estado().abandonou = true;
    // A copy: closing a connection may run code that registers another one.
    const QList<QPointer<TNetConnection>> conexoes = estado().conexoes;
    for (const QPointer<TNetConnection> &conexao : conexoes) {
        // Connections stay registered after being closed, so a later wait on them can be abandoned
        // again.
        if (conexao && conexao->connected())
            conexao->setConnected(false);
    }
}

bool TCancelaEspera::Abandonou()
{
    return estado().abandonou;
}

void TCancelaEspera::Reinicia()
{
    estado().abandonou = false;
}

QString MensagemFalhaServidor(const ENetError &erro, const QString &acao)
{
    qWarning("%s", qPrintable(erro.message()));
    const QString texto = [&erro] {
        switch (erro.kind()) {
        // The same NotConnected error reads as a cancelled wait or as a dropped connection,
        // depending on the flag.
        case ENetError::Kind::NotConnected:
            if (TCancelaEspera::Abandonou())
                return TradTexto(QStringLiteral("A espera pelo servidor foi cancelada %1."));
            return TradTexto(QStringLiteral("A conexão com o servidor foi encerrada %1."));
        case ENetError::Kind::Timeout:
            return TradTexto(QStringLiteral("O servidor não respondeu %1."));
        case ENetError::Kind::NotConfigured:
        case ENetError::Kind::Unreachable:
            return TradTexto(QStringLiteral("Não foi possível conectar ao servidor de aplicação %1."));
        case ENetError::Kind::Busy:
            return TradTexto(QStringLiteral("Outra operação ainda aguarda o servidor %1."));
        case ENetError::Kind::Rpc:
            return TradTexto(QStringLiteral("O servidor recusou o pedido %1."));
        // Http, BadAnswer and any kind not listed fall through to the invalid-answer text.
        case ENetError::Kind::Http:
        case ENetError::Kind::BadAnswer:
            break;
        }
        return TradTexto(QStringLiteral("O servidor deu uma resposta inválida %1."));
    }();
    // Translated before the %1 is filled, so translations keep the placeholder; e.g. Timeout with
    // "ao carregar o menu do sistema FIN" gives "O servidor não respondeu ao carregar o menu do
    // sistema FIN.".
    QString mensagem = texto.arg(acao);
    // The address is added only for Unreachable and Timeout, and only when the technical text
    // names one.
    const bool conexao =
        erro.kind() == ENetError::Kind::Unreachable || erro.kind() == ENetError::Kind::Timeout;
    const QString endereco = enderecoServidor(erro.message());
    if (conexao && !endereco.isEmpty())
        mensagem += u' ' + TradTexto(QStringLiteral("Servidor: %1.")).arg(endereco);
    // A refusal reason that survives the filter goes on its own line after the sentence.
    if (erro.kind() == ENetError::Kind::Rpc) {
        const QString motivo = motivoRecusa(erro.message());
        if (!motivo.isEmpty())
            mensagem += u'\n' + TradTexto(motivo); // the server's reasons are Portuguese
    }
    return mensagem;
}
