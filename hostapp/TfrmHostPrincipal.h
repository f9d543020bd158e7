#pragma once

#include "TClienteServidor.h"
#include "THostConfig.h"
#include "TMenuHost.h"
#include "TfrmPForm00000Bpl.h"

#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TCarregadorModulo;
class TfrmAdministracao;
class TNetConnection;

// The host's main window: the menu of the logged-in operator for the host's module, the host's
// administration entry and the work area over which module screens open.
class TfrmHostPrincipal final : public TfrmPForm00000Bpl
{
    Q_OBJECT

public:
    TfrmHostPrincipal(const THostConfig &config, TClienteServidor &cliente, TCarregadorModulo &carregador,
                      QWidget *parent = nullptr);
    ~TfrmHostPrincipal() override;

    // Asked when the server cannot be reached at start, with the reason: true to try again.
    using TTentarNovamente = std::function<bool(const QString &motivo)>;

    // The start: reaches the server through the connection (asking to try again while it cannot
    // be reached), loads the operator's menus and shows the window maximised on the screen's
    // available area. False when the user chose to leave; the window is not shown then.
    bool Inicia(TNetConnection &conexao, const TTentarNovamente &tentarNovamente = PerguntaTentarNovamente);
    // The message box of a server that cannot be reached: "Tentar novamente" or "Sair".
    static bool PerguntaTentarNovamente(const QString &motivo);

    // The administration screen (operators and groups), opened in the work area.
    TfrmAdministracao *AbreAdministracao();
    // "Alterar Senha": the signed-in operator changes his password.
    void AlteraSenha();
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
    bool BuscaNomeOperador();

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

// Prints the usage text and gives the exit code when the arguments (the program's name first)
// ask for help; nothing otherwise. Needs no display and no application object, so that
// "menucfg-host --help" works where no window can open.
std::optional<int> AjudaSemTela(int argc, char *argv[]);
