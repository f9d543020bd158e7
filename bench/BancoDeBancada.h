#pragma once

#include <QString>

// The server's benchmarks' database: a default menu of 2,000 items for the system FIN and the
// configuration of the operator 000000000001 of the same size, with images, shortcuts, own
// captions and disabled items, written into the database of the URL.
void CarregaBancoDeBancada(const QString &url);
