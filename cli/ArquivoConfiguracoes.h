#pragma once

#include "TMenuPlano.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One stored configuration as the command line carries it: whose, of which system, at which
// revision, and its items.
struct TConfiguracaoArquivo
{
    QString tipo; // "O" operator, "G" group
    QString codigo;
    QString sistema;
    std::optional<qint64> revisao; // the server's revision it was read at; none when unknown
    TMenuPlano menu;

    // "O:000000000003:FIN", as messages and diffs name it.
    QString Nome() const;
};

// The file of the export and the import: readable JSON with the items as a nested tree (each
// with its caption, screen, kind, state, shortcut, group, toolbar button and image as base64), the
// toolbar's separators and the revision of each configuration.
namespace ArquivoConfiguracoes {

inline constexpr int Versao = 1;
// Nesting deeper than this is refused: an item code holds 20 characters, one level each at least.
inline constexpr int NivelMaximo = 20;
inline constexpr int ImagemMaxima = 256 * 1024; // bytes of one bitmap

QByteArray Escreve(const std::vector<TConfiguracaoArquivo> &configuracoes);

// Reads and checks a whole file: every fault found, each naming its place, in *erros (nothing is
// returned then). The checks that need the server (systems, operators, groups) are the caller's.
std::optional<std::vector<TConfiguracaoArquivo>> Le(const QByteArray &conteudo, QStringList *erros);

// One configuration as JSON and back (the items and the toolbar's separators).
QJsonObject ParaJson(const TConfiguracaoArquivo &configuracao);

} // namespace ArquivoConfiguracoes
