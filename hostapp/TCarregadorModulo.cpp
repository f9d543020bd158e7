/*
 * Loads a module library from the loader's folder, calls its IniProc entry with all parameters
 * wrapped in one QVariant, and then decides whether the library stays in memory. A NotificaUnload
 * that arrives while IniProc runs sets the flag this method reads once IniProc returns.
 */
#include "TCarregadorModulo.h"

#include "ModuloEntrada.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

TCarregadorModulo::TCarregadorModulo(QString pasta) : m_pasta(std::move(pasta)) {}

QString TCarregadorModulo::Executa(const QString &biblioteca, const QVariantList &parametros)
{
    QLibrary modulo(QDir(m_pasta).filePath(biblioteca));
    if (!modulo.load())
        return QStringLiteral("Não foi possível carregar o módulo %1: %2")
            .arg(biblioteca, modulo.errorString());
    m_carregada = true;

    const auto iniProc = reinterpret_cast<TIniProc>(modulo.resolve(NomeIniProc));
    if (!iniProc) {
        modulo.unload();
        m_carregada = false;
        return QStringLiteral("O módulo %1 não tem a entrada %2.")
            .arg(biblioteca, QLatin1String(NomeIniProc));
    }

    // Cleared before the call so that a notice left from an earlier run cannot unload this
    // library; only a notice given during this IniProc counts.
    m_unloadPedido = false;
    const QVariant params(parametros);
    QString erro;
    const bool aberto = iniProc(&params, &erro);
    // A module whose screen never opened has nothing left in memory either.
    if (m_unloadPedido || !aberto) {
        modulo.unload();
        m_carregada = false;
    }
    if (!aberto)
        return erro.isEmpty() ? QStringLiteral("O módulo %1 recusou os parâmetros.").arg(biblioteca) : erro;
    return QString();
}
