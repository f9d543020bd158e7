#pragma once

#include "TClienteServidor.h"

#include <QString>
#include <functional>

// While it lives, a call that the server refuses because the operator's session is over (expired,
// revoked, ended by a password change elsewhere) asks him to sign in again: the sign-in dialog
// with his code, which he cannot change. Signed in, the new session is carried from then on and
// the call is made again; "Cancelar" leaves the refusal to the caller, which keeps everything as
// it was (an open editor keeps its edits). Connections that still carry the old token take the
// new one without asking again.
class TRenovaSessao final
{
public:
    // Told of every new session (the host services carry its token from then on).
    using TNovaSessao = std::function<void(const TSessaoHost &sessao)>;

    TRenovaSessao(const QString &operador, const QString &token, TNovaSessao novaSessao);
    ~TRenovaSessao();
    TRenovaSessao(const TRenovaSessao &) = delete;
    TRenovaSessao &operator=(const TRenovaSessao &) = delete;

    // The token to carry instead of the refused one; empty when the user gave up.
    QString Renova(const QString &metodo, const QString &tokenRecusado);

private:
    QString m_operador;
    QString m_token;
    TNovaSessao m_novaSessao;
    bool m_perguntando = false;
};
