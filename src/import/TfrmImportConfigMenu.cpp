/*
 * Lets the user pick an operator or a group by code, with lookup buttons backed by two server
 * queries, and on confirm loads that source's menu configuration for FSistema into FDados.
 * SetConexao must be called before any lookup or confirm; without it, Conexao throws an ENetError
 * that the catch blocks turn into a message. Operador and Grupo pack each source's controls,
 * query, width, field names, parameter names and message keys into a TOrigem, so the same helpers
 * serve both rows. After accept, the caller reads the answer through Dados.
 */
#include "TfrmImportConfigMenu.h"

#include "HostServices.h"
#include "MensagensImportConfigMenu.h"
#include "MetodosRemotos.h"
#include "RegrasErroServidor.h"
#include "TBtnPesquisa.h"
#include "TCancelaEspera.h"
#include "TClientDataSet.h"
#include "TMessages.h"
#include "TNetConnection.h"
#include "TSequenciaChamadas.h"
#include "TShowAvi.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonValue>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Each query takes a code parameter and a second one that lookups set to T and validation leaves
// without a value.
const QString ParamCdOperador = QStringLiteral("P_CDOPERADOR");
const QString ParamTCdOperador = QStringLiteral("P_TCDOPERADOR");
const QString ParamCdGrupOper = QStringLiteral("P_CDGRUPOPER");
const QString ParamTCdGrupOper = QStringLiteral("P_TCDGRUPOPER");

// The name fields only display: they are read-only, out of the tab chain, and filled by a lookup.
QLineEdit *campoNome(QWidget *parent, const QString &nome, int largura)
{
    auto *campo = new QLineEdit(parent);
    campo->setObjectName(nome);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    campo->setMinimumWidth(largura);
    return campo;
}

// The button binds the code field to its query's data set and shows the code and name columns in
// its list.
TBtnPesquisa *botaoPesquisa(QWidget *parent, const QString &nome, const QString &titulo, const QString &vazio,
                            QLineEdit *campo, TQueryServidor &query, const QString &campoCodigo,
                            const QString &campoNome)
{
    auto *botao = new TBtnPesquisa(parent);
    botao->setObjectName(nome);
    botao->setToolTip(QStringLiteral("Pesquisar"));
    botao->setTitulo(titulo);
    botao->setTextoVazio(vazio);
    botao->setCampo(campo);
    botao->setDataSet(&query.DataSet());
    botao->setColunas({{campoCodigo, QStringLiteral("Código")}, {campoNome, QStringLiteral("Nome")}});
    return botao;
}

} // namespace

TfrmImportConfigMenu::TfrmImportConfigMenu(QWidget *parent)
    : TfrmRotiGeral(QString::fromLatin1(CodigoTela), parent),
      qryPesqOper(SqlPesqOper(), {ParamCdOperador, ParamTCdOperador}),
      qryPesqGrupo(SqlPesqGrupo(), {ParamCdGrupOper, ParamTCdGrupOper})
{
    setObjectName(QStringLiteral("frmImportConfigMenu"));
    setWindowTitle(QStringLiteral("Importar Configuração de Menu"));
    // The message table is loaded before anything can call Msg.
    msgPadrao->setLines(MensagensImportConfigMenu());
    MontaTela();

    connect(rbtGrupo, &QRadioButton::toggled, this, &TfrmImportConfigMenu::rbtGrupoClick);
    connect(edtCdOperador, &QLineEdit::textChanged, this, &TfrmImportConfigMenu::edtCdOperadorChange);
    connect(edtCdGrupOper, &QLineEdit::textChanged, this, &TfrmImportConfigMenu::edtCdGrupOperChange);
    connect(btpOperador, &TBtnPesquisa::BeforePesq, this, &TfrmImportConfigMenu::btpOperadorBeforePesq);
    connect(btpGrupOper, &TBtnPesquisa::BeforePesq, this, &TfrmImportConfigMenu::btpGrupOperBeforePesq);
    connect(btpOperador, &TBtnPesquisa::AfterPesq, this, &TfrmImportConfigMenu::btpOperadorAfterPesq);
    connect(btpGrupOper, &TBtnPesquisa::AfterPesq, this, &TfrmImportConfigMenu::btpGrupOperAfterPesq);
    // The filters let eventFilter see focus loss and mouse releases on the two code fields.
    edtCdOperador->installEventFilter(this);
    edtCdGrupOper->installEventFilter(this);

    // Checking the operator radio does not toggle rbtGrupo, which is already unchecked, so
    // rbtGrupoClick is called directly to set the initial enabled state.
    rbtOperador->setChecked(true);
    rbtGrupoClick();
    edtCdOperador->setFocus();
    Trad(this);
}

TfrmImportConfigMenu::~TfrmImportConfigMenu()
{
    // The fields outlive this part of the dialog and may still lose the focus while they go.
    edtCdOperador->removeEventFilter(this);
    edtCdGrupOper->removeEventFilter(this);
}

void TfrmImportConfigMenu::MontaTela()
{
    // The group box, its radios, its fields and its buttons all live on the base dialog's central
    // panel.
    grbImportar = new QGroupBox(QStringLiteral("Importar Configuração de"), panCentral);
    grbImportar->setObjectName(QStringLiteral("grbImportar"));
    rbtOperador = new QRadioButton(QStringLiteral("Operador"), grbImportar);
    rbtOperador->setObjectName(QStringLiteral("rbtOperador"));
    rbtGrupo = new QRadioButton(QStringLiteral("Grupo"), grbImportar);
    rbtGrupo->setObjectName(QStringLiteral("rbtGrupo"));

    edtCdOperador = new QLineEdit(grbImportar);
    edtCdOperador->setObjectName(QStringLiteral("edtCdOperador"));
    // The code fields are limited to the same widths that AjustaCodigo passes to Ajusta.
    edtCdOperador->setMaxLength(LarguraOperador);
    edtCdGrupOper = new QLineEdit(grbImportar);
    edtCdGrupOper->setObjectName(QStringLiteral("edtCdGrupOper"));
    // Two digits, both optional (Qt's "0"; its "9" would demand one), blanks shown as spaces and
    // only the typed digits kept in the text.
    edtCdGrupOper->setInputMask(QStringLiteral("00; "));
    edtCdGrupOper->setMaxLength(LarguraGrupo);

    edtNmOperador = campoNome(grbImportar, QStringLiteral("edtNmOperador"), 260);
    edtNmGrupOper = campoNome(grbImportar, QStringLiteral("edtNmGrupOper"), 260);
    btpOperador = botaoPesquisa(grbImportar, QStringLiteral("btpOperador"), QStringLiteral("Operador"),
                                QStringLiteral("Não há operador cadastrado."), edtCdOperador, qryPesqOper,
                                QStringLiteral("CDOPERADOR"), QStringLiteral("NMOPERADOR"));
    btpGrupOper =
        botaoPesquisa(grbImportar, QStringLiteral("btpGrupOper"), QStringLiteral("Grupo de Operadores"),
                      QStringLiteral("Não há grupo cadastrado."), edtCdGrupOper, qryPesqGrupo,
                      QStringLiteral("CDGRUPOPER"), QStringLiteral("DSGRUPOPER"));

    // Only the group box's title is bold; its controls keep the dialog's font.
    QFont negrito = font();
    negrito.setBold(true);
    grbImportar->setFont(negrito);
    QFont normal = font();
    normal.setBold(false);
    // Only the controls that exist at this point get the normal font, so this block runs after
    // every control is created; a control added later would inherit the bold.
    for (QWidget *controle : grbImportar->findChildren<QWidget *>())
        controle->setFont(normal);

    auto *grade = new QGridLayout(grbImportar);
    grade->addWidget(rbtOperador, 0, 0);
    grade->addWidget(edtCdOperador, 0, 1);
    grade->addWidget(btpOperador, 0, 2);
    grade->addWidget(edtNmOperador, 0, 3);
    grade->addWidget(rbtGrupo, 1, 0);
    grade->addWidget(edtCdGrupOper, 1, 1);
    grade->addWidget(btpGrupOper, 1, 2);
    grade->addWidget(edtNmGrupOper, 1, 3);
    // The name column takes the spare width.
    grade->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(panCentral);
    layout->addWidget(grbImportar);

    // The name fields are left out of the tab order, since they take no focus.
    setTabOrder(rbtOperador, rbtGrupo);
    setTabOrder(rbtGrupo, edtCdOperador);
    setTabOrder(edtCdOperador, btpOperador);
    setTabOrder(btpOperador, edtCdGrupOper);
    setTabOrder(edtCdGrupOper, btpGrupOper);
    setTabOrder(btpGrupOper, sbtConfirma);
    setTabOrder(sbtConfirma, sbtCancela);
}

void TfrmImportConfigMenu::SetConexao(TNetConnection &conexao)
{
    // Only the address is kept, so the connection must outlive every server call the dialog makes.
    FConexao = &conexao;
}

void TfrmImportConfigMenu::SetSistema(const QString &sistema)
{
    FSistema = sistema;
}

const TRemoteValue &TfrmImportConfigMenu::Dados() const
{
    return FDados;
}

TfrmImportConfigMenu::TOrigem TfrmImportConfigMenu::Operador()
{
    // Built afresh on each call; it only refers to the dialog's members.
    return {rbtOperador,
            edtCdOperador,
            edtNmOperador,
            btpOperador,
            qryPesqOper,
            LarguraOperador,
            QStringLiteral("CDOPERADOR"),
            QStringLiteral("NMOPERADOR"),
            ParamCdOperador,
            ParamTCdOperador,
            QStringLiteral("OperNInf"),
            QStringLiteral("OperNCad")};
}

TfrmImportConfigMenu::TOrigem TfrmImportConfigMenu::Grupo()
{
    return {rbtGrupo,
            edtCdGrupOper,
            edtNmGrupOper,
            btpGrupOper,
            qryPesqGrupo,
            LarguraGrupo,
            QStringLiteral("CDGRUPOPER"),
            QStringLiteral("DSGRUPOPER"),
            ParamCdGrupOper,
            ParamTCdGrupOper,
            QStringLiteral("GrupNInf"),
            QStringLiteral("GrupNCad")};
}

void TfrmImportConfigMenu::rbtGrupoClick()
{
    // Connected to rbtGrupo's toggled signal, which fires on a change of either radio because the
    // two are exclusive within the group box.
    const bool grupo = rbtGrupo->isChecked();
    AtivaOrigem(Grupo(), grupo);
    AtivaOrigem(Operador(), !grupo);
}

void TfrmImportConfigMenu::AtivaOrigem(const TOrigem &origem, bool ativa)
{
    // The name field is left as it is; only the code and its lookup button follow the choice.
    origem.codigo->setEnabled(ativa);
    origem.pesquisa->setEnabled(ativa);
    QPalette cores = origem.codigo->palette();
    // An active code field takes the palette's tool-tip background, and an inactive one takes the
    // button colour.
    cores.setColor(QPalette::Base, palette().color(ativa ? QPalette::ToolTipBase : QPalette::Button));
    origem.codigo->setPalette(cores);
}

bool TfrmImportConfigMenu::eventFilter(QObject *watched, QEvent *event)
{
    // A click anywhere in the empty masked group field puts the cursor at its start, so that
    // typing fills it; the mask would otherwise leave the cursor past its last place.
    if (watched == edtCdGrupOper && event->type() == QEvent::MouseButtonRelease &&
        edtCdGrupOper->text().trimmed().isEmpty())
        edtCdGrupOper->setCursorPosition(0);
    // Leaving either code field adjusts its code, and the event still goes on to the base filter.
    if (event->type() == QEvent::FocusOut) {
        if (watched == edtCdOperador)
            edtCdOperadorExit();
        else if (watched == edtCdGrupOper)
            edtCdGrupOperExit();
    }
    return TfrmRotiGeral::eventFilter(watched, event);
}

void TfrmImportConfigMenu::edtCdOperadorExit()
{
    AjustaCodigo(Operador());
}

void TfrmImportConfigMenu::edtCdGrupOperExit()
{
    AjustaCodigo(Grupo());
}

void TfrmImportConfigMenu::AjustaCodigo(const TOrigem &origem)
{
    // The width comes from the source: LarguraOperador or LarguraGrupo.
    const QString ajustado = Ajusta(origem.codigo->text(), origem.largura);
    // Setting the same text again would empty the name that a lookup put beside it.
    if (ajustado != origem.codigo->text())
        origem.codigo->setText(ajustado);
}

void TfrmImportConfigMenu::edtCdOperadorChange()
{
    // Any change of the code, whether typed, adjusted or set by a lookup, empties the name beside
    // it.
    edtNmOperador->clear();
}

void TfrmImportConfigMenu::edtCdGrupOperChange()
{
    edtNmGrupOper->clear();
}

void TfrmImportConfigMenu::btpOperadorBeforePesq(bool &parar)
{
    AntesPesquisa(Operador(), parar);
}

void TfrmImportConfigMenu::btpGrupOperBeforePesq(bool &parar)
{
    AntesPesquisa(Grupo(), parar);
}

void TfrmImportConfigMenu::AntesPesquisa(const TOrigem &origem, bool &parar)
{
    // The lookup lists rows with the code sent without a value and the second parameter set to T,
    // the reverse of what Valida sends.
    origem.query.Close();
    origem.query.SetParam(origem.paramCodigo, QVariant());
    origem.query.SetParam(origem.paramTodos, QStringLiteral("T"));
    // If the query cannot be opened, parar stops the lookup; AbreQuery has already shown the
    // error.
    if (!AbreQuery(origem.query))
        parar = true;
}

void TfrmImportConfigMenu::btpOperadorAfterPesq()
{
    DepoisPesquisa(Operador());
}

void TfrmImportConfigMenu::btpGrupOperAfterPesq()
{
    DepoisPesquisa(Grupo());
}

void TfrmImportConfigMenu::DepoisPesquisa(const TOrigem &origem)
{
    TClientDataSet &linha = origem.query.DataSet();
    // The code is set before the name because setting it fires textChanged, which clears the name;
    // the other order would lose the name.
    origem.codigo->setText(linha.fieldByName(origem.campoCodigo).asString());
    origem.nome->setText(linha.fieldByName(origem.campoNome).asString());
}

bool TfrmImportConfigMenu::Vd_Operador()
{
    return Valida(Operador());
}

bool TfrmImportConfigMenu::Vd_GrupOper()
{
    return Valida(Grupo());
}

bool TfrmImportConfigMenu::Valida(const TOrigem &origem)
{
    // Only the chosen source is checked; the other one always passes.
    if (!origem.radio->isChecked())
        return true;
    AjustaCodigo(origem);
    // A code that is empty after adjusting shows the not-informed message.
    if (origem.codigo->text().isEmpty()) {
        MostraMensagem(Msg(origem.chaveNInf), TMsgDlgType::Custom, this);
        return false;
    }
    origem.query.Close();
    // Validation looks up the typed code alone, and a result with no rows means the code is not
    // registered.
    origem.query.SetParam(origem.paramCodigo, origem.codigo->text());
    origem.query.SetParam(origem.paramTodos, QVariant());
    if (!AbreQuery(origem.query))
        return false;
    if (origem.query.IsEmpty()) {
        MostraMensagem(Msg(origem.chaveNCad), TMsgDlgType::Custom, this);
        return false;
    }
    return true;
}

bool TfrmImportConfigMenu::AbreQuery(TQueryServidor &query)
{
    try {
        // The busy indicator is built before the call sequence, so it is destroyed after it and
        // hides on every way out, an exception included.
        TShowAvi espera(this, TShowAvi::AguardaServidor);
        // Conexao throws inside the try when no connection was set, so that case is shown like a
        // network failure.
        TSequenciaChamadas sequencia(Conexao());
        query.Open(*FConexao);
        return true;
    } catch (const ENetError &erro) {
        const QString acao = TradTexto(QStringLiteral("ao procurar o operador ou o grupo"));
        MostraMensagem(MensagemFalhaServidor(erro, acao), TMsgDlgType::Error, this);
    } catch (const EDatabaseError &erro) {
        // Server error texts and unexpected answers go to MensErro.
        MensErro(erro.message(), true);
    }
    return false;
}

void TfrmImportConfigMenu::sbtConfirmaClick()
{
    // Both validators run, but only the checked source does any work, so this validates exactly
    // one source.
    if (!Vd_Operador() || !Vd_GrupOper())
        return;
    const bool grupo = rbtGrupo->isChecked();
    // G or O is sent as the configuration's kind, together with the code and the system.
    const QString tipo = grupo ? QStringLiteral("G") : QStringLiteral("O");
    const QString codigo = grupo ? edtCdGrupOper->text() : edtCdOperador->text();

    try {
        TShowAvi espera(this, TShowAvi::AguardaServidor);
        TSequenciaChamadas sequencia(Conexao());
        FDados = GetMenuConfigurado(*FConexao, tipo, codigo, FSistema);
    } catch (const ENetError &erro) {
        const QString acao = TradTexto(QStringLiteral("ao carregar a configuração de menu a importar"));
        // On a network failure, FDados holds the message instead of data and the dialog stays
        // open.
        Falha(MensagemFalhaServidor(erro, acao), TMsgDlgType::Error);
        return;
    }

    // FalhaMenu receives Msg to turn message keys into texts; any failure it reports replaces
    // FDados as well.
    if (const std::optional<QString> falha =
            FalhaMenu(FDados, [this](const QString &chave) { return Msg(chave); })) {
        Falha(*falha, TMsgDlgType::Custom);
        return;
    }
    TClientDataSet configuracao;
    try {
        configuracao.setData(FDados.packet());
    } catch (const EDatabaseError &erro) {
        // The ErroMenu text ends with an encoded line break, so the parser's message follows on
        // the next line.
        Falha(Msg(QStringLiteral("ErroMenu")) + erro.message(), TMsgDlgType::Custom);
        return;
    }
    // An empty configuration only warns: FDados keeps the server's answer and the dialog stays
    // open.
    if (configuracao.isEmpty()) {
        MostraMensagem(Msg(QStringLiteral("NoMenuConfig")), TMsgDlgType::Custom, this);
        return;
    }
    // The dialog is accepted only with a non-empty configuration in FDados.
    accept();
}

void TfrmImportConfigMenu::sbtCancelClick()
{
    TfrmRotiGeral::sbtCancelClick();
    setResult(QDialog::Rejected);
}

TNetConnection &TfrmImportConfigMenu::Conexao()
{
    // Thrown as an ENetError of kind NotConfigured so that the callers' network catch handles it.
    if (!FConexao)
        throw ENetError(
            ENetError::Kind::NotConfigured,
            QStringLiteral("O diálogo de importação não recebeu a conexão com o servidor de aplicação."));
    return *FConexao;
}

// The message takes the place of the answer, so that no failed answer is ever read as data.
void TfrmImportConfigMenu::Falha(const QString &mensagem, TMsgDlgType tipo)
{
    FDados = TRemoteValue::fromJson(QJsonValue(mensagem));
    MostraMensagem(mensagem, tipo, this);
}

QString TfrmImportConfigMenu::Msg(const QString &chave) const
{
    // Looks the key up in the table loaded in the constructor.
    return msgPadrao->Msg(chave);
}
