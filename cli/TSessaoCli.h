#pragma once

#include "TNetConnection.h"

#include <QString>
#include <memory>

class QCommandLineParser;

// A failure that ends the command with its exit code and message.
struct EFalhaCli
{
    int codigo;
    QString mensagem;
};

// The connection to the server, signed in as a configurator for the command's life and signed out
// at its end. The password comes from a file (--password-file), the first line of standard input
// (--password-stdin), the environment variable MENUCFG_SENHA or the terminal without echo; never
// from the command line. Server to server, the server's shared token (--token-file or MENUCFG_TOKEN)
// stands for the sign-in. Neither token is ever written anywhere.
class TSessaoCli final
{
public:
    // The options every command takes: --server, --port, --user, --password-file, --password-stdin,
    // --token-file.
    static void AcrescentaOpcoes(QCommandLineParser &parser);

    // Signs in with what the options give; EFalhaCli when that fails.
    explicit TSessaoCli(const QCommandLineParser &parser);
    ~TSessaoCli();
    TSessaoCli(const TSessaoCli &) = delete;
    TSessaoCli &operator=(const TSessaoCli &) = delete;

    TNetConnection &Conexao() { return m_conexao; }
    QString Servidor() const { return m_conexao.endPoint(); }

private:
    TNetConnection m_conexao;
    bool m_sessaoAberta = false; // signed in (not on the shared token): signed out at the end
};

// A failure of a call made through the session as EFalhaCli: an error text of the server exits with
// SaidaServidor, any other failure with SaidaConexao. acao says what was being done ("ao ler ...").
[[noreturn]] void FalhaDaChamada(const ENetError &erro, const QString &acao);
