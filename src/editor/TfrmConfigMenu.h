#pragma once

#include "TDisponibilidade.h"
#include "TEdicaoMenu.h"

#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QFileDialog;
class QFrame;
class QIcon;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QUndoCommand;
class TBarraPesquisa;
class THotKey;
class TMenuNode;
class TMenuTree;
class TClientDataSet;
class TConfigMenuModel;
class TMenuTreeModel;
class TMessages;
class TNetConnection;
class TNewToolBar;
class TPreviewMenu;
class TPreviewMenuBar;
class TfrmMenuEfetivo;
class TRemoteValue;
class TfrmComparaMenu;
class TMenuPlano;
struct TOrigemComparacao;

// What the close handler may do with a close request.
enum class TCloseAction
{
    caNone, // the editor stays open
    caHide, // the modal editor hides, which ends its modal loop
    caFree,
    caMinimize,
};

// The menu configuration editor (screen GER50000): the configured menu of one operator or group
// on the left, the default menu of the chosen system on the right, the preview menu bar on top.
class TfrmConfigMenu final : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr const char *CodigoTela = "GER50000";
    static constexpr int LarguraPadrao = 318; // width of the default tree at start

    explicit TfrmConfigMenu(QWidget *parent = nullptr);
    ~TfrmConfigMenu() override;

    // The openers: create the editor for an operator or a group, show it modally and destroy it
    // when its modal loop ends.
    static void CriaMenuOperador(const QString &code, const QString &name);
    static void CriaMenuGrupo(const QString &code, const QString &name);
    // The part of the openers that comes before the modal show; tests show the editor themselves.
    static std::unique_ptr<TfrmConfigMenu> Cria(QChar tipoOperGrup, const QString &code, const QString &name);

    // Shows the editor modally; returns when it has been hidden (closed).
    void ShowModal();

    // The system code (the part before "=") of the system line that a combo entry addresses;
    // empty for an index without an entry.
    QString CodigoSistema(int comboIndex) const;

    // State, for whoever has to look at it.
    QChar TipoOperGrup() const { return FTipoOperGrup; }
    QString CodOperGrup() const { return FCodOperGrup; }
    const QStringList &Sistemas() const { return FSistemas; }
    bool Modificado() const { return FModificado; }
    bool Salvou() const { return FSalvou; }
    int IndiceSistema() const { return FIndiceSistema; }
    bool SaiuFiltro() const { return FSaiuFiltro; }
    bool SalvarAnterior() const { return FSalvarAnterior; }
    QString PainelStatus(int panel) const;
    TNetConnection &Conexao() { return *netConfigMenu; }

    // The combo index of the system whose configuration the editor holds; -1 when it holds none.
    int IndiceCarregado() const { return FIndiceCarregado; }

    // The model behind the trees, the preview menu and the toolbar, and the views' item models.
    TConfigMenuModel &Modelo() { return *FModelo; }
    TPreviewMenu &Previa() { return *FPrevia; }
    TPreviewMenuBar &BarraPrevia() { return *FBarraPrevia; }
    TMenuTreeModel &ModeloConfig() { return *FModeloConfig; }
    TMenuTreeModel &ModeloPadrao() { return *FModeloPadrao; }
    // The editing steps since the system was loaded; clean where it was loaded or last saved.
    QUndoStack &PilhaDesfazer() { return *FPilha; }

    // The last configuration fetched when a system was chosen, exactly as the server sent it.
    // It outlives the editor: it lives as long as the module is loaded.
    static TRemoteValue &varHabTela();

    // The width of the default tree as the user sees it; 0 while it is hidden.
    int LarguraPadraoAtual() const;

    // The rule of the fixed window: true when the system command is one that the editor refuses
    // (size and move); the window manager's command is then answered without being carried out.
    static bool ComandoRecusado(unsigned int command);

    // The close handler: receives the close action and may change it (kept off the slots, whose
    // argument types the meta-object system would have to know).
    void FormClose(TCloseAction &action);

    // The mouse and drag events of both trees, as the views deliver them; tests call them
    // directly, since a real drag cannot run without a display. Positions are in the tree's
    // viewport; the source of a drag is the view it began in. Invokable, so that a test of the
    // host, which loads the module at run time, can reach them too.
    Q_INVOKABLE void tvwConfigMenuMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                            const QPoint &pos);
    Q_INVOKABLE void tvwPadraoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                        const QPoint &pos);
    Q_INVOKABLE void tvwConfigMenuMouseMove(Qt::KeyboardModifiers shift, const QPoint &pos);
    Q_INVOKABLE void tvwPadraoMouseMove(Qt::KeyboardModifiers shift, const QPoint &pos);
    Q_INVOKABLE void tvwConfigMenuMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                          const QPoint &pos);
    Q_INVOKABLE void tvwPadraoMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos);
    Q_INVOKABLE bool tvwConfigMenuDragOver(QObject *source, const QPoint &pos);
    Q_INVOKABLE bool tvwPadraoDragOver(QObject *source, const QPoint &pos);
    Q_INVOKABLE void tvwConfigMenuDragDrop(QObject *source, const QPoint &pos);
    Q_INVOKABLE void tvwConfigMenuEndDrag();

    // Every key pressed on the editor, before the focused control sees it; a key set to 0 goes
    // no further.
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift);

    // Drag state, for whoever has to look at it.
    bool Arrastando() const { return FArrastando; }
    bool ComoFilho() const { return FComoFilho; }
    TMenuNode *NoArrastado() const;
    TMenuNode *NoSobre() const;
    double HoraSobre() const { return FHoraSobre; }
    bool Incluindo() const { return FIncluindo; }
    bool Alterando() const { return FAlterando; }
    Qt::CursorShape CursorArrasto() const { return FCursorArrasto; }
    QImage ImagemItem() const { return FImagemItem; }

    // Seams for tests: the clock of the hover expansion (days, as the hover time is kept), the
    // start of a drag, and the choice of a picture file.
    void SetRelogio(std::function<double()> relogio) { FRelogio = std::move(relogio); }
    void SetIniciaArrasto(std::function<void(QTreeView *)> inicia) { FIniciaArrasto = std::move(inicia); }
    void SetEscolheImagem(std::function<QString()> escolhe) { FEscolheImagem = std::move(escolhe); }
    // The choice of a revision in the history (0: none), and the comparison offered when another
    // administrator stored the configuration meanwhile (not offered while unset).
    void SetEscolheRevisao(std::function<qint64(TClientDataSet &revisoes)> escolhe)
    {
        FEscolheRevisao = std::move(escolhe);
    }
    void SetComparaVersoes(std::function<void(qint64 gravada)> compara)
    {
        FComparaVersoes = std::move(compara);
    }
    // "Comparar com…" while it is open; null otherwise.
    TfrmComparaMenu *Comparacao() const;
    // What becomes of the effective menu's dialog (shown modally while unset).
    void SetMostraMenuEfetivo(std::function<void(TfrmMenuEfetivo &)> mostra)
    {
        FMostraMenuEfetivo = std::move(mostra);
    }
    // Who else has the configuration open, as the status bar shows it.
    QString OutrasEdicoes() const;
    // The revision of the configuration as it was read or last stored here ("" for one read
    // without rows).
    const QString &VersaoConfig() const { return FVersaoConfig; }

public Q_SLOTS:
    // Frame and lifecycle.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void netConfigMenuBeforeConnect();
    void sbtEsconderPadraoClick();

    // Filter area.
    void panFiltroEnter();
    void panFiltroExit();

    // Commands of the item tool bar, the separator strip and the popups.
    void tbtIncluirClick();
    void tbtAlterarClick();
    void tbtExcluirClick();
    void sbtResetPadraoClick();
    void tbtImportarClick();
    void tbtSalvarClick();
    void tbtLimpaMenuClick();
    void tbtConfigMenuPLSClick();
    void ppmHabilitaPopup();
    void mnuHabilitadoClick();
    void mnuOpcHabilClick();
    void mnuOpcDesabilClick();
    void mnuOpcHabTelaClick();

    // Properties panel.
    void btnConfirmaClick();
    void btnCancelaClick();
    void sbtPesqImageClick();
    void sbtDelImageClick();

    // Trees, timer, availability and the modification mark.
    void tvwConfigMenuChange();
    void tvwConfigMenuDblClick();
    void timExpandTimer();
    void tobMenusModified();

    // Undo and redo of the editing steps.
    void tbtDesfazerClick();
    void tbtRefazerClick();

    // Ctrl+F: the search field of the focused tree.
    void actPesquisarClick();

    // The history of the configuration.
    void tbtHistoricoClick();
    // The comparison with another menu, from which differences are taken over.
    void tbtCompararClick();
    // The light lease on the configuration being edited, renewed by a timer while it is open, and
    // who else has it open, in the status bar.
    void RenovaEdicao();
    // What the operator being edited really gets, item by item with its reason.
    void tbtMenuEfetivoClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void CriaTela();
    QWidget *CriaFiltro();
    QWidget *CriaLadoEsquerdo();
    QWidget *CriaLadoPadrao();
    QToolBar *CriaBarraItem();
    QWidget *CriaLegenda();
    QFrame *CriaSeparador();
    QFrame *CriaPropriedades();
    void CriaStatus();
    void CriaNaoVisuais();
    void PosicionaSobreAreaDeTrabalho();
    void FixaJanela();
    QString BuscaSistemas(const QString &prefixo);
    void PreencheSistemas(const QString &resposta);
    void onFocusChanged(QWidget *old, QWidget *now);
    void LigaArvore(QTreeView *view, TMenuTreeModel *model);
    void CriaPesquisa();

    // Choosing a system.
    void LimpaTela();
    bool CarregaSistema(int indice);
    void RecusaSaida();
    void RestauraSistema();
    // Stores the configuration the editor holds; false when it was not stored (the user was told).
    bool Salva();
    // Runs a load of the configured tree behind the busy indicator; a menu that cannot be read is
    // told to the user and answers false.
    bool ExecutaCarga(const std::function<void()> &carga);
    // The composite product's menu filtered by the group's menus into the configured tree; false
    // when a server error ended it before the tree was touched.
    bool getMenuGrupOper(const QString &codigo);

    // Several administrators at once: the version row kept and sent back, the choices after a
    // refused store, and the history.
    void CriaHistorico();
    void CriaMenuEfetivo();
    // A button of the separator strip after anterior, for a call on what the server holds.
    QAction *BotaoDoServidor(const QString &nome, const QString &texto, const QIcon &icone,
                             QAction *anterior);
    void GuardaVersao(TClientDataSet &configuracao);
    void AcrescentaVersao(TClientDataSet &destino, const QString &sistema);
    void AnotaGravacao(const TRemoteValue &resultado);
    bool ResolveConflito(const QString &erro);
    void RecarregaGravada();
    void LiberaEdicao();
    std::optional<TRemoteValue> ChamaHistorico(const QString &acao,
                                               const std::function<TRemoteValue()> &chamada);
    void CriaComparacao();
    void AbreComparacao(const TOrigemComparacao &origem);
    std::optional<TMenuPlano> BuscaComparada(const TOrigemComparacao &origem);
    std::vector<std::pair<qint64, QString>> RevisoesComparaveis();

    // Undo and redo: every change is a step on the stack, which drives the modification mark.
    void CriaPilha();
    void CriaBotoesDesfazer();
    void Passo(QUndoCommand *comando);
    // A load that replaces the configuration, as one step, behind the busy indicator.
    bool ExecutaPassoDeCarga(const QString &nome, const std::function<void()> &carga,
                             std::function<void(bool depois)> aoAplicar = {});
    void AndaNaPilha(bool desfazer);
    void AtualizaDesfazer();
    void MarcaPelaPilha(bool limpo);
    void tobMenusEditada();
    void ConheceBarra();
    void EsvaziaPilha();

    TComandosEditor ComandosAtuais() const;
    void AplicaComandos(const TComandosEditor &comandos);

    // The properties panel.
    void AbrePainel();
    void FechaPainel();
    void MostraImagemItem(const QImage &imagem);
    TValoresItem ValoresDoPainel() const;

    // Dragging.
    bool EventoArvore(QObject *watched, QEvent *event);
    void ArmaArrasto(QTreeView *view, TMenuTree &tree, const QPoint &pos, Qt::KeyboardModifiers shift);
    void IniciaArrastoSePassou(QTreeView *view, const QPoint &pos);
    void ExecutaArrasto(QTreeView *view);
    TMenuNode *NoEm(QTreeView *view, const QPoint &pos) const;
    bool EhArvore(QObject *source) const;
    // Node references of the drag and the hover never outlive their nodes.
    void EsqueceNos();
    double Agora() const;

    friend class TFiltroEntrada;
    // While a refused focus move is being undone, the input that caused it goes nowhere.
    bool EngoleEntrada(QObject *watched, QEvent *event);
    // Hands a key to FormKeyDown once, before the focused control sees it; true when it is spent.
    bool TeclaDoFormulario(QObject *watched, QKeyEvent *event);

    // State.
    QChar FTipoOperGrup;
    QString FCodOperGrup;
    QStringList FSistemas;
    bool FModificado = false;
    bool FSalvou = false;
    int FIndiceSistema = 0;
    bool FSaiuFiltro = false;
    bool FSalvarAnterior = false;
    bool FIncluindo = false;
    bool FAlterando = false;
    bool FArrastando = false;
    bool FComoFilho = false;
    double FHoraSobre = 0;
    // The node of the last press that armed a drag and the node of the last accepted drag-over,
    // kept as places in their trees so that a reference never points to a released node.
    TMenuTree *FArvoreArrastada = nullptr;
    TCaminhoNo FNoArrastado;
    TCaminhoNo FNoSobre;
    QPoint FPontoPressao;
    Qt::CursorShape FCursorArrasto = Qt::ArrowCursor;
    bool FExecutandoArrasto = false;
    QImage FImagemItem; // the picture of the properties panel
    std::function<double()> FRelogio;
    std::function<void(QTreeView *)> FIniciaArrasto;
    std::function<QString()> FEscolheImagem;
    int FIndiceCarregado = -1; // the system whose configuration the trees hold
    QString FVersaoConfig;
    std::function<qint64(TClientDataSet &)> FEscolheRevisao;
    std::function<void(qint64)> FComparaVersoes;
    QTimer *FRenovaEdicao = nullptr;
    QString FIdEdicao;      // this editor's own, for its lease
    QString FSistemaEdicao; // the system whose lease this editor holds; empty when none
    QLabel *FPainelEdicao = nullptr;
    QPointer<TfrmComparaMenu> FComparacao;
    QString FSistemaComparado; // the system of the open comparison
    std::function<void(TfrmMenuEfetivo &)> FMostraMenuEfetivo;

    // The focus as the filter area sees it: entering and leaving are told once each.
    bool FFocoNoFiltro = false;
    bool FTratandoSaida = false;
    bool FRecusaPendente = false;
    bool FEngolirSoltura = false;
    bool FSincronizandoSelecao = false;

    // Where the editor stays: it covers the host's work area and is not moved.
    QPoint FPosicaoFixa;
    bool FPosicaoDefinida = false;
    bool FMovendo = false;
    QEventLoop *FLacoModal = nullptr;

public:
    // Components, named as the system names them.
    TMessages *msgPadrao = nullptr;
    QFrame *panFiltro = nullptr;
    QLabel *lblOperGrup = nullptr;
    QLabel *lblValOperGrup = nullptr;
    QLabel *lblSistema = nullptr;
    QComboBox *cbbSistema = nullptr;
    QSplitter *splPadrao = nullptr;
    QTreeView *tvwConfigMenu = nullptr;
    QTreeView *tvwPadrao = nullptr;
    TBarraPesquisa *panPesquisaConfig = nullptr;
    TBarraPesquisa *panPesquisaPadrao = nullptr;
    QAction *actPesquisar = nullptr;
    QFrame *panLegenda = nullptr;
    QLabel *lblHabGrupo = nullptr;
    QToolBar *tobItem = nullptr;
    QAction *tbtIncluir = nullptr;
    QAction *tbtAlterar = nullptr;
    QAction *tbtExcluir = nullptr;
    QAction *tbtDesfazer = nullptr;
    QAction *tbtRefazer = nullptr;
    QFrame *panSeparador = nullptr;
    QToolBar *tobSeparador = nullptr;
    QAction *tbtResetPadrao = nullptr;
    QAction *tbtImportar = nullptr;
    QAction *tbtSalvar = nullptr;
    QAction *tbtLimpaMenu = nullptr;
    QAction *tbtConfigMenuPLS = nullptr;
    QAction *tbtHistorico = nullptr;
    QAction *tbtComparar = nullptr;
    QAction *tbtMenuEfetivo = nullptr;
    QToolButton *sbtEsconderPadrao = nullptr;
    QFrame *panItemProp = nullptr;
    QLabel *lblTipoMenu = nullptr;
    QLineEdit *edtTipoMenu = nullptr;
    QComboBox *cbbTipoMenu = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLabel *lblCodigoTela = nullptr;
    QLineEdit *edtCodBPL = nullptr;
    QLabel *lblAtalho = nullptr;
    THotKey *htkAtalho = nullptr;
    QLabel *lblImagem = nullptr;
    QLabel *imgItem = nullptr;
    QToolButton *sbtPesqImage = nullptr;
    QToolButton *sbtDelImage = nullptr;
    QCheckBox *ckbGrupo = nullptr;
    QCheckBox *ckbCreateChild = nullptr;
    QLabel *lblCreateChild = nullptr;
    QPushButton *btnConfirma = nullptr;
    QPushButton *btnCancela = nullptr;
    QStatusBar *stbStatus = nullptr;
    QLabel *lblCodTela = nullptr;
    QMenuBar *mnuMenus = nullptr;
    TNewToolBar *tobMenus = nullptr;
    QMenu *ppmHabilita = nullptr;
    QAction *mnuHabilitado = nullptr;
    QAction *mnuSep = nullptr;
    QAction *mnuInclusao = nullptr;
    QAction *mnuAlteracao = nullptr;
    QAction *mnuExclusao = nullptr;
    QMenu *ppmLoadOpc = nullptr;
    QAction *mnuOpcHabil = nullptr;
    QAction *mnuOpcDesabil = nullptr;
    QAction *mnuOpcHabTela = nullptr;
    QTimer *timExpand = nullptr;
    QFileDialog *opdImagem = nullptr;
    std::unique_ptr<TNetConnection> netConfigMenu;
    std::unique_ptr<TClientDataSet> cdsConfigPadrao;
    std::unique_ptr<TClientDataSet> cdsConfigMenu;
    std::unique_ptr<TClientDataSet> cdsMenuOper;
    std::unique_ptr<TClientDataSet> cdsMenuGrupOp;
    std::unique_ptr<TClientDataSet> cdsConfigGrupo;
    std::unique_ptr<TClientDataSet> cdsConfigMenuTeste;
    QList<QPixmap> imlStatImagens;

private:
    QLabel *FPainelStatus0 = nullptr;
    QLabel *FPainelStatus1 = nullptr;
    QObject *FFiltroEntrada = nullptr;

    // Declared in this order so that the views' models and the menu bar go before the model.
    std::unique_ptr<TPreviewMenu> FPrevia;
    std::unique_ptr<TConfigMenuModel> FModelo;
    std::unique_ptr<TMenuTreeModel> FModeloConfig;
    std::unique_ptr<TMenuTreeModel> FModeloPadrao;
    std::unique_ptr<TPreviewMenuBar> FBarraPrevia;
    std::unique_ptr<TEdicaoMenu> FEdicao;
    TLayoutBarra FBarraConhecida; // the toolbar as the last step left it
    // Declared after the model, its editing and what the stack's signals touch: it goes first.
    std::unique_ptr<QUndoStack> FPilha;
};
