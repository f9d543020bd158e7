#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <termios.h>

// The terminal's echo off while it lives, restored on every path: for reading a password.
class TEcoDesligado
{
public:
    TEcoDesligado();
    ~TEcoDesligado();
    TEcoDesligado(const TEcoDesligado &) = delete;
    TEcoDesligado &operator=(const TEcoDesligado &) = delete;

private:
    termios m_antes{};
    bool m_ativo = false;
};

// Reads a line (without its end, "\r\n" or "\n") into linha, reserved beforehand so that no
// reallocation leaves a copy of a secret behind; the caller wipes it. Stops and answers false
// at a line longer than maximo characters.
bool LePrimeiraLinha(std::FILE *de, std::string &linha, std::size_t maximo);
