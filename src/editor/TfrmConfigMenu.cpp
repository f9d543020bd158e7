#include "TfrmConfigMenu.h"

#include "EMenuError.h"
#include "HostServices.h"
#include "Idioma.h"
#include "LayoutsMenu.h"
#include "MensagensConfigMenu.h"
#include "MetodosRemotos.h"
#include "RegrasErroServidor.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "TIcones.h"
#include "TMenuTreeModel.h"
#include "TMessages.h"
#include "TModulo.h"
#include "TNetConnection.h"
#include "TNewToolBar.h"
#include "TPreviewMenu.h"
#include "TPreviewMenuBar.h"
#include "TSequenciaChamadas.h"
#include "TShowAvi.h"
#include "TfrmPForm00000Bpl.h"
#include "TipoMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr int QtdLinhasCombo = 30;
constexpr int IntervaloExpand = 500;
constexpr unsigned int ScSize = 0xF000;
constexpr unsigned int ScMove = 0xF010;
const QSize TamanhoSemHost(1180, 720);

QLabel *rotulo(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QAction *botao(const QString &name, const QString &hint, const QIcon &icon, QObject *parent)
{
    auto *action = new QAction(icon, hint, parent);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setEnabled(false);
    return action;
}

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

// A swatch and its text in the legend.
QWidget *itemLegenda(const QString &name, const QString &text, const QColor &color, QLabel **labelOut,
                     QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto *swatch = new QFrame(box);
    swatch->setFixedSize(11, 11);
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid #8a9099; border-radius: 2px;").arg(color.name()));
    auto *label = rotulo(name, text, box);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    layout->addWidget(swatch);
    layout->addWidget(label);
    if (labelOut)
        *labelOut = label;
    return box;
}

bool dentroDe(const QWidget *widget, const QWidget *area)
{
    return widget && area && (widget == area || area->isAncestorOf(widget));
}

// A message text with its one "%s" filled in.
QString formata(const QString &modelo, const QString &argumento)
{
    const qsizetype lugar = modelo.indexOf(QLatin1String("%s"));
    if (lugar < 0)
        return modelo;
    return modelo.left(lugar) + argumento + modelo.mid(lugar + 2);
}

// The combo entry of the composite product, whose group configuration can be imported.
const QString EntradaPLS = QStringLiteral("PLS - Pallas Suite");

// Closes a dataset when the operation that filled it ends, whichever way it ends.
class TFechaDataSet final
{
public:
    explicit TFechaDataSet(TClientDataSet &dataSet) : m_dataSet(dataSet) {}
    ~TFechaDataSet() { m_dataSet.close(); }
    TFechaDataSet(const TFechaDataSet &) = delete;
    TFechaDataSet &operator=(const TFechaDataSet &) = delete;

private:
    TClientDataSet &m_dataSet;
};

} // namespace

// Sees every input event of the application before its widget does, so that the input that
// a refused focus move began is dropped.
class TFiltroEntrada final : public QObject
{
public:
    explicit TFiltroEntrada(TfrmConfigMenu &form) : QObject(&form), m_form(form)
    {
        qApp->installEventFilter(this);
    }
    ~TFiltroEntrada() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return m_form.EngoleEntrada(watched, event);
    }

private:
    TfrmConfigMenu &m_form;
};

TRemoteValue &TfrmConfigMenu::varHabTela()
{
    static TRemoteValue valor;
    return valor;
}

// ---------------------------------------------------------------------------------------------
// Creation and the screen

TfrmConfigMenu::TfrmConfigMenu(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmConfigMenu"));
    setWindowTitle(QStringLiteral("Configuração de Menu"));
    connect(qApp, &QApplication::focusChanged, this, &TfrmConfigMenu::onFocusChanged);
    FFiltroEntrada = new TFiltroEntrada(*this);
    CriaNaoVisuais();
    CriaTela();
    FormCreate();
}

TfrmConfigMenu::~TfrmConfigMenu()
{
    delete FFiltroEntrada; // no input reaches an editor that is going away
    FFiltroEntrada = nullptr;
    FormDestroy();
    // The views and the toolbar outlive the model they show: take them off it first.
    for (QTreeView *view : {tvwConfigMenu, tvwPadrao}) {
        disconnect(view, nullptr, this, nullptr);
        if (view->selectionModel())
            disconnect(view->selectionModel(), nullptr, this, nullptr);
    }
    disconnect(qApp, &QApplication::focusChanged, this, &TfrmConfigMenu::onFocusChanged);
    tobMenus->SetArvore(nullptr);
    tobMenus->SetImagens(nullptr);
}

void TfrmConfigMenu::CriaNaoVisuais()
{
    msgPadrao = new TMessages(MensagensConfigMenu(), this);
    msgPadrao->setObjectName(QStringLiteral("msgPadrao"));

    netConfigMenu = std::make_unique<TNetConnection>();
    netConfigMenu->setObjectName(QStringLiteral("netConfigMenu"));
    netConfigMenu->setServerName(QStringLiteral("Bib.rdmDBGeral"));
    connect(netConfigMenu.get(), &TNetConnection::beforeConnect, this,
            &TfrmConfigMenu::netConfigMenuBeforeConnect);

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

    timExpand = new QTimer(this);
    timExpand->setObjectName(QStringLiteral("timExpand"));
    timExpand->setInterval(IntervaloExpand);
    connect(timExpand, &QTimer::timeout, this, &TfrmConfigMenu::timExpandTimer);

    opdImagem = new QFileDialog(this);
    opdImagem->setObjectName(QStringLiteral("opdImagem"));
    opdImagem->setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
    opdImagem->setDefaultSuffix(QStringLiteral("bmp"));
    opdImagem->setFileMode(QFileDialog::ExistingFile);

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

void TfrmConfigMenu::CriaTela()
{
    mnuMenus = menuBar();
    mnuMenus->setObjectName(QStringLiteral("mnuMenus"));

    tobMenus = new TNewToolBar(this);
    tobMenus->setObjectName(QStringLiteral("tobMenus"));
    tobMenus->setVisible(false);
    addToolBar(Qt::TopToolBarArea, tobMenus);
    connect(tobMenus, &TNewToolBar::Modified, this, &TfrmConfigMenu::tobMenusModified);

    FModelo = std::make_unique<TConfigMenuModel>(*FPrevia, *tobMenus);
    FModelo->Contexto().cdsConfigGrupo = cdsConfigGrupo.get();
    tobMenus->SetArvore(&FModelo->tvwConfigMenu());
    tobMenus->SetImagens(&FModelo->imlImagens());
    FBarraPrevia = std::make_unique<TPreviewMenuBar>(*mnuMenus, *FPrevia);
    FModeloConfig =
        std::make_unique<TMenuTreeModel>(FModelo->tvwConfigMenu(), FModelo->imlImagens(),
                                         TTipoArvore::Configurada, QStringLiteral("Menu Configurado"));
    FModeloConfig->SetImagensEstado(imlStatImagens);
    FModeloPadrao =
        std::make_unique<TMenuTreeModel>(FModelo->tvwPadrao(), FModelo->imlImagens(), TTipoArvore::Padrao,
                                         QStringLiteral("Menu Padrão do Sistema"));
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
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(6);
    layout->addWidget(CriaFiltro());

    splPadrao = new QSplitter(Qt::Horizontal, central);
    splPadrao->setObjectName(QStringLiteral("splPadrao"));
    splPadrao->setChildrenCollapsible(true);
    splPadrao->setHandleWidth(6);
    splPadrao->addWidget(CriaLadoEsquerdo());
    tvwPadrao = arvore(QStringLiteral("tvwPadrao"), splPadrao);
    LigaArvore(tvwPadrao, FModeloPadrao.get());
    splPadrao->addWidget(tvwPadrao);
    splPadrao->setStretchFactor(0, 1);
    splPadrao->setStretchFactor(1, 0);
    splPadrao->setCollapsible(0, false);
    splPadrao->setCollapsible(1, true);
    layout->addWidget(splPadrao, 1);

    layout->addWidget(CriaPropriedades());
    setCentralWidget(central);
    CriaStatus();

    lblCodTela = rotulo(QStringLiteral("lblCodTela"), QString::fromLatin1(CodigoTela), panFiltro);
    lblCodTela->setVisible(false);
}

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
    LigaArvore(tvwConfigMenu, FModeloConfig.get());
    // The selection keeps its strong colour when the tree has no focus: it never hides.
    QPalette paleta = tvwConfigMenu->palette();
    paleta.setColor(QPalette::Inactive, QPalette::Highlight,
                    paleta.color(QPalette::Active, QPalette::Highlight));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    paleta.color(QPalette::Active, QPalette::HighlightedText));
    tvwConfigMenu->setPalette(paleta);
    tvwConfigMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvwConfigMenu, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppmHabilita->popup(tvwConfigMenu->viewport()->mapToGlobal(pos)); });
    connect(tvwConfigMenu, &QAbstractItemView::doubleClicked, this, &TfrmConfigMenu::tvwConfigMenuDblClick);
    colunaLayout->addWidget(tvwConfigMenu, 1);
    colunaLayout->addWidget(CriaLegenda());
    layout->addWidget(coluna, 1);

    layout->addWidget(CriaSeparador());
    return lado;
}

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
    return tobItem;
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
    edtTipoMenu->setReadOnly(true);
    edtTipoMenu->setFocusPolicy(Qt::NoFocus);
    cbbTipoMenu = new QComboBox(panItemProp);
    cbbTipoMenu->setObjectName(QStringLiteral("cbbTipoMenu"));
    cbbTipoMenu->addItems(TipoMenu::Textos());
    cbbTipoMenu->setVisible(false);

    lblCodigoTela = rotulo(QStringLiteral("lblCodigoTela"), QStringLiteral("Código da Tela"), panItemProp);
    edtCodBPL = new QLineEdit(panItemProp);
    edtCodBPL->setObjectName(QStringLiteral("edtCodBPL"));
    edtCodBPL->setReadOnly(true);
    edtCodBPL->setFocusPolicy(Qt::NoFocus);
    edtCodBPL->setMaxLength(10);
    lblCodigoTela->setBuddy(edtCodBPL);

    lblDescricao = rotulo(QStringLiteral("lblDescricao"), QStringLiteral("Descrição"), panItemProp);
    edtDescricao = new QLineEdit(panItemProp);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(80);
    lblDescricao->setBuddy(edtDescricao);

    lblAtalho = rotulo(QStringLiteral("lblAtalho"), QStringLiteral("Atalho"), panItemProp);
    htkAtalho = new QKeySequenceEdit(panItemProp);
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

QString TfrmConfigMenu::PainelStatus(int panel) const
{
    if (panel == 0)
        return FPainelStatus0->text();
    if (panel == 1)
        return FPainelStatus1->text();
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Openers

std::unique_ptr<TfrmConfigMenu> TfrmConfigMenu::Cria(QChar tipoOperGrup, const QString &code,
                                                     const QString &name)
{
    auto form = std::make_unique<TfrmConfigMenu>();
    const bool operador = tipoOperGrup == u'O';
    form->FTipoOperGrup = operador ? u'O' : u'G';
    form->FCodOperGrup = code;
    TContextoMenu &contexto = form->FModelo->Contexto();
    contexto.FTipoOperGrup = QString(form->FTipoOperGrup);
    contexto.FCodOperGrup = code;
    form->FModeloConfig->SetOperador(operador);
    form->lblOperGrup->setText(
        form->msgPadrao->Msg(operador ? QStringLiteral("Operador") : QStringLiteral("Grupo")));
    form->lblValOperGrup->setText(code % QStringLiteral(" - ") % name);
    form->lblHabGrupo->setVisible(operador);
    return form;
}

void TfrmConfigMenu::CriaMenuOperador(const QString &code, const QString &name)
{
    Cria(u'O', code, name)->ShowModal();
}

void TfrmConfigMenu::CriaMenuGrupo(const QString &code, const QString &name)
{
    Cria(u'G', code, name)->ShowModal();
}

void TfrmConfigMenu::ShowModal()
{
    QEventLoop laco;
    FLacoModal = &laco;
    setWindowModality(Qt::ApplicationModal);
    show();
    if (isVisible())
        laco.exec(QEventLoop::DialogExec);
    FLacoModal = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void TfrmConfigMenu::FormCreate()
{
    PosicionaSobreAreaDeTrabalho();
    FArrastando = false;
    FComoFilho = false;
    FHoraSobre = 0;
    FSaiuFiltro = false;
    FSalvou = false;
    FSalvarAnterior = false;
    FSistemas.clear();
    timExpand->start();
    Trad(this);
}

void TfrmConfigMenu::PosicionaSobreAreaDeTrabalho()
{
    QWidget *area = nullptr;
    QWidget *principal = HostMainForm();
    if (auto *host = qobject_cast<TfrmPForm00000Bpl *>(principal))
        area = host->workArea();
    else if (auto *janela = qobject_cast<QMainWindow *>(principal))
        area = janela->centralWidget();

    if (area && area->isVisible()) {
        FPosicaoFixa = area->mapToGlobal(QPoint(0, 0));
        FPosicaoDefinida = true;
        FMovendo = true;
        move(FPosicaoFixa);
        resize(area->size());
        FMovendo = false;
        setFixedSize(area->size());
        return;
    }
    // No host window to cover: a window of the usual size in the middle of the screen.
    QSize tamanho = TamanhoSemHost;
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size());
    resize(tamanho);
    setFixedSize(tamanho);
}

void TfrmConfigMenu::FixaJanela()
{
    // The frame is known only once the window is on screen: keep the whole window, title bar
    // included, inside the work area that it covers.
    if (!FPosicaoDefinida)
        return;
    const QSize moldura = frameGeometry().size() - geometry().size();
    if (moldura.isEmpty() || moldura == QSize(0, 0))
        return;
    setFixedSize(size() - moldura);
}

void TfrmConfigMenu::FormShow()
{
    QString resposta;
    try {
        resposta = BuscaSistemas(PrefixoIdioma(GetTradArq()));
    } catch (const ENetError &erro) {
        // The editor stays open without systems; the user can only close it.
        MostraMensagem(erro.message(), TMsgDlgType::Error, this);
        return;
    }
    PreencheSistemas(resposta);
}

QString TfrmConfigMenu::BuscaSistemas(const QString &prefixo)
{
    const TSequenciaChamadas sequencia(*netConfigMenu);
    return GetSistemasMenu(*netConfigMenu, prefixo);
}

void TfrmConfigMenu::PreencheSistemas(const QString &resposta)
{
    if (resposta.isEmpty())
        return;
    FSistemas = resposta.split(QStringLiteral("\r\n"));
    if (!FSistemas.isEmpty() && FSistemas.last().isEmpty())
        FSistemas.removeLast();

    struct TEntrada
    {
        QString texto;
        int linha;
    };
    std::vector<TEntrada> entradas;
    for (int i = 0; i < FSistemas.size(); ++i) {
        const QString &linha = FSistemas.at(i);
        const qsizetype igual = linha.indexOf(u'=');
        const QString code = igual < 0 ? QString() : linha.left(igual);
        const QString variante = code.left(3).compare(QLatin1String("KVR"), Qt::CaseInsensitive) == 0
                                     ? msgPadrao->Msg(code)
                                     : QString();
        for (int m = 0; m < QtdModulos; ++m) {
            if (SiglaModulo(m).compare(code, Qt::CaseInsensitive) == 0) {
                entradas.push_back({code.toUpper() % QStringLiteral(" - ") % NomeModulo(m), i});
                break;
            }
            if (!variante.isEmpty()) {
                entradas.push_back({code.left(3).toUpper() % QStringLiteral(" - ") % NomeModulo(modKVR) %
                                        QStringLiteral(" (") % code.mid(3, 3) % QStringLiteral(" - ") %
                                        variante % QStringLiteral(")"),
                                    i});
                break;
            }
        }
    }
    std::stable_sort(entradas.begin(), entradas.end(), [](const TEntrada &a, const TEntrada &b) {
        const int semCaixa = a.texto.compare(b.texto, Qt::CaseInsensitive);
        return semCaixa != 0 ? semCaixa < 0 : a.texto < b.texto;
    });
    for (const TEntrada &entrada : entradas)
        cbbSistema->addItem(entrada.texto, entrada.linha);
    cbbSistema->setCurrentIndex(-1);
    cbbSistema->setFocus();
}

QString TfrmConfigMenu::CodigoSistema(int comboIndex) const
{
    if (comboIndex < 0 || comboIndex >= cbbSistema->count())
        return QString();
    bool ok = false;
    const int linha = cbbSistema->itemData(comboIndex).toInt(&ok);
    if (!ok || linha < 0 || linha >= FSistemas.size())
        return QString();
    return FSistemas.at(linha).section(u'=', 0, 0);
}

void TfrmConfigMenu::FormClose(TCloseAction &action)
{
    if (FModificado) {
        switch (ConfirmaSimNaoCancela(msgPadrao->Msg(QStringLiteral("ConfirmClose")), this)) {
        case TResposta::Sim:
            // A configuration the server did not take keeps the editor open.
            if (!Salva()) {
                action = TCloseAction::caNone;
                return;
            }
            break;
        case TResposta::Nao:
            break;
        default:
            action = TCloseAction::caNone;
            return;
        }
    }
    if (!FSalvou)
        return;
    if (auto *host = qobject_cast<TfrmPForm00000Bpl *>(HostMainForm()))
        host->LoadMenus();
}

void TfrmConfigMenu::FormDestroy()
{
    FSistemas.clear();
    SetUnloadBPL(&staticMetaObject, this);
}

void TfrmConfigMenu::netConfigMenuBeforeConnect()
{
    netConfigMenu->setHost(WebURL());
    netConfigMenu->setPort(WebPort());
    netConfigMenu->setToken(WebToken());
}

int TfrmConfigMenu::LarguraPadraoAtual() const
{
    // A tree that the splitter has collapsed keeps its last geometry: the splitter knows better.
    return tvwPadrao->isVisible() ? splPadrao->sizes().value(1) : 0;
}

void TfrmConfigMenu::sbtEsconderPadraoClick()
{
    const QList<int> tamanhos = splPadrao->sizes();
    const int total = tamanhos.value(0) + tamanhos.value(1);
    const int largura = LarguraPadraoAtual() != 0 ? 0 : tvwConfigMenu->width() / 2;
    splPadrao->setSizes({total - largura, largura});
}

bool TfrmConfigMenu::ComandoRecusado(unsigned int command)
{
    const unsigned int comando = command & 0xFFF0u;
    return comando == ScSize || comando == ScMove;
}

// ---------------------------------------------------------------------------------------------
// Toolkit events that carry the handlers above

void TfrmConfigMenu::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (splPadrao->sizes().value(1) != LarguraPadrao) {
        const int total = splPadrao->sizes().value(0) + splPadrao->sizes().value(1);
        splPadrao->setSizes({total - LarguraPadrao, LarguraPadrao});
    }
    FormShow();
    QTimer::singleShot(0, this, &TfrmConfigMenu::FixaJanela);
}

void TfrmConfigMenu::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (FLacoModal && !event->spontaneous())
        FLacoModal->quit();
}

void TfrmConfigMenu::closeEvent(QCloseEvent *event)
{
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    if (action == TCloseAction::caNone)
        event->ignore();
    else
        event->accept();
}

void TfrmConfigMenu::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The window manager may move a window by other means than a system command: put it back.
    if (!FPosicaoDefinida || FMovendo || pos() == FPosicaoFixa)
        return;
    QTimer::singleShot(0, this, [this] {
        FMovendo = true;
        move(FPosicaoFixa);
        FMovendo = false;
    });
}

bool TfrmConfigMenu::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
#ifdef Q_OS_WIN
    if (eventType == "windows_generic_MSG") {
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SYSCOMMAND && ComandoRecusado(static_cast<unsigned int>(msg->wParam))) {
            *result = 0;
            return true;
        }
    }
#endif
    return QMainWindow::nativeEvent(eventType, message, result);
}

bool TfrmConfigMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panSeparador && event->type() == QEvent::MouseButtonDblClick) {
        sbtEsconderPadraoClick();
        return true;
    }
    if (watched == lblHabGrupo &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        if (QWidget *entrada = lblHabGrupo->parentWidget())
            entrada->setVisible(event->type() == QEvent::ShowToParent);
    }
    // A mouse press in either tree ends the time after leaving the filter area.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == tvwConfigMenu->viewport() || watched == tvwPadrao->viewport()))
        FSaiuFiltro = false;
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmConfigMenu::EngoleEntrada(QObject *watched, QEvent *event)
{
    if (!FRecusaPendente && !FEngolirSoltura)
        return false;
    const QEvent::Type tipo = event->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick &&
        tipo != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this || dentroDe(widget, panFiltro))
        return false;
    if (tipo == QEvent::MouseButtonRelease) {
        if (!FEngolirSoltura)
            return false;
        FEngolirSoltura = false;
        return true;
    }
    if (!FRecusaPendente)
        return false;
    // The press that moved the focus out of the filter area, delivered after the refusal.
    FEngolirSoltura = true;
    return true;
}

void TfrmConfigMenu::onFocusChanged(QWidget *, QWidget *now)
{
    // Focus in other windows (questions, the combo's own list) and in the menus that never take
    // it on the platform is neither an entry into the filter area nor a way out of it.
    if (FTratandoSaida || !now || now->window() != this || dentroDe(now, mnuMenus) || dentroDe(now, tobMenus))
        return;
    const bool noFiltro = dentroDe(now, panFiltro);
    if (noFiltro && !FFocoNoFiltro) {
        FFocoNoFiltro = true;
        panFiltroEnter();
    } else if (!noFiltro && FFocoNoFiltro) {
        FFocoNoFiltro = false;
        FTratandoSaida = true;
        try {
            panFiltroExit();
        } catch (const std::exception &erro) {
            // Nothing may cross the event loop from here: an unforeseen failure ends the change
            // of system as a refusal does, after telling the user.
            FTratandoSaida = false;
            RecusaSaida();
            MostraMensagem(QString::fromUtf8(erro.what()), TMsgDlgType::Error, this);
            return;
        }
        FTratandoSaida = false;
    }
}

void TfrmConfigMenu::LigaArvore(QTreeView *view, TMenuTreeModel *model)
{
    view->setModel(model);
    view->setIconSize(model->TamanhoIcone());
    view->viewport()->installEventFilter(this);

    // The tree's own selection is the one that counts; the view shows it and reports the user's.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, model](const QModelIndex &current) {
                if (!FSincronizandoSelecao)
                    model->Arvore().Select(model->No(current));
            });
    connect(model, &TMenuTreeModel::SelecaoAlterada, this, [this, view](const QModelIndex &current) {
        FSincronizandoSelecao = true;
        view->selectionModel()->setCurrentIndex(
            current, current.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
        FSincronizandoSelecao = false;
        if (view == tvwConfigMenu)
            tvwConfigMenuChange();
    });
    connect(model, &TMenuTreeModel::ExpansaoAlterada, view,
            [view](const QModelIndex &index, bool expanded) { view->setExpanded(index, expanded); });
    connect(model, &TMenuTreeModel::ArvoreRecarregada, view, [view, model] {
        for (TMenuNode *node : model->Arvore().Nodes())
            if (node->Expanded() && node->HasChildren())
                view->setExpanded(model->Indice(node), true);
    });
    connect(view, &QTreeView::expanded, this, [model](const QModelIndex &index) {
        if (TMenuNode *node = model->No(index))
            node->Expand();
    });
    connect(view, &QTreeView::collapsed, this, [model](const QModelIndex &index) {
        if (TMenuNode *node = model->No(index))
            node->Collapse();
    });
}

// ---------------------------------------------------------------------------------------------
// Choosing a system

void TfrmConfigMenu::panFiltroEnter()
{
    if (!FSaiuFiltro)
        FIndiceSistema = cbbSistema->currentIndex();
}

void TfrmConfigMenu::panFiltroExit()
{
    FSaiuFiltro = true;
    const int selecionado = cbbSistema->currentIndex();
    if (selecionado < 0) {
        RecusaSaida();
        return;
    }
    if (selecionado == FIndiceSistema)
        return;

    if (FModificado) {
        switch (ConfirmaSimNaoCancela(msgPadrao->Msg(QStringLiteral("ConfirmChange")), this)) {
        case TResposta::Sim:
            FSalvarAnterior = true;
            if (!Salva()) {
                // What the server did not take stays in the editor, under its own system.
                FSalvarAnterior = false;
                RestauraSistema();
                RecusaSaida();
                return;
            }
            LimpaTela();
            break;
        case TResposta::Nao:
            LimpaTela();
            break;
        default:
            RestauraSistema();
            RecusaSaida();
            return;
        }
    } else {
        LimpaTela();
    }

    const QString pergunta = formata(msgPadrao->Msg(QStringLiteral("ConfCargaMenu")), lblOperGrup->text());
    if (ConfirmaSimNao(pergunta, this) != TResposta::Sim || !CarregaSistema(selecionado))
        RecusaSaida();
}

void TfrmConfigMenu::RecusaSaida()
{
    FFocoNoFiltro = true;
    cbbSistema->setFocus(Qt::OtherFocusReason);
    // The press that took the focus away is still on its way to its widget: it goes nowhere.
    FRecusaPendente = true;
    QTimer::singleShot(0, this, [this] { FRecusaPendente = false; });
}

void TfrmConfigMenu::RestauraSistema()
{
    // Without a recorded entry the previous one is the system whose configuration is held.
    cbbSistema->setCurrentIndex(FIndiceSistema >= 0 ? FIndiceSistema : FIndiceCarregado);
}

void TfrmConfigMenu::LimpaTela()
{
    FModelo->ClearTree(FModelo->tvwConfigMenu(), true);
    FModelo->ClearTree(FModelo->tvwPadrao(), false);
    FModificado = false;
    FPainelStatus0->clear();
    FPainelStatus1->clear();
    for (QAction *botao : {tbtSalvar, tbtAlterar, tbtIncluir, tbtExcluir, tbtImportar, tbtLimpaMenu,
                           tbtResetPadrao, tbtConfigMenuPLS})
        botao->setEnabled(false);
    FIndiceSistema = -1;
    FSalvarAnterior = false;
    FIndiceCarregado = -1;
    FModelo->Contexto().Sistema.clear();
}

bool TfrmConfigMenu::CarregaSistema(int indice)
{
    const bool operador = FTipoOperGrup == u'O';
    const QString sistema = SistemaComIdioma(CodigoSistema(indice), RetornaIdioma());
    const auto msg = [this](const QString &chave) { return msgPadrao->Msg(chave); };

    TRemoteValue padrao;
    TRemoteValue configuracao;
    TRemoteValue grupo;
    {
        TShowAvi espera(this, TShowAvi::AguardaServidor);
        try {
            TSequenciaChamadas sequencia(*netConfigMenu);
            padrao = GetMenuPadrao(*netConfigMenu, sistema);
            configuracao = GetMenuConfigurado(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup, sistema);
            varHabTela() = configuracao;
            if (operador)
                grupo = GetGruposOperador(*netConfigMenu, sistema, FCodOperGrup);
        } catch (const ENetError &erro) {
            espera.hide();
            MostraMensagem(erro.message(), TMsgDlgType::Error, this);
            return false;
        }
    }

    std::optional<QString> falha = FalhaMenu(padrao, msg);
    if (!falha)
        falha = FalhaMenu(configuracao, msg);
    if (!falha && operador)
        falha = FalhaGrupo(grupo, msg);
    // Every answer is read before any dataset or tree of the editor takes anything of them.
    auto novoPadrao = std::make_unique<TClientDataSet>();
    auto novaConfiguracao = std::make_unique<TClientDataSet>();
    auto novoGrupo = std::make_unique<TClientDataSet>();
    if (!falha) {
        try {
            novoPadrao->setData(padrao.packet());
            novaConfiguracao->setData(configuracao.packet());
            if (operador)
                novoGrupo->setData(grupo.packet());
        } catch (const EDatabaseError &erro) {
            falha = msg(QStringLiteral("ErroMenu")) + erro.message();
        }
    }
    if (falha) {
        MostraMensagem(*falha, TMsgDlgType::Custom, this);
        return false;
    }

    try {
        TShowAvi processando(this, TShowAvi::Processando);
        std::swap(cdsConfigPadrao, novoPadrao);
        if (operador) {
            std::swap(cdsConfigGrupo, novoGrupo);
            FModelo->Contexto().cdsConfigGrupo = cdsConfigGrupo.get();
        } else {
            tbtConfigMenuPLS->setEnabled(cbbSistema->itemText(indice) == EntradaPLS);
        }
        FModelo->ClearTree(FModelo->tvwConfigMenu(), true);
        FModelo->imlImagens().Clear();
        FModelo->LoadTree(FModelo->tvwPadrao(), *cdsConfigPadrao, false, false);
        FIndiceCarregado = indice;
        FModelo->Contexto().Sistema = CodigoSistema(indice);

        tbtResetPadrao->setEnabled(!FModelo->tvwPadrao().IsEmpty());
        tbtImportar->setEnabled(tbtResetPadrao->isEnabled());
        tbtLimpaMenu->setEnabled(!FModelo->tvwConfigMenu().IsEmpty());

        if (novaConfiguracao->isEmpty()) {
            processando.hide();
            const int escolha =
                msgPadrao->ShowMsgAlert(QStringLiteral("EscOpcoes"), TMsgDlgType::Confirmation,
                                        {QStringLiteral("OpcHabil"), QStringLiteral("OpcDesabil")}, 0, this);
            TShowAvi gerando(this, TShowAvi::Processando);
            if (escolha == TMessages::PrimeiroBotao)
                mnuOpcHabilClick();
            else
                mnuOpcDesabilClick();
        } else {
            novaConfiguracao->setLogChanges(false);
            FModelo->LoadTree(FModelo->tvwConfigMenu(), *novaConfiguracao, true, false);
        }
    } catch (const std::runtime_error &erro) {
        // A menu that cannot be read to the end is not offered half: the editor stays reset.
        LimpaTela();
        const auto *menu = dynamic_cast<const EMenuError *>(&erro);
        const auto *dados = dynamic_cast<const EDatabaseError *>(&erro);
        const QString texto = menu    ? menu->message()
                              : dados ? dados->message()
                                      : QString::fromUtf8(erro.what());
        MostraMensagem(msg(QStringLiteral("ErroMenu")) + texto, TMsgDlgType::Error, this);
        return false;
    }

    FModificado = false;
    FPainelStatus0->clear();
    tbtSalvar->setEnabled(false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

void TfrmConfigMenu::tbtIncluirClick() {}

void TfrmConfigMenu::tbtAlterarClick() {}

void TfrmConfigMenu::tbtExcluirClick() {}

void TfrmConfigMenu::sbtResetPadraoClick()
{
    QWidget *widget = tobSeparador->widgetForAction(tbtResetPadrao);
    if (!widget)
        return;
    ppmLoadOpc->popup(widget->mapToGlobal(QPoint(0, widget->height())));
}

void TfrmConfigMenu::tbtImportarClick() {}

void TfrmConfigMenu::tbtSalvarClick()
{
    Salva();
}

bool TfrmConfigMenu::Salva()
{
    // Always the system whose configuration the trees hold, whatever the combo shows meanwhile.
    const QString sistema = CodigoSistema(FIndiceCarregado);
    if (sistema.isEmpty())
        return true; // nothing loaded, nothing to store
    if (sistema == SiglaModulo(ModuloAtiv()))
        FSalvou = true;

    const bool operador = FTipoOperGrup == u'O';
    TClientDataSet &destino = operador ? *cdsMenuOper : *cdsMenuGrupOp;
    destino.createDataSet(operador ? LayoutsMenu::CamposMenuOper() : LayoutsMenu::CamposMenuGrupOp());
    const TFechaDataSet fecha(destino);
    FModelo->Contexto().Sistema = sistema;

    TRemoteValue resultado;
    QString erro;
    try {
        FModelo->SaveToCDS(destino);
        TShowAvi gravando(this, TShowAvi::Processando, msgPadrao->Msg(QStringLiteral("GravandoDados")));
        TSequenciaChamadas sequencia(*netConfigMenu);
        resultado = SetMenu(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup, sistema, destino);
    } catch (const ENetError &falha) {
        erro = falha.message();
    } catch (const EMenuError &falha) {
        erro = falha.message();
    } catch (const EDatabaseError &falha) {
        erro = falha.message();
    }

    if (erro.isEmpty() && !resultado.isText()) {
        // Only now that the server holds it is the configuration no longer modified.
        FModificado = false;
        FPainelStatus0->clear();
        tbtSalvar->setEnabled(false);
        return true;
    }
    if (resultado.isText())
        MensErro(resultado.text(), true);
    else
        MostraMensagem(erro, TMsgDlgType::Error, this);
    // The work is not on the server: closing or leaving the system has to ask again.
    tobMenusModified();
    return false;
}

void TfrmConfigMenu::tbtLimpaMenuClick()
{
    const QString pergunta = formata(msgPadrao->Msg(QStringLiteral("ConfLimpaMenu")), lblOperGrup->text());
    if (ConfirmaSimNao(pergunta, this) != TResposta::Sim)
        return;
    FModelo->ClearTree(FModelo->tvwConfigMenu(), true);
    tobMenusModified();
    tbtLimpaMenu->setEnabled(false);
    // The operator's groups grant screens: he chooses at once how to fill the menu again.
    if (FTipoOperGrup == u'O' && FModelo->TemConcessoesGrupo())
        sbtResetPadraoClick();
}

void TfrmConfigMenu::tbtConfigMenuPLSClick() {}

void TfrmConfigMenu::ppmHabilitaPopup() {}

void TfrmConfigMenu::mnuHabilitadoClick() {}

void TfrmConfigMenu::mnuOpcHabilClick()
{
    if (!cdsConfigPadrao->active())
        return;
    // Every default item now counts as part of the configuration.
    for (TMenuNode *node : FModelo->tvwPadrao().Nodes()) {
        TDadosMenu *dados = node->Data();
        if (!dados || dados->TipoMenu >= 0)
            continue;
        dados->TipoMenu = TipoMenu::Complemento(dados->TipoMenu);
        node->Changed();
    }
    FModelo->LoadTree(FModelo->tvwConfigMenu(), *cdsConfigPadrao, true, true);
    tobMenusModified();
}

void TfrmConfigMenu::mnuOpcDesabilClick()
{
    // Until the disabled options have their own loading, they load what the enabled ones do.
    mnuOpcHabilClick();
}

void TfrmConfigMenu::mnuOpcHabTelaClick() {}

void TfrmConfigMenu::btnConfirmaClick() {}

void TfrmConfigMenu::btnCancelaClick() {}

void TfrmConfigMenu::sbtPesqImageClick() {}

void TfrmConfigMenu::sbtDelImageClick()
{
    imgItem->clear();
}

TComandosEditor TfrmConfigMenu::ComandosAtuais() const
{
    TComandosEditor comandos;
    comandos.tbtResetPadrao = tbtResetPadrao->isEnabled();
    comandos.tbtImportar = tbtImportar->isEnabled();
    comandos.tbtSalvar = tbtSalvar->isEnabled();
    comandos.tbtLimpaMenu = tbtLimpaMenu->isEnabled();
    comandos.tbtAlterar = tbtAlterar->isEnabled();
    comandos.tbtExcluir = tbtExcluir->isEnabled();
    comandos.tbtIncluir = tbtIncluir->isEnabled();
    return comandos;
}

void TfrmConfigMenu::AplicaComandos(const TComandosEditor &comandos)
{
    tbtResetPadrao->setEnabled(comandos.tbtResetPadrao);
    tbtImportar->setEnabled(comandos.tbtImportar);
    tbtSalvar->setEnabled(comandos.tbtSalvar);
    tbtLimpaMenu->setEnabled(comandos.tbtLimpaMenu);
    tbtAlterar->setEnabled(comandos.tbtAlterar);
    tbtExcluir->setEnabled(comandos.tbtExcluir);
    tbtIncluir->setEnabled(comandos.tbtIncluir);
}

void TfrmConfigMenu::tvwConfigMenuChange()
{
    const TMenuTree &arvore = FModelo->tvwConfigMenu();
    const TEstadoEdicao estado{FIncluindo, FAlterando, FModificado};
    AplicaComandos(DisponibilidadeComandos(ComandosAtuais(), arvore, estado));
    const TMenuNode *selecionado = arvore.Selected();
    if (selecionado && selecionado->Data())
        FPainelStatus1->setText(selecionado->Text());
}

void TfrmConfigMenu::tvwConfigMenuDblClick() {}

void TfrmConfigMenu::timExpandTimer() {}

void TfrmConfigMenu::tobMenusModified()
{
    FModificado = true;
    FPainelStatus0->setText(QStringLiteral("Modificado"));
    tbtSalvar->setEnabled(true);
}
