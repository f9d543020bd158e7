/*
 * Turns terminal echo off for as long as an object lives, and reads one bounded line from a
 * stream, for entering a secret.
 */
#include "TEcoDesligado.h"

#include <unistd.h>

TEcoDesligado::TEcoDesligado()
{
    // When stdin is not a terminal, nothing is changed and the destructor restores nothing.
    if (tcgetattr(STDIN_FILENO, &m_antes) != 0)
        return;
    termios quieta = m_antes;
    quieta.c_lflag &= ~tcflag_t(ECHO);
    // TCSAFLUSH also discards input that was typed but not yet read.
    m_ativo = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quieta) == 0;
}

TEcoDesligado::~TEcoDesligado()
{
    if (m_ativo)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_antes);
}

bool LePrimeiraLinha(std::FILE *de, std::string &linha, std::size_t maximo)
{
    linha.reserve(maximo);
    for (int c = std::fgetc(de); c != EOF && c != '\n'; c = std::fgetc(de)) {
        // Stops before storing a character past maximo, so linha never grows beyond its reserve;
        // the rest of the long line stays in the stream.
        if (linha.size() >= maximo)
            return false;
        linha.push_back(char(c));
    }
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    return true;
}
