#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How the host is started: the server it talks to, the user's language, the host's own module
// and the operator preselected in the sign-in (then the one signed in). Defaults suit the demo; a
// config file (INI, group [host]) and then the command line override them. A password never
// comes from either: only from the environment (MENUCFG_SENHA) or a file (--password-file).
struct THostConfig
{
    QString servidor = QStringLiteral("127.0.0.1");
    int porta = 8211;
    QString token;
    QString idioma = QStringLiteral("POR");
    QString modulo = QStringLiteral("GER");
    QString operador;
    QString arquivoSenha;  // a file whose first line is the password, for an unattended start
    QString pastaCapturas; // screenshots of the host and of the editor, then quit
    // Set from the session: the server lets the operator configure menus (the host then shows
    // "Administração").
    bool podeConfigurar = true;

    int numeroModulo() const; // -1 when the acronym names no module
};

struct THostConfigResultado
{
    std::optional<THostConfig> config;
    QString erro;       // why the arguments were refused
    bool ajuda = false; // the usage text was asked for; erro holds it
};

// Reads the arguments as the application gives them, the program's name first. Everything the user
// gave is checked; a bad value is refused with a Portuguese message naming it.
THostConfigResultado LeHostConfig(const QStringList &arguments);
