#include "PasswordInput.h"

#include "ArgumentLimits.h"

#include <cstdio>
#include <sodium.h>
#include <string>
#include <termios.h>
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
    line.text.reserve(1024); // no reallocation leaves a copy behind
    for (int c = std::fgetc(from); c != EOF && c != '\n'; c = std::fgetc(from)) {
        if (line.text.size() >= 1024)
            return false;
        line.text.push_back(char(c));
    }
    if (!line.text.empty() && line.text.back() == '\r')
        line.text.pop_back();
    return true;
}

// Echo off for the terminal while it lives; restored on every path.
class HiddenInput
{
public:
    HiddenInput()
    {
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~HiddenInput()
    {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    HiddenInput(const HiddenInput &) = delete;
    HiddenInput &operator=(const HiddenInput &) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

bool prompt(const char *question, SecretLine &line)
{
    std::fputs(question, stderr);
    std::fflush(stderr);
    const HiddenInput hidden;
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
