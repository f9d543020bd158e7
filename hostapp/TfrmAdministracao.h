#pragma once

#include "TClienteServidor.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TfrmAuditoria;
class TfrmDivergencias;

// The host's administration screen: the operators and the groups that the server knows, the
// command that opens the menu configuration for the one chosen, the audit list of the
// configurations' stores and the drift of the configurations from their default menus.
class TfrmAdministracao final : public QWidget
{
    Q_OBJECT

public:
    // kind "O" or "G", code, name
    using TAbre = std::function<void(const QString &, const QString &, const QString &)>;

    TfrmAdministracao(TClienteServidor &cliente, TAbre abre, QWidget *parent = nullptr);

    // Fetches both lists again; a failure is shown in the screen itself.
    void Recarrega();
    // Opens the configuration for the selected operator or group.
    void ConfiguraSelecionado();
    bool Seleciona(const QString &tipo, const QString &codigo);
    TfrmDivergencias *Divergencias() const { return m_divergencias; }

private:
    QTreeWidget *CriaLista(const QString &name);
    QTreeWidget *ListaAtual() const;
    void AtualizaBotao();
    void Filtra(const QString &texto);

    TClienteServidor &m_cliente;
    TAbre m_abre;
    QTabWidget *m_abas = nullptr;
    QTreeWidget *m_operadores = nullptr;
    QTreeWidget *m_grupos = nullptr;
    QLineEdit *m_filtro = nullptr;
    QPushButton *m_configurar = nullptr;
    QLabel *m_aviso = nullptr;
    TfrmAuditoria *m_auditoria = nullptr;
    TfrmDivergencias *m_divergencias = nullptr;
};
