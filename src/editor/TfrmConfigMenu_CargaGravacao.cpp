// Choosing a system, loading its menus, saving, clearing and the loading options.
#include "EAbortOperacao.h"
#include "EMenuError.h"
#include "HostServices.h"
#include "Idioma.h"
#include "LayoutsMenu.h"
#include "MetodosHistorico.h"
#include "MetodosRemotos.h"
#include "RegrasErroServidor.h"
#include "TCancelaEspera.h"
#include "TCargaAutomatica.h"
#include "TClientDataSet.h"
#include "TComandosEdicao.h"
#include "TConfigMenuModel.h"
#include "TMessages.h"
#include "TModulo.h"
#include "TNetConnection.h"
#include "TSequenciaChamadas.h"
#include "TShowAvi.h"
#include "TfrmConfigMenu.h"
#include "TfrmImportConfigMenu.h"
#include "TipoMenu.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace {

// A message text with its one "%s" filled in.
QString formata(const QString &modelo, const QString &argumento)
{
    // Only the first "%s" is replaced, and a template without one comes back unchanged. Example:
    // "Load %s?" with "Group 1" gives "Load Group 1?".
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
    // Holds a reference, so the dataset must outlive the guard. Copying is deleted so the dataset
    // is closed only once.
    explicit TFechaDataSet(TClientDataSet &dataSet) : m_dataSet(dataSet) {}
    ~TFechaDataSet() { m_dataSet.close(); }
    TFechaDataSet(const TFechaDataSet &) = delete;
    TFechaDataSet &operator=(const TFechaDataSet &) = delete;

private:
    TClientDataSet &m_dataSet;
};

} // namespace

void TfrmConfigMenu::FormShow()
{
    QString resposta;
    try {
        // The system list is requested with the prefix of the translation file's language.
        resposta = BuscaSistemas(PrefixoIdioma(GetTradArq()));
    } catch (const ENetError &erro) {
        // The editor stays open without systems; the user can only close it.
        MostraMensagem(
            MensagemFalhaServidor(erro, TradTexto(QStringLiteral("ao buscar a lista de sistemas"))),
            TMsgDlgType::Error, this);
        return;
    }
    PreencheSistemas(resposta);
}

QString TfrmConfigMenu::BuscaSistemas(const QString &prefixo)
{
    // The sequence object is kept alive until GetSistemasMenu returns.
    const TSequenciaChamadas sequencia(*netConfigMenu);
    return GetSistemasMenu(*netConfigMenu, prefixo);
}

void TfrmConfigMenu::PreencheSistemas(const QString &resposta)
{
    if (resposta.isEmpty())
        return;
    // A trailing CRLF leaves an empty last piece, which is dropped. Example: "A=x\r\nB=y\r\n"
    // gives "A=x", "B=y", "", and the "" is removed.
    FSistemas = resposta.split(QStringLiteral("\r\n"));
    if (!FSistemas.isEmpty() && FSistemas.last().isEmpty())
        FSistemas.removeLast();

    // Each entry keeps the index of its line. That index becomes the combo item's data, so
    // CodigoSistema can find the line after sorting.
    struct TEntrada
    {
        QString texto;
        int linha;
    };
    std::vector<TEntrada> entradas;
    for (int i = 0; i < FSistemas.size(); ++i) {
        const QString &linha = FSistemas.at(i);
        const qsizetype igual = linha.indexOf(u'=');
        // A line without '=' has an empty code.
        const QString code = igual < 0 ? QString() : linha.left(igual);
        // Only codes starting with KVR (in any case) look up a variant text. All other codes get
        // an empty variant.
        const QString variante = code.left(3).compare(QLatin1String("KVR"), Qt::CaseInsensitive) == 0
                                     ? msgPadrao->Msg(code)
                                     : QString();
        // The variant branch fires on the first module that does not match, so a KVR code with a
        // variant is added once. A line that matches no module and has no variant text is not
        // listed.
        for (int m = 0; m < QtdModulos; ++m) {
            if (SiglaModulo(m).compare(code, Qt::CaseInsensitive) == 0) {
                entradas.push_back({code.toUpper() % QStringLiteral(" - ") % NomeModulo(m), i});
                break;
            }
            if (!variante.isEmpty()) {
                // Example: code "KVR001" with variant "X" gives "KVR - " + NomeModulo(modKVR) + "
                // (001 - X)"; mid(3, 3) takes the three characters after the prefix.
                entradas.push_back({code.left(3).toUpper() % QStringLiteral(" - ") % NomeModulo(modKVR) %
                                        QStringLiteral(" (") % code.mid(3, 3) % QStringLiteral(" - ") %
                                        variante % QStringLiteral(")"),
                                    i});
                break;
            }
        }
    }
    // Sorted without regard to case. Texts that differ only in case are ordered by a
    // case-sensitive compare, and the stable sort keeps identical texts in line order.
    std::stable_sort(entradas.begin(), entradas.end(), [](const TEntrada &a, const TEntrada &b) {
        const int semCaixa = a.texto.compare(b.texto, Qt::CaseInsensitive);
        return semCaixa != 0 ? semCaixa < 0 : a.texto < b.texto;
    });
    for (const TEntrada &entrada : entradas)
        cbbSistema->addItem(entrada.texto, entrada.linha);
    // Nothing is selected at first, so leaving the combo without a choice goes to RecusaSaida.
    cbbSistema->setCurrentIndex(-1);
    cbbSistema->setFocus();
}

// Returns an empty string for an index outside the combo, for item data that is not a valid line
// of FSistemas, and for a line with no text before '='.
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

// ---------------------------------------------------------------------------------------------
// Choosing a system

void TfrmConfigMenu::panFiltroEnter()
{
    // After a refused exit, the index from before the refused change is kept, so RestauraSistema
    // can go back to it.
    if (!FSaiuFiltro)
        FIndiceSistema = cbbSistema->currentIndex();
}

void TfrmConfigMenu::panFiltroExit()
{
    // Marks that focus left the combo, so the next press in either tree does not arm a drag.
    FSaiuFiltro = true;
    const int selecionado = cbbSistema->currentIndex();
    if (selecionado < 0) {
        RecusaSaida();
        return;
    }
    // The same system is still chosen, so nothing is cleared or reloaded.
    if (selecionado == FIndiceSistema)
        return;

    // Yes saves before clearing, No discards the changes, and Cancel puts the combo back. If the
    // save fails, the combo is also put back and the unsaved work stays loaded.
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

    // The screen is already cleared at this point. If the load is declined or fails, the editor
    // stays empty and focus stays on the combo.
    const QString pergunta = formata(msgPadrao->Msg(QStringLiteral("ConfCargaMenu")), lblOperGrup->text());
    if (ConfirmaSimNao(pergunta, this) != TResposta::Sim || !CarregaSistema(selecionado))
        RecusaSaida();
}

void TfrmConfigMenu::RecusaSaida()
{
    // Focus is sent back to the combo. FRecusaPendente stays true only until the event loop runs
    // once more.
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

// FIndiceCarregado = -1 makes Salva and tbtImportarClick do nothing until a system is loaded
// again. The undo stack is emptied along with the trees.
void TfrmConfigMenu::LimpaTela()
{
    EsqueceNos();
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
    EsvaziaPilha();
}

bool TfrmConfigMenu::CarregaSistema(int indice)
{
    // The operator type ('O') also fetches the operator's groups and loads them into
    // cdsConfigGrupo. The other type uses the PLS button instead.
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
            // varHabTela takes the raw configuration answer before any check on it, and
            // mnuOpcHabTelaClick builds on it.
            varHabTela() = configuracao;
            if (operador)
                grupo = GetGruposOperador(*netConfigMenu, sistema, FCodOperGrup);
        } catch (const ENetError &erro) {
            espera.hide();
            const QString acao =
                TradTexto(QStringLiteral("ao carregar o menu do sistema %1")).arg(CodigoSistema(indice));
            MostraMensagem(MensagemFalhaServidor(erro, acao), TMsgDlgType::Error, this);
            return false;
        }
    }

    // Checks run in order: default menu, then configuration, then groups. The first failure found
    // is the one shown.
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
            padrao.assignTo(*novoPadrao);
            configuracao.assignTo(*novaConfiguracao);
            if (operador)
                grupo.assignTo(*novoGrupo);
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
        // After the swap, novoPadrao holds the old dataset, which is freed when the function
        // returns.
        std::swap(cdsConfigPadrao, novoPadrao);
        if (operador) {
            std::swap(cdsConfigGrupo, novoGrupo);
            FModelo->Contexto().cdsConfigGrupo = cdsConfigGrupo.get();
        } else {
            // The PLS import is enabled only for a non-operator, and only when the chosen entry is
            // exactly EntradaPLS.
            tbtConfigMenuPLS->setEnabled(cbbSistema->itemText(indice) == EntradaPLS);
        }
        EsqueceNos();
        FModelo->ClearTree(FModelo->tvwConfigMenu(), true);
        FModelo->imlImagens().Clear();
        FModelo->LoadTree(FModelo->tvwPadrao(), *cdsConfigPadrao, false, false);
        FIndiceCarregado = indice;
        FModelo->Contexto().Sistema = CodigoSistema(indice);

        tbtResetPadrao->setEnabled(!FModelo->tvwPadrao().IsEmpty());
        tbtImportar->setEnabled(tbtResetPadrao->isEnabled());
        tbtLimpaMenu->setEnabled(!FModelo->tvwConfigMenu().IsEmpty());

        // The version is taken from the loaded configuration even when it is empty.
        GuardaVersao(*novaConfiguracao);
        // With no stored configuration, the user chooses how to fill the menu. The first button
        // loads the enabled options and any other answer loads the disabled ones. The indicator is
        // hidden while the question is shown.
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
    // What was loaded is where undoing stops.
    EsvaziaPilha();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Saving, clearing and the loading options

void TfrmConfigMenu::tbtSalvarClick()
{
    Salva();
}

// Returns true when nothing is loaded or when the server took the data, and false when it did not.
// A version conflict returns whatever ResolveConflito returns.
bool TfrmConfigMenu::Salva()
{
    // Always the system whose configuration the trees hold, whatever the combo shows meanwhile.
    const QString sistema = CodigoSistema(FIndiceCarregado);
    if (sistema.isEmpty())
        return true; // nothing loaded, nothing to store
    // FSalvou is set only when the saved system is the active module's own.
    if (sistema == SiglaModulo(ModuloAtiv()))
        FSalvou = true;

    const bool operador = FTipoOperGrup == u'O';
    TClientDataSet &destino = operador ? *cdsMenuOper : *cdsMenuGrupOp;
    // The layout matches the type, operator or group. The guard closes the dataset on every return
    // from here on.
    destino.createDataSet(operador ? LayoutsMenu::CamposMenuOper() : LayoutsMenu::CamposMenuGrupOp());
    const TFechaDataSet fecha(destino);
    FModelo->Contexto().Sistema = sistema;

    TRemoteValue resultado;
    QString erro;
    try {
        FModelo->SaveToCDS(destino);
        AcrescentaVersao(destino, sistema);
        TShowAvi gravando(this, TShowAvi::Processando, msgPadrao->Msg(QStringLiteral("GravandoDados")));
        TSequenciaChamadas sequencia(*netConfigMenu);
        resultado = SetMenu(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup, sistema, destino);
    } catch (const ENetError &falha) {
        erro = MensagemFalhaServidor(
            falha, TradTexto(QStringLiteral("ao gravar a configuração do menu do sistema %1")).arg(sistema));
    } catch (const EMenuError &falha) {
        erro = falha.message();
    } catch (const EDatabaseError &falha) {
        erro = falha.message();
    }

    // A text answer from the server means a refusal. Success requires no error and a non-text
    // answer.
    if (erro.isEmpty() && !resultado.isText()) {
        // Only now that the server holds it is the configuration no longer modified.
        AnotaGravacao(resultado);
        FPilha->setClean();
        FModificado = false;
        FPainelStatus0->clear();
        tbtSalvar->setEnabled(false);
        return true;
    }
    if (resultado.isText() && EhConflitoVersao(resultado.text(), nullptr)) {
        // The dataset is closed before ResolveConflito runs.
        destino.close();
        return ResolveConflito(resultado.text());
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
    // Clearing the tree runs as a load step.
    ExecutaPassoDeCarga(TradTexto(QStringLiteral("Limpar o menu")),
                        [this] { FModelo->ClearTree(FModelo->tvwConfigMenu(), true); });
    tbtLimpaMenu->setEnabled(false);
    // The operator's groups grant screens: he chooses at once how to fill the menu again.
    if (FTipoOperGrup == u'O' && FModelo->TemConcessoesGrupo())
        sbtResetPadraoClick();
}

void TfrmConfigMenu::sbtResetPadraoClick()
{
    // Without a widget for the button there is nowhere to place the popup, so nothing is shown.
    QWidget *widget = tobSeparador->widgetForAction(tbtResetPadrao);
    if (!widget)
        return;
    // A change just made (a cleared tree) may still have its new layout pending: the popup goes
    // under the button where it will be drawn, not where it was.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The popup opens just below the button: the point (0, height) mapped to the screen.
    ppmLoadOpc->popup(widget->mapToGlobal(QPoint(0, widget->height())));
}

// Returns true only when carga completes. Menu and database errors are shown and the tree state is
// refreshed through tvwConfigMenuChange. Any other exception passes on to the caller.
bool TfrmConfigMenu::ExecutaCarga(const std::function<void()> &carga)
{
    try {
        TShowAvi processando(this, TShowAvi::Processando);
        EsqueceNos();
        carga();
        return true;
    } catch (const EMenuError &erro) {
        MostraMensagem(msgPadrao->Msg(QStringLiteral("ErroMenu")) + erro.message(), TMsgDlgType::Error, this);
    } catch (const EDatabaseError &erro) {
        MostraMensagem(msgPadrao->Msg(QStringLiteral("ErroMenu")) + erro.message(), TMsgDlgType::Error, this);
    }
    tvwConfigMenuChange();
    return false;
}

void TfrmConfigMenu::mnuOpcHabilClick()
{
    // Without an open default dataset there is nothing to load the options from.
    if (!cdsConfigPadrao->active())
        return;
    ExecutaPassoDeCarga(TradTexto(QStringLiteral("Carregar as opções habilitadas")),
                        [this] { TCargaAutomatica(*FModelo).OpcoesHabilitadas(*cdsConfigPadrao); });
}

void TfrmConfigMenu::mnuOpcDesabilClick()
{
    if (!cdsConfigPadrao->active())
        return;
    ExecutaPassoDeCarga(TradTexto(QStringLiteral("Carregar as opções desabilitadas")),
                        [this] { TCargaAutomatica(*FModelo).OpcoesDesabilitadas(*cdsConfigPadrao); });
}

void TfrmConfigMenu::mnuOpcHabTelaClick()
{
    if (!cdsConfigPadrao->active())
        return;
    const TMenuNode *tela = FModelo->tvwPadrao().Selected();
    // The configuration the next use builds on goes back and forth with the step.
    const TRemoteValue antes = varHabTela();
    auto depois = std::make_shared<TRemoteValue>();
    ExecutaPassoDeCarga(
        TradTexto(QStringLiteral("Habilitar a tela '%1'")).arg(NomeDoItem(tela)),
        [this, tela, depois] {
            // HabilitaTela builds on the packet of the current varHabTela.
            const QJsonObject resultado = TCargaAutomatica(*FModelo).HabilitaTela(
                *cdsConfigMenu, varHabTela().packet(), *cdsConfigPadrao, tela);
            // The next use builds on this one.
            varHabTela() = TRemoteValue::fromJson(resultado);
            *depois = varHabTela();
        },
        [antes, depois](bool aplicado) { varHabTela() = aplicado ? *depois : antes; });
}

void TfrmConfigMenu::tbtImportarClick()
{
    // The system whose configuration the trees hold, as the server names it in the language.
    const QString sistema = CodigoSistema(FIndiceCarregado);
    // Nothing is loaded, so there is no system to import into.
    if (sistema.isEmpty())
        return;
    TfrmImportConfigMenu dialogo(this);
    dialogo.SetConexao(*netConfigMenu);
    dialogo.SetSistema(SistemaComIdioma(sistema, RetornaIdioma()));
    // Anything but acceptance leaves the editor unchanged.
    if (dialogo.exec() != QDialog::Accepted)
        return;
    ExecutaPassoDeCarga(TradTexto(QStringLiteral("Importar uma configuração")), [this, &dialogo] {
        cdsConfigMenu->setData(dialogo.Dados().packet());
        cdsConfigMenu->setLogChanges(false);
        TCargaAutomatica(*FModelo).ImportaConfiguracao(*cdsConfigMenu);
    });
}

void TfrmConfigMenu::tbtConfigMenuPLSClick()
{
    if (ConfirmaSimNao(msgPadrao->Msg(QStringLiteral("IMP_MENU_PLS")), this) != TResposta::Sim)
        return;
    // A failed fetch stops here, before anything is saved.
    if (!getMenuGrupOper(FCodOperGrup))
        return;
    // Only a configuration that the server took is reported as imported.
    if (!Salva())
        return;
    MostraMensagem(msgPadrao->Msg(QStringLiteral("IMP_PLS_OK")), TMsgDlgType::Information, this);
}

bool TfrmConfigMenu::getMenuGrupOper(const QString &codigo)
{
    TClientDataSet menusGrupo;
    TClientDataSet menuComposto;
    try {
        TShowAvi espera(this, TShowAvi::AguardaServidor);
        const TSequenciaChamadas sequencia(*netConfigMenu);
        // Both datasets are filled before the editor is touched. CheckResultServ raises
        // EAbortOperacao for a server error it has already reported.
        menusGrupo.setData(CheckResultServ(::getMenuGrupOper(*netConfigMenu, codigo), true, 0));
        menuComposto.setData(CheckResultServ(GetMenuPLS(*netConfigMenu), true, 0));
    } catch (const EAbortOperacao &) {
        return false; // the server's error was reported; nothing was touched
    } catch (const ENetError &erro) {
        const QString acao = TradTexto(QStringLiteral("ao buscar os menus do grupo %1")).arg(codigo);
        MostraMensagem(MensagemFalhaServidor(erro, acao), TMsgDlgType::Error, this);
        return false;
    } catch (const EDatabaseError &erro) {
        MostraMensagem(msgPadrao->Msg(QStringLiteral("ErroMenu")) + erro.message(), TMsgDlgType::Error, this);
        return false;
    }
    // The composite menu is loaded first and then filtered by the group's menus. The step captures
    // the local datasets by reference.
    return ExecutaPassoDeCarga(TradTexto(QStringLiteral("Importar o controle de acesso do produto composto")),
                               [&] {
                                   TCargaAutomatica carga(*FModelo);
                                   carga.CarregaMenuComposto(menuComposto);
                                   carga.FiltraPorGrupos(menusGrupo);
                               });
}
