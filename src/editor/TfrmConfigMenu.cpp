#include "TfrmConfigMenu.h"

#include "HostServices.h"
#include "TBarraPesquisa.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "TMenuTreeModel.h"
#include "TMessages.h"
#include "TNetConnection.h"
#include "TNewToolBar.h"
#include "TPreviewMenu.h"
#include "TPreviewMenuBar.h"
#include "TRemoteValue.h"
#include "TfrmPForm00000Bpl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr unsigned int ScSize = 0xF000;
constexpr unsigned int ScMove = 0xF010;
const QSize TamanhoSemHost(1180, 720);

bool dentroDe(const QWidget *widget, const QWidget *area)
{
    return widget && area && (widget == area || area->isAncestorOf(widget));
}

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
        if (event->type() == QEvent::KeyPress)
            return m_form.TeclaDoFormulario(watched, static_cast<QKeyEvent *>(event));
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
// Creation and destruction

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
    // The search fields hold on to the trees: they go before them.
    delete panPesquisaConfig;
    delete panPesquisaPadrao;
    // The views and the toolbar outlive the model they show: take them off it first.
    for (QTreeView *view : {tvwConfigMenu, tvwPadrao}) {
        disconnect(view, nullptr, this, nullptr);
        if (view->selectionModel())
            disconnect(view->selectionModel(), nullptr, this, nullptr);
    }
    disconnect(qApp, &QApplication::focusChanged, this, &TfrmConfigMenu::onFocusChanged);
    // Emptying the stack on its way out tells nobody.
    if (FPilha)
        disconnect(FPilha.get(), nullptr, this, nullptr);
    tobMenus->SetArvore(nullptr);
    tobMenus->SetImagens(nullptr);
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
    form->tbtMenuEfetivo->setVisible(operador);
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
    LiberaEdicao();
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
// Toolkit events that carry the handlers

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
    if (EventoArvore(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmConfigMenu::TeclaDoFormulario(QObject *watched, QKeyEvent *event)
{
    // A key goes first to the focused control and then up through its parents: the form sees it
    // once, on its way to the first of them.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this || !isActiveWindow())
        return false;
    if (widget != QApplication::focusWidget() && !(QApplication::focusWidget() == nullptr && widget == this))
        return false;
    int key = event->key();
    FormKeyDown(key, event->modifiers());
    return key == 0;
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
