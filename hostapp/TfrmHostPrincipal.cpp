/*
 * The host's main window, which connects at start, builds the menu bar and toolbar from the
 * operator's menu configuration, and runs the entries the user picks. Inicia retries the opening
 * call sequence until it succeeds or the user gives up. LoadMenus then fetches the configuration,
 * and MontaMenus rebuilds the menu bar, the Administração menu and the toolbar from the resulting
 * TItemMenuHost tree. Each action runs ExecutaItem on its own copy of its item: entries with a
 * screen name open an MDI window, and the configuration screen opens the single administration
 * window, whose editor is loaded through TCarregadorModulo.
 */
#include "TfrmHostPrincipal.h"

#include "ENetError.h"
#include "HostServices.h"
#include "IconeAplicacao.h"
#include "ShortCut.h"
#include "TCancelaEspera.h"
#include "TCarregadorModulo.h"
#include "TClientDataSet.h"
#include "TModulo.h"
#include "TNetConnection.h"
#include "TSequenciaChamadas.h"
#include "TShowAvi.h"
#include "TfrmAdministracao.h"
#include "TfrmAlteraSenha.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The library name handed to TCarregadorModulo to open the menu configuration editor.
constexpr const char *BibliotecaConfigMenu = "ger50000";
// A menu entry whose screen name matches this, ignoring case, opens the administration window
// instead of a placeholder screen.
constexpr const char *TelaConfigMenu = "GER50000";

// Turns a menu item's BMP bytes into an icon; empty or undecodable bytes give a null icon, so the
// entry shows text only.
QIcon iconeDoBitmap(const QByteArray &bitmap)
{
    QPixmap pixmap;
    if (bitmap.isEmpty() || !pixmap.loadFromData(bitmap, "BMP"))
        return QIcon();
    // The transparent colour of a menu bitmap is the colour of its bottom-left pixel.
    const QColor transparente = pixmap.toImage().pixelColor(0, pixmap.height() - 1);
    // MaskInColor makes every pixel of that colour transparent, not only the corner one.
    pixmap.setMask(pixmap.createMaskFromColor(transparente, Qt::MaskInColor));
    return QIcon(pixmap);
}

// Collects, depth-first in menu order, the leaf entries that have a toolbar position; separators
// and entries with children never become buttons, though their children are still searched. The
// pointers point into itens, so they are valid only while itens lives.
void coletaBotoes(const std::vector<TItemMenuHost> &itens, std::vector<const TItemMenuHost *> &botoes)
{
    for (const TItemMenuHost &item : itens) {
        if (item.botao && !item.separador() && item.filhos.empty())
            botoes.push_back(&item);
        coletaBotoes(item.filhos, botoes);
    }
}

} // namespace

TfrmHostPrincipal::TfrmHostPrincipal(const THostConfig &config, TClienteServidor &cliente,
                                     TCarregadorModulo &carregador, QWidget *parent)
    : TfrmPForm00000Bpl(parent), m_config(config), m_cliente(cliente), m_carregador(carregador)
{
    // The window title is the translated module name followed by its acronym.
    const int modulo = m_config.numeroModulo();
    setWindowTitle(TradTexto(NomeModulo(modulo)) % QStringLiteral(" - ") % SiglaModulo(modulo));
    setWindowIcon(IconeAplicacao());
    mdiArea()->setBackground(QColor(0xdf, 0xe5, 0xec));
    mdiArea()->setActivationOrder(QMdiArea::ActivationHistoryOrder);

    m_barra = addToolBar(TradTexto(QStringLiteral("Barra de Ferramentas")));
    m_barra->setObjectName(QStringLiteral("tobPrincipal"));
    m_barra->setMovable(false);
    m_barra->setIconSize(QSize(16, 16));
    m_barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatusHost"));
    statusBar()->addPermanentWidget(m_status);

    // Runs before the operator's name is known, so the status bar first shows the operator code
    // alone.
    AtualizaStatus();
}

TfrmHostPrincipal::~TfrmHostPrincipal() = default;

// Registers the connection with TCancelaEspera, then keeps building TSequenciaChamadas until it is
// built without an ENetError; each failure asks tentarNovamente with the reason. An empty callback
// or a false answer returns false before the window is ever shown.
bool TfrmHostPrincipal::Inicia(TNetConnection &conexao, const TTentarNovamente &tentarNovamente)
{
    QApplication::setWindowIcon(IconeAplicacao());
    TCancelaEspera::Registra(&conexao);
    for (;;) {
        try {
            // Only the construction matters here: the object is dropped right away and the loop
            // ends.
            const TSequenciaChamadas sequencia(conexao);
            break;
        } catch (const ENetError &erro) {
            const QString motivo = MensagemFalhaServidor(erro, TradTexto(QStringLiteral("ao iniciar")));
            if (!tentarNovamente || !tentarNovamente(motivo))
                return false;
        }
    }
    // The menus load while the window is still hidden, so this first load shows no wait animation.
    LoadMenus();
    // Maximised within what the screen leaves free (task bars, panels), so that the status bar
    // and the editor that covers the work area are whole on a small screen.
    if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    showMaximized();
    return true;
}

// A modal question after a failed start: it returns true only when Tentar novamente is clicked,
// and Escape counts as Sair.
bool TfrmHostPrincipal::PerguntaTentarNovamente(const QString &motivo)
{
    QMessageBox caixa(QMessageBox::Critical, TradTexto(QStringLiteral("Servidor indisponível")), motivo);
    caixa.setObjectName(QStringLiteral("msgServidorIndisponivel"));
    caixa.setWindowIcon(IconeAplicacao());
    caixa.setInformativeText(TradTexto(
        QStringLiteral("Verifique se o servidor de aplicação está em funcionamento e tente novamente.")));
    QPushButton *tentar =
        caixa.addButton(TradTexto(QStringLiteral("Tentar novamente")), QMessageBox::AcceptRole);
    QPushButton *sair = caixa.addButton(TradTexto(QStringLiteral("Sair")), QMessageBox::RejectRole);
    tentar->setObjectName(QStringLiteral("btnTentarNovamente"));
    sair->setObjectName(QStringLiteral("btnSair"));
    caixa.setDefaultButton(tentar);
    caixa.setEscapeButton(sair);
    caixa.exec();
    return caixa.clickedButton() == tentar;
}

// Answers help options before any GUI exists: nullopt when none of the four options is present, so
// the caller goes on; otherwise the result is the process exit code.
std::optional<int> AjudaSemTela(int argc, char *argv[])
{
    bool pediuAjuda = false;
    // The scan stops at the first help option found.
    for (int i = 1; i < argc && !pediuAjuda; ++i) {
        for (const char *opcao : {"--help", "-h", "-?", "--help-all"})
            pediuAjuda = pediuAjuda || std::strcmp(argv[i], opcao) == 0;
    }
    if (!pediuAjuda)
        return std::nullopt;
    // An application object without a display: the parser takes the program's name from it.
    const QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("menucfg-host"));
    const THostConfigResultado lido = LeHostConfig(QCoreApplication::arguments());
    // When LeHostConfig reports help, its text goes to stdout with exit code 0; otherwise it is
    // printed on stderr with code 2.
    std::fprintf(lido.ajuda ? stdout : stderr, "%s\n", qPrintable(lido.erro));
    return lido.ajuda ? 0 : 2;
}

// Fetches the operator's name once; an already cached name returns true without asking. A failure
// leaves the name empty and the status bar unchanged, so a later call tries again.
bool TfrmHostPrincipal::BuscaNomeOperador()
{
    if (!m_nomeOperador.isEmpty())
        return true;
    try {
        m_nomeOperador = m_cliente.NomeOperador(m_config.operador);
    } catch (const ENetError &erro) {
        // The menus report the failure; the name is only for the status bar.
        qWarning("%s", qPrintable(erro.message()));
        return false;
    }
    AtualizaStatus();
    return true;
}

// With a fetched name the operator shows as "code - name", without one as the code alone; the port
// is formatted as a separate argument.
void TfrmHostPrincipal::AtualizaStatus()
{
    const int modulo = m_config.numeroModulo();
    QString operador = m_config.operador;
    if (!m_nomeOperador.isEmpty())
        operador += QStringLiteral(" - ") % m_nomeOperador;
    m_status->setText(TradTexto(QStringLiteral("Operador: %1    Módulo: %2 - %3    Servidor: %4:%5"))
                          .arg(operador, SiglaModulo(modulo), NomeModulo(modulo), m_config.servidor)
                          .arg(m_config.porta));
}

void TfrmHostPrincipal::LoadMenus()
{
    // m_cargas counts every load, the first one included.
    ++m_cargas;
    QString sistema = SiglaModulo(ModuloAtiv());
    // For any language other than POR the system asked for is the language, an underscore and the
    // acronym: language L with acronym S gives "L_S".
    if (RetornaIdioma() != QLatin1String("POR"))
        sistema = RetornaIdioma() % u'_' % sistema;

    std::vector<TItemMenuHost> itens;
    // A reload after a start with the server down names the operator once the server answers.
    BuscaNomeOperador();
    std::optional<TShowAvi> espera;
    // The wait animation appears only once the window is visible, so only on later reloads.
    if (isVisible())
        espera.emplace(this, TShowAvi::AguardaServidor);
    try {
        const QJsonObject configuracao = m_cliente.MenuOperador(m_config.operador, sistema);
        // The groups' screens are asked for by the bare acronym, without the language prefix.
        const QSet<QString> telas = m_cliente.TelasDosGrupos(m_config.operador, SiglaModulo(ModuloAtiv()));
        // The default menu is fetched only when the operator's own configuration holds no menu;
        // otherwise an empty object is passed.
        const QJsonObject padrao =
            LeMenu(configuracao).empty() ? m_cliente.MenuPadrao(sistema) : QJsonObject();
        itens = MontaMenuHost(configuracao, padrao, telas);
        // A success clears an error message left by an earlier load.
        statusBar()->clearMessage();
    } catch (const ENetError &erro) {
        // On any failure itens stays empty, so MontaMenus still runs and leaves just the
        // Administração menu.
        MostraErro(MensagemFalhaServidor(
            erro,
            TradTexto(QStringLiteral("ao carregar o menu do sistema %1")).arg(SiglaModulo(ModuloAtiv()))));
    } catch (const EDatabaseError &erro) {
        qWarning("%s", qPrintable(erro.message()));
        MostraErro(TradTexto(QStringLiteral("O menu do sistema %1 recebido do servidor é inválido."))
                       .arg(SiglaModulo(ModuloAtiv())));
    }
    // The wait animation closes before the menus are rebuilt.
    espera.reset();
    MontaMenus(itens);
}

void TfrmHostPrincipal::MostraErro(const QString &texto)
{
    statusBar()->showMessage(texto);
}

void TfrmHostPrincipal::MontaMenus(const std::vector<TItemMenuHost> &itens)
{
    // The toolbar's actions are deleted through m_botoes, since CriaAcao made m_barra their parent
    // and clearing the bar only removes them.
    menuBar()->clear();
    for (QAction *botao : m_botoes)
        delete botao;
    m_botoes.clear();
    m_barra->clear();

    for (const TItemMenuHost &item : itens) {
        // Top-level separators are skipped, as the menu bar has no place for them.
        if (item.separador())
            continue;
        if (item.filhos.empty()) {
            // A top-level entry without children becomes a plain action directly on the menu bar.
            menuBar()->addAction(CriaAcao(item, menuBar()));
            continue;
        }
        QMenu *menu = menuBar()->addMenu(item.caption);
        AdicionaItens(menu, item.filhos);
    }

    // Administração is added on every rebuild, after the configured menus, whatever the load's
    // outcome.
    QMenu *administracao = menuBar()->addMenu(TradTexto(QStringLiteral("Ad&ministração")));
    administracao->setObjectName(QStringLiteral("mnuAdministracao"));
    administracao->menuAction()->setVisible(m_config.podeConfigurar); // the server decides
    QAction *configMenu = administracao->addAction(TradTexto(QStringLiteral("&Configuração de Menu...")),
                                                   this, [this] { AbreAdministracao(); });
    configMenu->setObjectName(QStringLiteral("mnuConfigMenu"));
    // Recarregar Menus runs LoadMenus again, which fetches everything and rebuilds this bar.
    administracao->addAction(TradTexto(QStringLiteral("&Recarregar Menus")), this,
                             &TfrmHostPrincipal::LoadMenus);
    administracao->addSeparator();
    administracao->addAction(TradTexto(QStringLiteral("&Sair")), this, &QWidget::close);

    std::vector<const TItemMenuHost *> botoes;
    coletaBotoes(itens, botoes);
    // stable_sort by the botao value, so entries with equal values keep their menu order.
    std::stable_sort(botoes.begin(), botoes.end(),
                     [](const TItemMenuHost *a, const TItemMenuHost *b) { return *a->botao < *b->botao; });
    for (const TItemMenuHost *item : botoes) {
        QAction *botao = CriaAcao(*item, m_barra);
        // The toolbar shows the caption without & markers.
        botao->setText(QString(item->caption).remove(u'&'));
        botao->setShortcut(QKeySequence()); // the menu entry already answers the key
        m_barra->addAction(botao);
        m_botoes.push_back(botao);
    }
    // The toolbar is hidden when no entry has a toolbar position.
    m_barra->setVisible(!botoes.empty());
}

// Fills the menu recursively: separators stay separators here, leaves become actions and entries
// with children become submenus with the item's icon.
void TfrmHostPrincipal::AdicionaItens(QMenu *menu, const std::vector<TItemMenuHost> &itens)
{
    for (const TItemMenuHost &item : itens) {
        if (item.separador()) {
            menu->addSeparator();
            continue;
        }
        if (item.filhos.empty()) {
            menu->addAction(CriaAcao(item, menu));
            continue;
        }
        QMenu *submenu = menu->addMenu(iconeDoBitmap(item.imagem), item.caption);
        AdicionaItens(submenu, item.filhos);
    }
}

// The action is owned by parent, which is the menu, the menu bar or the toolbar.
QAction *TfrmHostPrincipal::CriaAcao(const TItemMenuHost &item, QObject *parent)
{
    auto *acao = new QAction(iconeDoBitmap(item.imagem), item.caption, parent);
    // An atalho of 0 means the entry has no shortcut.
    if (item.atalho != 0) {
        // The shortcut's text is the one the editor's trees and preview show; the toolkit would
        // name some keys its own way, and leave out those it cannot parse.
        const QString texto = ShortCutToText(item.atalho);
        // The text after the tab is shown in the menu's shortcut column.
        acao->setText(item.caption % u'\t' % texto);
        // PortableText parses that same text back into the key the action answers to.
        acao->setShortcut(QKeySequence::fromString(texto, QKeySequence::PortableText));
    }
    if (!item.bpl.isEmpty())
        acao->setStatusTip(item.bpl);
    // Types 8 and 9 toggle the toolbar and the status bar in ExecutaItem, and both start visible,
    // so these actions start checked.
    if (item.tipo == 8 || item.tipo == 9) {
        acao->setCheckable(true);
        acao->setChecked(true);
    }
    // item is captured by value because the vector it comes from is local to LoadMenus and is gone
    // once the menus are built.
    connect(acao, &QAction::triggered, this, [this, item] { ExecutaItem(item); });
    return acao;
}

void TfrmHostPrincipal::ExecutaItem(const TItemMenuHost &item)
{
    // A screen name takes precedence over the item's type.
    if (!item.bpl.isEmpty()) {
        if (item.bpl.compare(QLatin1String(TelaConfigMenu), Qt::CaseInsensitive) == 0)
            AbreAdministracao();
        else
            AbreTela(item.bpl, item.caption);
        return;
    }
    switch (item.tipo) {
    case 4:
        AlteraSenha();
        return;
    case 5:
        mdiArea()->cascadeSubWindows();
        return;
    case 6:
    case 7:
        mdiArea()->tileSubWindows();
        return;
    case 8:
        m_barra->setVisible(!m_barra->isVisible());
        return;
    case 9:
        statusBar()->setVisible(!statusBar()->isVisible());
        return;
    case 13:
        QMessageBox::about(
            this, TradTexto(QStringLiteral("Sobre")),
            TradTexto(QStringLiteral("<b>%1</b><br>Host da configuração de menus.")).arg(windowTitle()));
        return;
    // Any other type only shows a status message for 5000 ms.
    default:
        statusBar()->showMessage(TradTexto(QStringLiteral("\"%1\" não está disponível nesta demonstração."))
                                     .arg(QString(item.caption).remove(u'&')),
                                 5000);
    }
}

void TfrmHostPrincipal::AbreTela(const QString &bpl, const QString &caption)
{
    // The caption and the screen name are HTML-escaped because they go into rich text; the caption
    // also loses its & markers.
    auto *tela =
        new QLabel(TradTexto(QStringLiteral("<div align=center><h3>%1</h3><p>Tela %2</p>"
                                            "<p style='color:#666'>As telas dos outros módulos não fazem "
                                            "parte desta demonstração.</p></div>"))
                       .arg(QString(caption).remove(u'&').toHtmlEscaped(), bpl.toHtmlEscaped()));
    tela->setAlignment(Qt::AlignCenter);
    tela->setMargin(24);
    QMdiSubWindow *janela = mdiArea()->addSubWindow(tela);
    // The placeholder window is deleted when it is closed.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(bpl % QStringLiteral(" - ") % QString(caption).remove(u'&'));
    janela->resize(460, 260);
    janela->show();
}

void TfrmHostPrincipal::AlteraSenha()
{
    // The dialog is modal and lives on the stack; its callback forwards to the server client and
    // returns its refusal text.
    TfrmAlteraSenha dialogo(
        [this](const QString &atual, const QString &nova) { return m_cliente.AlteraSenha(atual, nova); },
        this);
    // Only an accepted dialog, which means a changed password, reports success.
    if (dialogo.exec() == QDialog::Accepted)
        MostraMensagem(TradTexto(QStringLiteral("Senha alterada.")), TMsgDlgType::Information, this);
}

TfrmAdministracao *TfrmHostPrincipal::AbreAdministracao()
{
    // One administration window at a time: while m_administracao is set, that window is activated
    // and its widget returned instead of building another.
    if (m_administracao) {
        mdiArea()->setActiveSubWindow(m_administracao);
        return qobject_cast<TfrmAdministracao *>(m_administracao->widget());
    }
    auto *tela = new TfrmAdministracao(
        m_cliente, [this](const QString &tipo, const QString &codigo, const QString &nome) {
            AbreConfiguracaoMenu(tipo, codigo, nome);
        });
    // The window is deleted on close and then sized to at most 760x540 within the work area; a
    // 700x600 area gives 700x540.
    m_administracao = mdiArea()->addSubWindow(tela);
    m_administracao->setAttribute(Qt::WA_DeleteOnClose);
    if (QMenu *sistema = m_administracao->systemMenu())
        sistema->setObjectName(QStringLiteral("mnuSistemaJanela")); // the toolkit's own entries
    // Room for the audit list's columns, within the work area.
    m_administracao->resize(QSize(760, 540).boundedTo(mdiArea()->size()));
    m_administracao->show();
    return tela;
}

// Runs the editor library with kind, code and name; a non-empty return is an error text shown in a
// message box.
void TfrmHostPrincipal::AbreConfiguracaoMenu(const QString &tipo, const QString &codigo, const QString &nome)
{
    const QString erro = m_carregador.Executa(QLatin1String(BibliotecaConfigMenu), {tipo, codigo, nome});
    if (!erro.isEmpty())
        MostraMensagem(erro, TMsgDlgType::Error, this);
}
