#pragma once

#include "ArquivoConfiguracoes.h"
#include "TRemoteValue.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TNetConnection;

// The remote calls of the command line, each in its own call sequence; a failure is an EFalhaCli
// (TSessaoCli.h) with its exit code.
namespace ServidorCli {

// The answer of one call made inside its own sequence: a data packet, or EFalhaCli (an error text
// of the server exits with SaidaServidor). acao says what was being done ("ao ler ...").
QJsonObject Pacote(TNetConnection &conexao, const QString &acao,
                   const std::function<TRemoteValue()> &chamada);

// The codes of the systems that have a default menu.
QStringList Sistemas(TNetConnection &conexao);
// The codes of every operator and group.
QStringList Operadores(TNetConnection &conexao);
QStringList Grupos(TNetConnection &conexao);

// A stored configuration (or one revision of it) with the revision it was read at; its menu is
// empty when none is stored.
TConfiguracaoArquivo Configuracao(TNetConnection &conexao, const QString &tipo, const QString &codigo,
                                  const QString &sistema, std::optional<qint64> revisao = std::nullopt);
// The default menu of a system.
TConfiguracaoArquivo MenuPadrao(TNetConnection &conexao, const QString &sistema);

// Stores a configuration as a new revision, refused when the stored one is no longer revisaoLida
// (someone stored it meanwhile): the server's answer as it came.
TRemoteValue Grava(TNetConnection &conexao, const TConfiguracaoArquivo &configuracao,
                   std::optional<qint64> revisaoLida);

} // namespace ServidorCli
