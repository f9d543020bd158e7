#pragma once

#include <QString>
#include <QVariantList>

// Loads a module library on demand from a folder, enters it through IniProc and unloads it once
// the module has said that its screen is gone (SetUnloadBPL) and IniProc has returned.
class TCarregadorModulo final
{
public:
    explicit TCarregadorModulo(QString pasta);

    // Runs the module's IniProc with the parameter array; returns an empty text on success and
    // the reason otherwise (library missing, no IniProc, parameters refused by the module).
    QString Executa(const QString &biblioteca, const QVariantList &parametros);

    // The host services' unload notice.
    void NotificaUnload() { m_unloadPedido = true; }

    // Whether the last run left the library in memory (the module did not ask to be unloaded).
    bool Carregada() const { return m_carregada; }

private:
    QString m_pasta;
    bool m_unloadPedido = false;
    bool m_carregada = false;
};
