#pragma once

#include "TClienteServidor.h"
#include "THostConfig.h"
#include "TMenuHost.h"
#include "TfrmPForm00000Bpl.h"

#include <QPointer>

class QLabel;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TCarregadorModulo;
class TfrmAdministracao;

// The host's main window: the menu of the logged-in operator for the host's module, the host's
// administration entry and the work area over which module screens open.
class TfrmHostPrincipal final : public TfrmPForm00000Bpl
{
    Q_OBJECT

public:
    TfrmHostPrincipal(const THostConfig &config, TClienteServidor &cliente, TCarregadorModulo &carregador,
                      QWidget *parent = nullptr);
    ~TfrmHostPrincipal() override;

    // The administration screen (operators and groups), opened in the work area.
    TfrmAdministracao *AbreAdministracao();
    // Opens the menu configuration module for an operator ("O") or a group ("G").
    void AbreConfiguracaoMenu(const QString &tipo, const QString &codigo, const QString &nome);

    int VezesMenusCarregados() const { return m_cargas; }

public Q_SLOTS:
    void LoadMenus() override;

private:
    void MontaMenus(const std::vector<TItemMenuHost> &itens);
    void AdicionaItens(QMenu *menu, const std::vector<TItemMenuHost> &itens);
    QAction *CriaAcao(const TItemMenuHost &item, QObject *parent);
    void ExecutaItem(const TItemMenuHost &item);
    void AbreTela(const QString &bpl, const QString &caption);
    void MostraErro(const QString &texto);
    void AtualizaStatus();

    THostConfig m_config;
    TClienteServidor &m_cliente;
    TCarregadorModulo &m_carregador;
    QString m_nomeOperador;
    QToolBar *m_barra = nullptr;
    QLabel *m_status = nullptr;
    QPointer<QMdiSubWindow> m_administracao;
    std::vector<QAction *> m_botoes;
    int m_cargas = 0;
};
