#pragma once

// The exit codes of menucfg, which scripts may rely on (listed in --help and the README).
enum CodigoSaida : int
{
    SaidaOk = 0,
    SaidaDiferencas = 1,        // diff: the two differ; drift: some configuration drifted
    SaidaUso = 2,               // a wrong command line
    SaidaEntrada = 3,           // no password, or the server refused the sign-in
    SaidaConexao = 4,           // the server could not be reached or answered nonsense
    SaidaServidor = 5,          // the server refused the call (no permission, unknown system ...)
    SaidaArquivo = 6,           // a file that cannot be read, written or used (nothing was stored)
    SaidaImportacaoParcial = 7, // an import failed midway; what it had stored was put back
};
