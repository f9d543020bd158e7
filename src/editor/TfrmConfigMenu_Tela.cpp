// Building the screen: the components, their layout and their wiring.
#include "HostServices.h"
#include "ItemLegenda.h"
#include "LayoutsMenu.h"
#include "MensagensConfigMenu.h"
#include "TBarraPesquisa.h"
#include "TCancelaEspera.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "THotKey.h"
#include "TIcones.h"
#include "TMenuTreeModel.h"
#include "TMessages.h"
#include "TNetConnection.h"
#include "TNewToolBar.h"
#include "TPreviewMenu.h"
#include "TPreviewMenuBar.h"
#include "TfrmConfigMenu.h"
#include "TipoMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int QtdLinhasCombo = 30;
constexpr int IntervaloExpand = 500;

// The parent owns the label and deletes it with itself, so callers never free it; setting the
// object name is the only other thing done here.
QLabel *rotulo(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Every action made here starts disabled, so a button stays inert until the editor's state enables
// it. The hint is used as the action's text, tooltip and status-bar text alike.
QAction *botao(const QString &name, const QString &hint, const QIcon &icon, QObject *parent)
{
    auto *action = new QAction(icon, hint, parent);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setEnabled(false);
    return action;
}

// Fixed, icon-only column of 24×24 buttons: it cannot be dragged out or floated away from the
// panel that holds it.
QToolBar *barraVertical(const QString &name, QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setOrientation(Qt::Vertical);
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

QFrame *painel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

// Read-only, single-selection tree: NoEditTriggers stops in-place renaming, and unclickable
// headers mean a click never sorts. Uniform row heights let the view skip measuring each row.
// LigaArvore later replaces the 16×16 icon size with the model's own size.
QTreeView *arvore(const QString &name, QWidget *parent)
{
    auto *tree = new QTreeView(parent);
    tree->setObjectName(name);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setUniformRowHeights(true);
    tree->setIconSize(QSize(16, 16));
    tree->setAnimated(false);
    tree->header()->setStretchLastSection(true);
    tree->header()->setSectionsClickable(false);
    return tree;
}

// The preview menu bar and the menu toolbar come and go with the configured tree (a load shows
// them, "Limpar" hides them). Their space is kept, so that the trees under them stay still: the
// menu bar and the toolbar are never lower than with one entry, and while the toolbar is hidden
// the central area's top margin takes its height.
class TReservaPrevia final : public QObject
{
public:
    // Parented to the toolbar, so the filter lives and dies with it. m_margemTopo is read before
    // any adjustment, so it holds the base top margin (6 when built from CriaTela) that Ajusta
    // always adds to.
    TReservaPrevia(QMenuBar *menu, QToolBar *barra, QLayout *central)
        : QObject(barra), m_barra(barra), m_central(central), m_margemTopo(central->contentsMargins().top())
    {
        // A throwaway menu bar with a single entry shows how high a one-entry bar is; that height
        // becomes the real bar's floor.
        QMenuBar sondaMenu;
        sondaMenu.addAction(QStringLiteral("M"));
        menu->setMinimumHeight(sondaMenu.sizeHint().height());
        QToolBar sondaBarra;
        sondaBarra.setIconSize(barra->iconSize());
        sondaBarra.setToolButtonStyle(barra->toolButtonStyle());
        // A transparent pixmap of the toolbar's icon size gives the probe a button as large as a
        // real one without drawing anything.
        QPixmap icone(barra->iconSize());
        icone.fill(Qt::transparent);
        sondaBarra.addAction(QIcon(icone), QString());
        m_alturaBarra = sondaBarra.sizeHint().height();
        // Shown with all its buttons hidden (every top-level item disabled), it stays as high.
        barra->setMinimumHeight(m_alturaBarra);
        // The filter is installed before the first Ajusta, and Ajusta runs at once with the
        // current state. CriaTela hides tobMenus before building this object, so the enlarged
        // margin applies from the start.
        barra->installEventFilter(this);
        Ajusta(!barra->isHidden());
    }

    // ShowToParent and HideToParent come only from explicit show and hide calls on the toolbar,
    // not from minimising the window, so the margin tracks exactly what a load or "Limpar" does.
    // Returning false lets the toolbar handle the event as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_barra &&
            (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            Ajusta(event->type() == QEvent::ShowToParent);
        return false;
    }

private:
    // The margin is rebuilt from m_margemTopo each time rather than added to the current one, so
    // repeated hides never accumulate. Example: a base of 6 and a probed height of 34 give a top
    // margin of 40 while the toolbar is hidden and 6 while it is shown.
    void Ajusta(bool barraVisivel)
    {
        if (!m_central)
            return;
        QMargins margens = m_central->contentsMargins();
        margens.setTop(m_margemTopo + (barraVisivel ? 0 : m_alturaBarra));
        m_central->setContentsMargins(margens);
    }

    QToolBar *m_barra;
    QPointer<QLayout> m_central; // gone before the toolbar when the editor is destroyed
    int m_margemTopo;
    // Height of the one-button probe toolbar; 0 only until the constructor measures it.
    int m_alturaBarra = 0;
};

// The handle between the trees: a strip a shade darker than the window, the whole height, with a
// grip in the middle, in the highlight colour under the mouse, so that the user sees where the
// trees can be resized.
class TAlcaDivisor final : public QSplitterHandle
{
public:
    // Without WA_Hover the handle receives no HoverEnter or HoverLeave events, and the highlight
    // below would never switch.
    TAlcaDivisor(Qt::Orientation orientation, QSplitter *parent) : QSplitterHandle(orientation, parent)
    {
        setAttribute(Qt::WA_Hover);
    }

protected:
    // Seven dots with radius 1.5, spaced 6 px apart and centred vertically (offsets −18 to +18),
    // form a grip about 39 px tall. The grip and the strip both change colour with underMouse().
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool sobre = underMouse();
        const QColor faixa = sobre ? palette().color(QPalette::Highlight).lighter(160)
                                   : palette().color(QPalette::Window).darker(112);
        painter.fillRect(rect(), faixa);
        painter.setPen(Qt::NoPen);
        painter.setBrush(sobre ? palette().color(QPalette::Highlight) : palette().color(QPalette::Dark));
        const double meio = width() / 2.0;
        for (int i = -3; i <= 3; ++i)
            painter.drawEllipse(QPointF(meio, height() / 2.0 + i * 6), 1.5, 1.5);
    }
    // underMouse() changes on enter and leave, but nothing would repaint the handle without this
    // update. The event still goes on to QSplitterHandle, so dragging keeps working.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            update();
        return QSplitterHandle::event(event);
    }
};

// QSplitter calls createHandle for each handle it adds, so every handle of a TDivisor is drawn by
// TAlcaDivisor.
class TDivisor final : public QSplitter
{
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle *createHandle() override { return new TAlcaDivisor(orientation(), this); }
};

} // namespace

// QKeySequence::Find is the platform's usual find key. Adding the action to the form makes the
// shortcut work anywhere in the window, even though no menu or toolbar shows the action.
void TfrmConfigMenu::CriaPesquisa()
{
    actPesquisar = new QAction(QStringLiteral("Pesquisar"), this);
    actPesquisar->setObjectName(QStringLiteral("actPesquisar"));
    actPesquisar->setShortcut(QKeySequence::Find);
    actPesquisar->setShortcutContext(Qt::WindowShortcut);
    addAction(actPesquisar);
    connect(actPesquisar, &QAction::triggered, this, &TfrmConfigMenu::actPesquisarClick);
}

// CriaTela dereferences FPrevia, cdsConfigGrupo and imlStatImagens, so this must run before it.
// The data sets, the connection and the preview are owned through unique_ptr rather than by Qt
// parents.
void TfrmConfigMenu::CriaNaoVisuais()
{
    CriaPesquisa();
    msgPadrao = new TMessages(MensagensConfigMenu(), this);
    msgPadrao->setObjectName(QStringLiteral("msgPadrao"));

    // The connection is owned by the form through unique_ptr and has no Qt parent. Its
    // beforeConnect signal reaches netConfigMenuBeforeConnect on every connect.
    netConfigMenu = std::make_unique<TNetConnection>();
    netConfigMenu->setObjectName(QStringLiteral("netConfigMenu"));
    netConfigMenu->setServerName(QStringLiteral("Bib.rdmDBGeral"));
    connect(netConfigMenu.get(), &TNetConnection::beforeConnect, this,
            &TfrmConfigMenu::netConfigMenuBeforeConnect);
    // The busy indicator's "Cancelar" abandons what this connection waits for.
    TCancelaEspera::Registra(netConfigMenu.get());

    cdsConfigPadrao = std::make_unique<TClientDataSet>();
    cdsConfigMenu = std::make_unique<TClientDataSet>();
    cdsMenuOper = std::make_unique<TClientDataSet>();
    cdsMenuGrupOp = std::make_unique<TClientDataSet>();
    cdsConfigGrupo = std::make_unique<TClientDataSet>();
    cdsConfigMenuTeste = std::make_unique<TClientDataSet>();
    FPrevia = std::make_unique<TPreviewMenu>();
    imlStatImagens = TIcones::ImagensEstado();
    // The layouts into which a configuration is written; the save creates them afresh.
    cdsMenuOper->createDataSet(LayoutsMenu::CamposMenuOper());
    cdsMenuOper->close();
    cdsMenuGrupOp->createDataSet(LayoutsMenu::CamposMenuGrupOp());
    cdsMenuGrupOp->close();

    // Only configured here, with the interval in milliseconds; each timeout calls timExpandTimer.
    timExpand = new QTimer(this);
    timExpand->setObjectName(QStringLiteral("timExpand"));
    timExpand->setInterval(IntervaloExpand);
    connect(timExpand, &QTimer::timeout, this, &TfrmConfigMenu::timExpandTimer);

    // ExistingFile means the dialog returns only files that already exist; the filter text is
    // passed through TradTexto.
    opdImagem = new QFileDialog(this);
    opdImagem->setObjectName(QStringLiteral("opdImagem"));
    opdImagem->setWindowTitle(QStringLiteral("Selecionar Imagem"));
    opdImagem->setNameFilter(TradTexto(QStringLiteral("Bitmaps (*.bmp)")));
    opdImagem->setDefaultSuffix(QStringLiteral("bmp"));
    opdImagem->setFileMode(QFileDialog::ExistingFile);

    // aboutToShow fires before every popup, so ppmHabilitaPopup can set mnuHabilitado's check
    // state for the node at hand.
    ppmHabilita = new QMenu(this);
    ppmHabilita->setObjectName(QStringLiteral("ppmHabilita"));
    mnuHabilitado = ppmHabilita->addAction(QStringLiteral("Habilitado"));
    mnuHabilitado->setObjectName(QStringLiteral("mnuHabilitado"));
    mnuHabilitado->setCheckable(true);
    connect(mnuHabilitado, &QAction::triggered, this, &TfrmConfigMenu::mnuHabilitadoClick);
    connect(ppmHabilita, &QMenu::aboutToShow, this, &TfrmConfigMenu::ppmHabilitaPopup);
    // Entries kept from the original popup; never shown, and no operation reads them.
    mnuSep = ppmHabilita->addSeparator();
    mnuSep->setObjectName(QStringLiteral("mnuSep"));
    mnuSep->setVisible(false);
    // Each pair links a member pointer to its label, and the loop writes the new action back
    // through that pointer. nomes is indexed in step with ocultas, so the two arrays must list the
    // actions in the same order.
    const std::pair<QAction **, const char *> ocultas[] = {
        {&mnuInclusao, "Inclusão"}, {&mnuAlteracao, "Alteração"}, {&mnuExclusao, "Exclusão"}};
    const char *nomes[] = {"mnuInclusao", "mnuAlteracao", "mnuExclusao"};
    for (std::size_t i = 0; i < std::size(ocultas); ++i) {
        QAction *action = ppmHabilita->addAction(QString::fromUtf8(ocultas[i].second));
        action->setObjectName(QString::fromLatin1(nomes[i]));
        action->setCheckable(true);
        action->setChecked(true);
        action->setVisible(false);
        *ocultas[i].first = action;
    }

    // Three plain actions, each wired to its own click handler. Nothing here decides where this
    // popup is shown.
    ppmLoadOpc = new QMenu(this);
    ppmLoadOpc->setObjectName(QStringLiteral("ppmLoadOpc"));
    mnuOpcHabil = ppmLoadOpc->addAction(QStringLiteral("Opções &habilitadas"));
    mnuOpcHabil->setObjectName(QStringLiteral("mnuOpcHabil"));
    mnuOpcDesabil = ppmLoadOpc->addAction(QStringLiteral("Opções &desabilitadas"));
    mnuOpcDesabil->setObjectName(QStringLiteral("mnuOpcDesabil"));
    mnuOpcHabTela = ppmLoadOpc->addAction(QStringLiteral("Habilitar &tela"));
    mnuOpcHabTela->setObjectName(QStringLiteral("mnuOpcHabTela"));
    connect(mnuOpcHabil, &QAction::triggered, this, &TfrmConfigMenu::mnuOpcHabilClick);
    connect(mnuOpcDesabil, &QAction::triggered, this, &TfrmConfigMenu::mnuOpcDesabilClick);
    connect(mnuOpcHabTela, &QAction::triggered, this, &TfrmConfigMenu::mnuOpcHabTelaClick);
}

// The order matters. tobMenus must exist before FModelo, which takes it by reference. The tree
// models must exist before CriaLadoEsquerdo and CriaLadoPadrao hand them to LigaArvore.
// TReservaPrevia needs the finished layout and the toolbar already added to the window.
void TfrmConfigMenu::CriaTela()
{
    // QMainWindow::menuBar() creates the window's bar on first call; the preview menus are later
    // built into it by TPreviewMenuBar.
    mnuMenus = menuBar();
    mnuMenus->setObjectName(QStringLiteral("mnuMenus"));

    tobMenus = new TNewToolBar(this);
    tobMenus->setObjectName(QStringLiteral("tobMenus"));
    // Hidden until a configuration is loaded; TReservaPrevia keeps its height reserved meanwhile.
    tobMenus->setVisible(false);
    addToolBar(Qt::TopToolBarArea, tobMenus);
    connect(tobMenus, &TNewToolBar::Modified, this, &TfrmConfigMenu::tobMenusEditada);

    FModelo = std::make_unique<TConfigMenuModel>(*FPrevia, *tobMenus);
    FEdicao = std::make_unique<TEdicaoMenu>(*FModelo);
    CriaPilha();
    FModelo->Contexto().cdsConfigGrupo = cdsConfigGrupo.get();
    tobMenus->SetArvore(&FModelo->tvwConfigMenu());
    tobMenus->SetImagens(&FModelo->imlImagens());
    FBarraPrevia = std::make_unique<TPreviewMenuBar>(*mnuMenus, *FPrevia);
    FModeloConfig = std::make_unique<TMenuTreeModel>(FModelo->tvwConfigMenu(), FModelo->imlImagens(),
                                                     TTipoArvore::Configurada,
                                                     TradTexto(QStringLiteral("Menu Configurado")));
    // Only the configured tree is given the state images; the default tree's model never receives
    // them.
    FModeloConfig->SetImagensEstado(imlStatImagens);
    FModeloPadrao =
        std::make_unique<TMenuTreeModel>(FModelo->tvwPadrao(), FModelo->imlImagens(), TTipoArvore::Padrao,
                                         TradTexto(QStringLiteral("Menu Padrão do Sistema")));
    // The image list changes under the trees (emptied per system, grown per load).
    FModelo->imlImagens().SetOnChange([this] {
        FModeloConfig->ImagensAlteradas();
        FModeloPadrao->ImagensAlteradas();
        if (tvwConfigMenu)
            tvwConfigMenu->viewport()->update();
        if (tvwPadrao)
            tvwPadrao->viewport()->update();
    });

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("panPrincipal"));
    auto *layout = new QVBoxLayout(central);
    // The top margin of 6 is the base that TReservaPrevia captures and restores whenever the
    // toolbar is shown.
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(6);
    layout->addWidget(CriaFiltro());

    // Stretch 1 against 0 sends extra width to the configured side when the window grows. Only the
    // default side may be collapsed by dragging the handle fully.
    splPadrao = new TDivisor(Qt::Horizontal, central);
    splPadrao->setObjectName(QStringLiteral("splPadrao"));
    splPadrao->setChildrenCollapsible(true);
    splPadrao->setHandleWidth(6);
    splPadrao->addWidget(CriaLadoEsquerdo());
    splPadrao->addWidget(CriaLadoPadrao());
    splPadrao->setStretchFactor(0, 1);
    splPadrao->setStretchFactor(1, 0);
    splPadrao->setCollapsible(0, false);
    splPadrao->setCollapsible(1, true);
    layout->addWidget(splPadrao, 1);

    layout->addWidget(CriaPropriedades());
    setCentralWidget(central);
    // No pointer is kept: the toolbar is its parent and deletes it. It must be built after the
    // margins above are set, since it reads them on construction.
    new TReservaPrevia(mnuMenus, tobMenus, layout);
    CriaStatus();

    // Parented to panFiltro but never added to its layout and kept hidden, so it only holds
    // CodigoTela as text. It must follow CriaFiltro, which creates panFiltro.
    lblCodTela = rotulo(QStringLiteral("lblCodTela"), QString::fromLatin1(CodigoTela), panFiltro);
    lblCodTela->setVisible(false);
}

// One bold font is shared by the two captions. lblValOperGrup starts empty and can be selected
// with the mouse to copy its value. The trailing stretch keeps the fields packed to the left.
QWidget *TfrmConfigMenu::CriaFiltro()
{
    panFiltro = painel(QStringLiteral("panFiltro"), this);
    panFiltro->setFrameShape(QFrame::StyledPanel);
    panFiltro->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(panFiltro);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);

    lblOperGrup = rotulo(QStringLiteral("lblOperGrup"), QStringLiteral("Operador"), panFiltro);
    QFont negrito = lblOperGrup->font();
    negrito.setBold(true);
    lblOperGrup->setFont(negrito);
    lblValOperGrup = rotulo(QStringLiteral("lblValOperGrup"), QString(), panFiltro);
    lblValOperGrup->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSistema = rotulo(QStringLiteral("lblSistema"), QStringLiteral("Sistema"), panFiltro);
    lblSistema->setFont(negrito);

    // Not editable, so a system can only be picked from the list; the placeholder shows while no
    // entry is current, and at most QtdLinhasCombo rows are listed before scrolling.
    cbbSistema = new QComboBox(panFiltro);
    cbbSistema->setObjectName(QStringLiteral("cbbSistema"));
    cbbSistema->setEditable(false);
    cbbSistema->setMaxVisibleItems(QtdLinhasCombo);
    cbbSistema->setPlaceholderText(QStringLiteral("Escolha o sistema"));
    cbbSistema->setMinimumWidth(340);
    cbbSistema->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblSistema->setBuddy(cbbSistema);

    layout->addWidget(lblOperGrup);
    layout->addWidget(lblValOperGrup);
    layout->addSpacing(24);
    layout->addWidget(lblSistema);
    layout->addWidget(cbbSistema);
    layout->addStretch(1);
    return panFiltro;
}

// Left pane of the splitter: item toolbar, then a column holding the search bar, the configured
// tree and the legend, then the separator panel with the server buttons.
QWidget *TfrmConfigMenu::CriaLadoEsquerdo()
{
    auto *lado = new QWidget(this);
    lado->setObjectName(QStringLiteral("panConfigMenu"));
    auto *layout = new QHBoxLayout(lado);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    layout->addWidget(CriaBarraItem());

    auto *coluna = new QWidget(lado);
    auto *colunaLayout = new QVBoxLayout(coluna);
    colunaLayout->setContentsMargins(0, 0, 0, 0);
    colunaLayout->setSpacing(4);
    tvwConfigMenu = arvore(QStringLiteral("tvwConfigMenu"), coluna);
    // LigaArvore runs before the search bar is built, so the view already has its model when
    // TBarraPesquisa receives it.
    LigaArvore(tvwConfigMenu, FModeloConfig.get());
    // The selection keeps its strong colour when the tree has no focus: it never hides.
    QPalette paleta = tvwConfigMenu->palette();
    paleta.setColor(QPalette::Inactive, QPalette::Highlight,
                    paleta.color(QPalette::Active, QPalette::Highlight));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    paleta.color(QPalette::Active, QPalette::HighlightedText));
    tvwConfigMenu->setPalette(paleta);
    tvwConfigMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    // A tree view reports the request in viewport coordinates, so the point is mapped from the
    // viewport to place the popup under the cursor.
    connect(tvwConfigMenu, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppmHabilita->popup(tvwConfigMenu->viewport()->mapToGlobal(pos)); });
    connect(tvwConfigMenu, &QAbstractItemView::doubleClicked, this, &TfrmConfigMenu::tvwConfigMenuDblClick);
    panPesquisaConfig =
        new TBarraPesquisa(QStringLiteral("panPesquisaConfig"), *tvwConfigMenu, *FModeloConfig, coluna);
    colunaLayout->addWidget(panPesquisaConfig);
    colunaLayout->addWidget(tvwConfigMenu, 1);
    colunaLayout->addWidget(CriaLegenda());
    layout->addWidget(coluna, 1);

    layout->addWidget(CriaSeparador());
    return lado;
}

// Parented to splPadrao, so splPadrao must already exist, as CriaTela ensures.
QWidget *TfrmConfigMenu::CriaLadoPadrao()
{
    auto *lado = new QWidget(splPadrao);
    lado->setObjectName(QStringLiteral("panPadrao"));
    auto *layout = new QVBoxLayout(lado);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    tvwPadrao = arvore(QStringLiteral("tvwPadrao"), lado);
    LigaArvore(tvwPadrao, FModeloPadrao.get());
    panPesquisaPadrao =
        new TBarraPesquisa(QStringLiteral("panPesquisaPadrao"), *tvwPadrao, *FModeloPadrao, lado);
    layout->addWidget(panPesquisaPadrao);
    layout->addWidget(tvwPadrao, 1);
    // The red of the default tree means something else than the red of the configured one.
    auto *legenda = new QWidget(lado);
    auto *legendaLayout = new QHBoxLayout(legenda);
    legendaLayout->setContentsMargins(2, 0, 2, 0);
    legendaLayout->addWidget(itemLegenda(QStringLiteral("lblNaoUsado"),
                                         QStringLiteral("não usado na configuração"), QColor(255, 0, 0),
                                         nullptr, legenda));
    legendaLayout->addStretch(1);
    // Ignored horizontal policy: the legend never holds the collapsible default side open at its
    // own width.
    legenda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(legenda);
    return lado;
}

// The three item buttons start disabled, as botao makes them. CriaBotoesDesfazer runs once tobItem
// exists.
QToolBar *TfrmConfigMenu::CriaBarraItem()
{
    tobItem = barraVertical(QStringLiteral("tobItem"), this);
    tbtIncluir =
        botao(QStringLiteral("tbtIncluir"), QStringLiteral("Incluir Item"), TIcones::Incluir(), this);
    tbtAlterar =
        botao(QStringLiteral("tbtAlterar"), QStringLiteral("Alterar Item"), TIcones::Alterar(), this);
    tbtExcluir =
        botao(QStringLiteral("tbtExcluir"), QStringLiteral("Excluir Item"), TIcones::Excluir(), this);
    tobItem->addAction(tbtIncluir);
    tobItem->addAction(tbtAlterar);
    tobItem->addAction(tbtExcluir);
    connect(tbtIncluir, &QAction::triggered, this, &TfrmConfigMenu::tbtIncluirClick);
    connect(tbtAlterar, &QAction::triggered, this, &TfrmConfigMenu::tbtAlterarClick);
    connect(tbtExcluir, &QAction::triggered, this, &TfrmConfigMenu::tbtExcluirClick);
    CriaBotoesDesfazer();
    return tobItem;
}

// Inserts the new button right after anterior. Example: with [Reset, Importar, separator, Salvar,
// …], anterior = Importar gives depois 2, so the button goes before that separator. A null or
// unknown anterior gives indexOf −1, so depois is 0; a last anterior gives depois equal to the
// size. Both cases append (insertAction with nullptr). tobSeparador and tbtImportar must already
// exist.
QAction *TfrmConfigMenu::BotaoDoServidor(const QString &nome, const QString &texto, const QIcon &icone,
                                         QAction *anterior)
{
    auto *botao = new QAction(icone, texto, this);
    botao->setObjectName(nome);
    botao->setToolTip(texto);
    botao->setStatusTip(texto);
    botao->setEnabled(false);
    const QList<QAction *> botoes = tobSeparador->actions();
    const qsizetype depois = botoes.indexOf(anterior) + 1;
    tobSeparador->insertAction(depois > 0 && depois < botoes.size() ? botoes.at(depois) : nullptr, botao);
    // Usable while a system is loaded, as the import is.
    connect(tbtImportar, &QAction::enabledChanged, botao, &QAction::setEnabled);
    return botao;
}

QWidget *TfrmConfigMenu::CriaLegenda()
{
    panLegenda = painel(QStringLiteral("panLegenda"), this);
    auto *layout = new QHBoxLayout(panLegenda);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(16);
    auto *titulo = rotulo(QStringLiteral("lblLegenda"), QStringLiteral("Legenda:"), panLegenda);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);
    // Each itemLegenda call builds a coloured swatch with a caption. Only the group entry passes a
    // pointer back out, so lblHabGrupo is the single legend label the form keeps.
    layout->addWidget(itemLegenda(QStringLiteral("lblHabilitado"), QStringLiteral("Habilitado"),
                                  palette().color(QPalette::Text), nullptr, panLegenda));
    layout->addWidget(itemLegenda(QStringLiteral("lblDesabilitado"), QStringLiteral("Desabilitado"),
                                  QColor(192, 192, 192), nullptr, panLegenda));
    QWidget *grupo = itemLegenda(QStringLiteral("lblHabGrupo"), QStringLiteral("Habilitado por Grupo"),
                                 QColor(255, 0, 0), &lblHabGrupo, panLegenda);
    layout->addWidget(grupo);
    // The swatch goes with the label: hiding lblHabGrupo hides the whole entry.
    lblHabGrupo->installEventFilter(this);
    layout->addStretch(1);
    // A narrow configured tree may cut the legend, but the legend never keeps the tree wide.
    panLegenda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return panLegenda;
}

// The form filters events on panSeparador. The five base buttons are laid out in three groups
// divided by two separators. CriaHistorico, CriaComparacao and CriaMenuEfetivo run only once the
// base buttons exist.
QFrame *TfrmConfigMenu::CriaSeparador()
{
    panSeparador = painel(QStringLiteral("panSeparador"), this);
    panSeparador->setFrameShape(QFrame::StyledPanel);
    panSeparador->installEventFilter(this);
    auto *layout = new QVBoxLayout(panSeparador);
    layout->setContentsMargins(1, 2, 1, 2);
    layout->setSpacing(2);

    tobSeparador = barraVertical(QStringLiteral("tobSeparador"), panSeparador);
    tbtResetPadrao = botao(QStringLiteral("tbtResetPadrao"), QStringLiteral("Carregar Menu Padrão"),
                           TIcones::ResetPadrao(), this);
    tbtImportar = botao(QStringLiteral("tbtImportar"), QStringLiteral("Importar Configuração de Menus"),
                        TIcones::Importar(), this);
    tbtSalvar = botao(QStringLiteral("tbtSalvar"), QStringLiteral("Salvar Alterações no Servidor"),
                      TIcones::Salvar(), this);
    tbtLimpaMenu = botao(QStringLiteral("tbtLimpaMenu"), QStringLiteral("Limpar Configuração do Menu"),
                         TIcones::LimpaMenu(), this);
    tbtConfigMenuPLS = botao(QStringLiteral("tbtConfigMenuPLS"),
                             QStringLiteral("Importar configurações de menu - Pallas Suite"),
                             TIcones::ConfigMenuPLS(), this);
    tobSeparador->addAction(tbtResetPadrao);
    tobSeparador->addAction(tbtImportar);
    tobSeparador->addSeparator();
    tobSeparador->addAction(tbtSalvar);
    tobSeparador->addAction(tbtLimpaMenu);
    tobSeparador->addSeparator();
    tobSeparador->addAction(tbtConfigMenuPLS);
    connect(tbtResetPadrao, &QAction::triggered, this, &TfrmConfigMenu::sbtResetPadraoClick);
    connect(tbtImportar, &QAction::triggered, this, &TfrmConfigMenu::tbtImportarClick);
    connect(tbtSalvar, &QAction::triggered, this, &TfrmConfigMenu::tbtSalvarClick);
    connect(tbtLimpaMenu, &QAction::triggered, this, &TfrmConfigMenu::tbtLimpaMenuClick);
    connect(tbtConfigMenuPLS, &QAction::triggered, this, &TfrmConfigMenu::tbtConfigMenuPLSClick);
    CriaHistorico();
    CriaComparacao();
    CriaMenuEfetivo();

    // A plain QToolButton, not a botao action, so it is enabled from the start; the stretch above
    // keeps it at the bottom of the panel.
    sbtEsconderPadrao = new QToolButton(panSeparador);
    sbtEsconderPadrao->setObjectName(QStringLiteral("sbtEsconderPadrao"));
    sbtEsconderPadrao->setToolTip(QStringLiteral("Ocultar/Mostrar Menu Padrão"));
    sbtEsconderPadrao->setStatusTip(QStringLiteral("Ocultar/Mostrar Menu Padrão"));
    sbtEsconderPadrao->setIcon(TIcones::EsconderPadrao());
    sbtEsconderPadrao->setIconSize(QSize(24, 24));
    sbtEsconderPadrao->setAutoRaise(true);
    connect(sbtEsconderPadrao, &QToolButton::clicked, this, &TfrmConfigMenu::sbtEsconderPadraoClick);

    layout->addWidget(tobSeparador);
    layout->addStretch(1);
    layout->addWidget(sbtEsconderPadrao, 0, Qt::AlignHCenter);
    return panSeparador;
}

// Grid: labels in column 0, fields in columns 1 to 3, with columns 1 and 3 taking extra width.
// Confirm and cancel occupy column 4 across rows 0 to 3. The whole panel starts hidden.
QFrame *TfrmConfigMenu::CriaPropriedades()
{
    panItemProp = painel(QStringLiteral("panItemProp"), this);
    panItemProp->setFrameShape(QFrame::StyledPanel);
    auto *grade = new QGridLayout(panItemProp);
    grade->setContentsMargins(10, 8, 10, 8);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(6);

    lblTipoMenu = rotulo(QStringLiteral("lblTipoMenu"), QStringLiteral("Tipo do Menu"), panItemProp);
    edtTipoMenu = new QLineEdit(panItemProp);
    edtTipoMenu->setObjectName(QStringLiteral("edtTipoMenu"));
    // Read-only and out of the tab order, so the type is only displayed here.
    edtTipoMenu->setReadOnly(true);
    edtTipoMenu->setFocusPolicy(Qt::NoFocus);
    cbbTipoMenu = new QComboBox(panItemProp);
    cbbTipoMenu->setObjectName(QStringLiteral("cbbTipoMenu"));
    // Filled in the order TipoMenu::Textos() returns, each text passed through TradTexto. The
    // combo is never added to the grid and stays hidden.
    for (const QString &texto : TipoMenu::Textos())
        cbbTipoMenu->addItem(TradTexto(texto));
    cbbTipoMenu->setVisible(false);

    lblCodigoTela = rotulo(QStringLiteral("lblCodigoTela"), QStringLiteral("Código da Tela"), panItemProp);
    edtCodBPL = new QLineEdit(panItemProp);
    edtCodBPL->setObjectName(QStringLiteral("edtCodBPL"));
    edtCodBPL->setReadOnly(true);
    edtCodBPL->setFocusPolicy(Qt::NoFocus);
    // Read-only and unfocusable; at most 10 characters, and the description field below at most
    // 80.
    edtCodBPL->setMaxLength(10);
    lblCodigoTela->setBuddy(edtCodBPL);

    lblDescricao = rotulo(QStringLiteral("lblDescricao"), QStringLiteral("Descrição"), panItemProp);
    edtDescricao = new QLineEdit(panItemProp);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(80);
    lblDescricao->setBuddy(edtDescricao);

    lblAtalho = rotulo(QStringLiteral("lblAtalho"), QStringLiteral("Atalho"), panItemProp);
    htkAtalho = new THotKey(panItemProp);
    htkAtalho->setObjectName(QStringLiteral("htkAtalho"));
    lblAtalho->setBuddy(htkAtalho);

    lblImagem = rotulo(QStringLiteral("lblImagem"), QStringLiteral("Imagem"), panItemProp);
    imgItem = new QLabel(panItemProp);
    imgItem->setObjectName(QStringLiteral("imgItem"));
    imgItem->setFixedSize(24, 24);
    imgItem->setAlignment(Qt::AlignCenter);
    imgItem->setFrameShape(QFrame::StyledPanel);
    sbtPesqImage = new QToolButton(panItemProp);
    sbtPesqImage->setObjectName(QStringLiteral("sbtPesqImage"));
    sbtPesqImage->setIcon(TIcones::PesqImage());
    sbtPesqImage->setToolTip(QStringLiteral("Selecionar Imagem"));
    sbtDelImage = new QToolButton(panItemProp);
    sbtDelImage->setObjectName(QStringLiteral("sbtDelImage"));
    sbtDelImage->setIcon(TIcones::DelImage());
    sbtDelImage->setToolTip(QStringLiteral("Remover Imagem"));
    connect(sbtPesqImage, &QToolButton::clicked, this, &TfrmConfigMenu::sbtPesqImageClick);
    connect(sbtDelImage, &QToolButton::clicked, this, &TfrmConfigMenu::sbtDelImageClick);
    auto *imagem = new QHBoxLayout;
    imagem->setSpacing(4);
    imagem->addWidget(imgItem);
    imagem->addWidget(sbtPesqImage);
    imagem->addWidget(sbtDelImage);
    imagem->addStretch(1);

    ckbGrupo = new QCheckBox(QStringLiteral("Fixar no fim do menu"), panItemProp);
    ckbGrupo->setObjectName(QStringLiteral("ckbGrupo"));
    ckbCreateChild = new QCheckBox(QStringLiteral("Criar como filho de:"), panItemProp);
    ckbCreateChild->setObjectName(QStringLiteral("ckbCreateChild"));
    lblCreateChild = rotulo(QStringLiteral("lblCreateChild"), QString(), panItemProp);
    auto *filho = new QHBoxLayout;
    filho->setSpacing(6);
    filho->addWidget(ckbCreateChild);
    filho->addWidget(lblCreateChild, 1);

    btnConfirma = new QPushButton(QStringLiteral("&Confirmar"), panItemProp);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnCancela = new QPushButton(QStringLiteral("C&ancelar"), panItemProp);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    connect(btnConfirma, &QPushButton::clicked, this, &TfrmConfigMenu::btnConfirmaClick);
    connect(btnCancela, &QPushButton::clicked, this, &TfrmConfigMenu::btnCancelaClick);
    auto *botoes = new QVBoxLayout;
    botoes->setSpacing(6);
    botoes->addWidget(btnConfirma);
    botoes->addWidget(btnCancela);
    botoes->addStretch(1);

    grade->addWidget(lblTipoMenu, 0, 0);
    grade->addWidget(edtTipoMenu, 0, 1);
    grade->addWidget(lblCodigoTela, 0, 2);
    grade->addWidget(edtCodBPL, 0, 3);
    grade->addWidget(lblDescricao, 1, 0);
    grade->addWidget(edtDescricao, 1, 1, 1, 3);
    grade->addWidget(lblAtalho, 2, 0);
    grade->addWidget(htkAtalho, 2, 1);
    grade->addWidget(ckbGrupo, 2, 2, 1, 2);
    grade->addWidget(lblImagem, 3, 0);
    grade->addLayout(imagem, 3, 1);
    grade->addLayout(filho, 3, 2, 1, 2);
    grade->addLayout(botoes, 0, 4, 4, 1);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    panItemProp->setVisible(false);
    return panItemProp;
}

// Panel 0 has a fixed 100 px width and no frame; panel 1 has stretch factor 1, so only it grows
// with the window.
void TfrmConfigMenu::CriaStatus()
{
    stbStatus = statusBar();
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    stbStatus->setSizeGripEnabled(false);
    FPainelStatus0 = rotulo(QStringLiteral("stbStatusPainel0"), QString(), stbStatus);
    FPainelStatus0->setFixedWidth(100);
    FPainelStatus0->setFrameShape(QFrame::NoFrame);
    FPainelStatus1 = rotulo(QStringLiteral("stbStatusPainel1"), QString(), stbStatus);
    FPainelStatus1->setMinimumWidth(50);
    // The last panel takes what is left, so that a long node text stays readable.
    stbStatus->addWidget(FPainelStatus0);
    stbStatus->addWidget(FPainelStatus1, 1);
}

// Accepts only 0 or 1; any other number returns an empty string instead of failing.
QString TfrmConfigMenu::PainelStatus(int panel) const
{
    if (panel == 0)
        return FPainelStatus0->text();
    if (panel == 1)
        return FPainelStatus1->text();
    return QString();
}

// Links a view to its model in both directions. Selection and expansion state live in the model's
// tree, and the view mirrors them. The viewport's events go through the form's filter.
void TfrmConfigMenu::LigaArvore(QTreeView *view, TMenuTreeModel *model)
{
    view->setModel(model);
    view->setIconSize(model->TamanhoIcone());
    // Drops are delivered to the viewport, not the view, so the filter is placed there to let the
    // form see them.
    view->viewport()->installEventFilter(this);
    // The drags are the editor's own (see the drag handlers), not the view's.
    view->setDragEnabled(false);
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);

    // The tree's own selection is the one that counts; the view shows it and reports the user's.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, model](const QModelIndex &current) {
                if (!FSincronizandoSelecao)
                    model->Arvore().Select(model->No(current));
            });
    connect(model, &TMenuTreeModel::SelecaoAlterada, this, [this, view](const QModelIndex &current) {
        // The flag is set around setCurrentIndex so the currentChanged it triggers is not echoed
        // back. An invalid index clears the view's selection instead of selecting nothing.
        FSincronizandoSelecao = true;
        view->selectionModel()->setCurrentIndex(
            current, current.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
        FSincronizandoSelecao = false;
        // Only the configured tree runs tvwConfigMenuChange after a selection change; the default
        // tree does not.
        if (view == tvwConfigMenu)
            tvwConfigMenuChange();
    });
    connect(model, &TMenuTreeModel::ExpansaoAlterada, view,
            [view](const QModelIndex &index, bool expanded) { view->setExpanded(index, expanded); });
    // After a reload the view's own expansion does not come from the nodes. Each node flagged
    // Expanded that has children is expanded again through its index.
    connect(model, &TMenuTreeModel::ArvoreRecarregada, view, [view, model] {
        for (TMenuNode *node : model->Arvore().Nodes())
            if (node->Expanded() && node->HasChildren())
                view->setExpanded(model->Indice(node), true);
    });
    // User expand and collapse are written back to the node; indexes with no node are skipped.
    connect(view, &QTreeView::expanded, this, [model](const QModelIndex &index) {
        if (TMenuNode *node = model->No(index))
            node->Expand();
    });
    connect(view, &QTreeView::collapsed, this, [model](const QModelIndex &index) {
        if (TMenuNode *node = model->No(index))
            node->Collapse();
    });
}
