#pragma once

#include "MenucfgHostExport.h"

#include <QString>

class ENetError;
class TNetConnection;

// What the busy indicator's "Cancelar" abandons: the calls that the registered connections are
// waiting for. Abandoning closes those connections, so that the waiting call ends at once with a
// connection error and its caller goes back to the state it had before the call.
class MENUCFG_HOST_EXPORT TCancelaEspera final
{
public:
    // Kept until the connection is destroyed.
    static void Registra(TNetConnection *conexao);
    static void Abandona();
    // Whether the user abandoned a wait since the last Reinicia (a new wait begins).
    static bool Abandonou();
    static void Reinicia();
};

// What the user is told when a call to the server failed: what failed, in his words, with the
// action in which it failed ("ao carregar o menu do sistema FIN"), and never the internal method
// or protocol detail, which goes to the log.
MENUCFG_HOST_EXPORT QString MensagemFalhaServidor(const ENetError &erro, const QString &acao);
