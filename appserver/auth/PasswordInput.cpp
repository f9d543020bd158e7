/*
 * Reads a new password into SecretLine buffers that are wiped when they go out of scope. On a
 * terminal it prompts twice on standard error and requires both answers to agree; otherwise it
 * takes the first line of standard input. The text is then checked for length in decoded
 * characters and for emptiness, and its raw bytes are returned.
 */
#include "PasswordInput.h"

#include "ArgumentLimits.h"
#include "TEcoDesligado.h"

#include <cstdio>
#include <sodium.h>
#include <string>
#include <unistd.h>

namespace menucfg::server {

namespace {

// A string whose bytes are wiped when it goes.
struct SecretLine
{
    std::string text;
    ~SecretLine() { sodium_memzero(text.data(), text.size()); }
};

bool readLine(std::FILE *from, SecretLine &line)
{
    return LePrimeiraLinha(from, line.text, 1024);
}

bool prompt(const char *question, SecretLine &line)
{
    std::fputs(question, stderr);
    std::fflush(stderr);
    // The TEcoDesligado lives until prompt returns, so it spans the read; the newline written
    // after the read ends the prompt's line on standard error.
    const TEcoDesligado hidden;
    const bool ok = readLine(stdin, line);
    std::fputc('\n', stderr);
    return ok;
}

} // namespace

std::optional<QByteArray> readNewPassword(QString *error)
{
    SecretLine first;
    bool ok = false;
    if (isatty(STDIN_FILENO)) {
        SecretLine again;
        ok = prompt("Nova senha: ", first) && prompt("Repita a senha: ", again);
        if (ok && first.text != again.text) {
            *error = QStringLiteral("as senhas digitadas não conferem");
            return std::nullopt;
        }
    } else {
        ok = readLine(stdin, first);
    }
    const QString password = QString::fromUtf8(first.text.data(), qsizetype(first.text.size()));
    // The limit counts the UTF-16 units of the decoded text, not the bytes read.
    if (!ok || password.size() > MaxPasswordCharacters) {
        *error = QStringLiteral("senha longa demais (no máximo %1 caracteres)").arg(MaxPasswordCharacters);
        return std::nullopt;
    }
    if (password.isEmpty()) {
        *error = QStringLiteral("senha vazia (digite-a no terminal ou dê-a na entrada padrão, nunca na linha "
                                "de comando)");
        return std::nullopt;
    }
    return QByteArray(first.text.data(), qsizetype(first.text.size()));
}

} // namespace menucfg::server
