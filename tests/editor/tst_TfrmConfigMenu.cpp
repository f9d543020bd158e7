/*
 * Google Test cases that drive the menu configuration editor, TfrmConfigMenu, through the calls
 * its buttons and focus changes make, and check the screen, the trees and the rows the server ends
 * up holding. EditorTest installs TServicosTeste as the host services for each test, and
 * iniciaServidor starts a TServidorTeste and points those services at its port. A test then opens
 * a form, loads a system with carrega, and edits, saves, imports or closes it.
 * TScriptedHostServices answers every question from answers queued beforehand and records each
 * message, busy indicator and unload, so a test sets up its answers before the call that asks and
 * reads the records afterwards. The server's tables are read back with SQL through gravados and
 * consulta.
 */
#include "HostServices.h"
#include "MenuTestUtil.h"
#include "TClientDataSet.h"
#include "TEdicaoMenu.h"
#include "THostServices.h"
#include "TMenuTreeModel.h"
#include "TMessages.h"
#include "TModeloComparacao.h"
#include "TNetConnection.h"
#include "TNewToolBar.h"
#include "TPreviewMenuBar.h"
#include "TProxyContador.h"
#include "TRemoteValue.h"
#include "TScriptedHostServices.h"
#include "TServidorTeste.h"
#include "TfrmComparaMenu.h"
#include "TfrmConfigMenu.h"
#include "TfrmImportConfigMenu.h"
#include "TfrmMenuEfetivo.h"
#include "TfrmPForm00000Bpl.h"
#include "TipoMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <numeric>

// Texts in the failure messages as they read.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The scripted services with a translation file of the test's choosing.
class TServicosTeste final : public IHostServices
{
public:
    // Gets every call except the translation-file query, so its records of shown messages, queued
    // answers, busy events and unloads are what the tests inspect. clearRecords empties them
    // between phases of a test.
    TScriptedHostServices scripted;
    // Returned by GetTradArq and empty unless a test sets it. The language test sets file names
    // here to choose which language's system list the editor asks the server for.
    QString arquivoTraducao;

    // Each override below forwards its arguments unchanged to scripted. GetTradArq is the only one
    // that answers from this class's own field.
    TResposta ConfirmaSimNao(const QString &t, QWidget *p) override { return scripted.ConfirmaSimNao(t, p); }
    TResposta ConfirmaSimNaoCancela(const QString &t, QWidget *p) override
    {
        return scripted.ConfirmaSimNaoCancela(t, p);
    }
    void MostraMensagem(const QString &t, TMsgDlgType y, QWidget *p) override
    {
        scripted.MostraMensagem(t, y, p);
    }
    int EscolheBotao(const QString &t, TMsgDlgType y, const QStringList &c, QWidget *p) override
    {
        return scripted.EscolheBotao(t, y, c, p);
    }
    void ActiveShowAvi(QWidget *f, int k, const QString &t) override { scripted.ActiveShowAvi(f, k, t); }
    void DeactiveShowAvi() override { scripted.DeactiveShowAvi(); }
    QString RetornaIdioma() const override { return scripted.RetornaIdioma(); }
    // Taken from the field instead of scripted, so that a test can set the translation file the
    // editor reads without touching the scripted services.
    QString GetTradArq() const override { return arquivoTraducao; }
    void Trad(QWidget *f) override { scripted.Trad(f); }
    int ModuloAtiv() const override { return scripted.ModuloAtiv(); }
    QString WebURL() const override { return scripted.WebURL(); }
    int WebPort() const override { return scripted.WebPort(); }
    QString WebToken() const override { return scripted.WebToken(); }
    QWidget *HostMainForm() const override { return scripted.HostMainForm(); }
    void SetUnloadBPL(const QMetaObject *c, QWidget *f) override { scripted.SetUnloadBPL(c, f); }
};

// The host's main form as the editor sees it, counting its menu rebuilds.
class THostContador final : public TfrmPForm00000Bpl
{
public:
    // Starts at zero for each host object, so in the close test each case counts only the rebuilds
    // its own close caused.
    int cargas = 0;
    // Only counts the call. The close test compares this count with the number of menu rebuilds it
    // expects for each case.
    void LoadMenus() override { ++cargas; }
};

// Collects the combo's texts in their displayed order, so a whole list can be compared in one
// expectation. An empty combo gives an empty list.
QStringList entradas(const QComboBox *combo)
{
    QStringList textos;
    for (int i = 0; i < combo->count(); ++i)
        textos << combo->itemText(i);
    return textos;
}

// The operator whose configuration most tests load and store. The queries in gravados match it
// against the operator code column.
const QString Operador1 = QStringLiteral("000000000001");

// Extra system lines handed to every server this fixture starts. The system list test checks how
// each of the four is treated. FOL is shown as "Folha de Pagamento", not as the "Folha" given
// here.
const QList<TSistemaExtra> Extras = {
    {QStringLiteral("KVR010"), QStringLiteral("Variante sem texto")},
    {QStringLiteral("ZZZ"), QStringLiteral("Sistema sem módulo")},
    {QStringLiteral("FOL"), QStringLiteral("Folha")},
    {QStringLiteral("kvr002"), QStringLiteral("Retaguarda")},
};

// Fixture for the tests. Members are destroyed in reverse order, so the server goes first, then
// the services scope, then the services the scope points to.
class EditorTest : public ::testing::Test
{
protected:
    // The scope lives until the fixture is destroyed, so each test and each helper runs with
    // m_servicos as the host services.
    void SetUp() override { m_escopo = std::make_unique<THostServices::Scope>(m_servicos); }

    // sql is run on the server before the test uses it, to remove or add data. Calling this again
    // replaces the previous server, whose destruction ends it.
    void iniciaServidor(const QStringList &sql = {})
    {
        // Each server gets the same extra systems, plus the test's statements.
        m_servidor = std::make_unique<TServidorTeste>(Extras, sql);
        // Must come before abre: the first test expects the form's connection to carry this host
        // and port.
        ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), m_servidor->porta()));
    }

    // Created and shown as the opener does it, without the modal loop.
    std::unique_ptr<TfrmConfigMenu> abre(QChar tipo = u'O',
                                         const QString &codigo = QStringLiteral("000000000999"),
                                         const QString &nome = QStringLiteral("Suporte Técnico"))
    {
        // Creates the form for the kind ('O' or other), the code and the name. show without a
        // modal loop lets the test call the form's handlers directly afterwards.
        auto form = TfrmConfigMenu::Cria(tipo, codigo, nome);
        form->show();
        return form;
    }

    // Shown and active, with the focus in the system combo, as the user finds it.
    std::unique_ptr<TfrmConfigMenu> abreAtivo(QChar tipo, const QString &codigo)
    {
        // The name is fixed here because the tests that use this helper never check it.
        auto form = abre(tipo, codigo, QStringLiteral("Teste"));
        // Focus only moves inside an active window, so the focus tests wait for activation. The
        // combo holding the focus is the starting state each of those tests assumes.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_TRUE(form->cbbSistema->hasFocus());
        return form;
    }

    // Matches the "SIGLA - " prefix of the entry text. "KVR" finds the first of the KVR entries.
    // An unknown code gives -1, and setCurrentIndex(-1) then clears the selection.
    static int indice(const TfrmConfigMenu &form, const QString &sigla)
    {
        // In the system list test's list, "GER" gives 6, the position of "GER - Gerenciador".
        return form.cbbSistema->findText(sigla + QStringLiteral(" - "), Qt::MatchStartsWith);
    }

    // Chooses a system and leaves the filter area, answering Yes to the load question and, for an
    // empty configuration, the first button of the loading choice.
    bool carrega(TfrmConfigMenu &form, const QString &sigla, bool vazia = false)
    {
        // Selecting the entry asks nothing yet. The question comes when panFiltroExit runs below.
        form.cbbSistema->setCurrentIndex(indice(form, sigla));
        // The questions are in the user's language: matched as the message table words them.
        m_servicos.scripted.answer(
            TResposta::Sim,
            TradTexto(QStringLiteral("Confirma o carregamento do menu padrão e do menu configurado "
                                     "para o %s?"))
                .left(12));
        // For a configuration the owner lacks, the loading choice follows the question. Button 0
        // is the first of the buttons the editor offers.
        if (vazia)
            m_servicos.scripted.chooseButton(
                0, TradTexto(QStringLiteral("Escolha como as opções devem ser carregadas automaticamente."))
                       .left(12));
        // Runs what leaving the filter area runs, so the questions and the load happen without any
        // focus change.
        form.panFiltroExit();
        // True only if the loaded index equals the combo's index and no queued answer is left
        // over. A leftover answer means an expected question never came.
        return form.IndiceCarregado() == form.cbbSistema->currentIndex() &&
               m_servicos.scripted.pendingAnswers() == 0;
    }

    // Rows stored on the server for an operator's or a group's configuration of a system.
    QList<QVariantList> gravados(QChar tipo, const QString &codigo, const QString &sistema,
                                 const QString &colunas = QStringLiteral("COUNT(*)")) const
    {
        // 'O' selects the operator tables and columns. Any other kind selects the group ones, as
        // the editor does for kinds other than 'O'.
        const bool operador = tipo == u'O';
        // The test's own constants are put straight into the statement. colunas defaults to
        // COUNT(*), so a single cell comes back.
        return m_servidor->consulta(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '%4' AND %5 = '%6'")
                .arg(colunas, operador ? QStringLiteral("MENUOPER") : QStringLiteral("MENUGRUPOP"),
                     operador ? QStringLiteral("CDOPERADOR") : QStringLiteral("CDGRUPOPER"), codigo,
                     operador ? QStringLiteral("CDSISTOPER") : QStringLiteral("CDSISTGRUP"), sistema));
    }
    int quantosGravados(QChar tipo, const QString &codigo, const QString &sistema) const
    {
        // value(0) on an empty result gives an invalid value, which toInt turns into 0, so no rows
        // at all reads as zero.
        return gravados(tipo, codigo, sistema).value(0).value(0).toInt();
    }

    // Declared before m_escopo, so it is still alive while the scope that points to it is
    // destroyed.
    TServicosTeste m_servicos;
    std::unique_ptr<THostServices::Scope> m_escopo;
    // Absent in the tests that never start a server. Those tests point the services at port 1
    // instead.
    std::unique_ptr<TServidorTeste> m_servidor;
};

// Checks the system combo filled from the server's list when the form opens.
TEST_F(EditorTest, SystemListFromTheServerFollowsTheModulesAndTheKvrRule)
{
    iniciaServidor();
    auto form = abre();

    // Every line the server sent is kept, offered or not.
    EXPECT_EQ(form->Sistemas().size(), 13);
    // The connection takes the host and port from the services.
    EXPECT_EQ(form->Conexao().host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form->Conexao().port(), m_servidor->porta());
    // Opening the form leaves no connection open: each server call connects and ends.
    EXPECT_FALSE(form->Conexao().connected());

    // KVR010 has no message row and names no module; ZZZ names no module: neither is offered.
    // The lower-case kvr002 takes the row KVR002 and is shown in upper case.
    const QStringList esperadas = {
        QStringLiteral("COM - Compras"),
        QStringLiteral("CTB - Contabilidade"),
        QStringLiteral("EST - Estoque"),
        QStringLiteral("FAT - Faturamento"),
        QStringLiteral("FIN - Financeiro"),
        QStringLiteral("FOL - Folha de Pagamento"),
        QStringLiteral("GER - Gerenciador"),
        QStringLiteral("KVR - Automação Comercial (001 - Frente de Loja)"),
        QStringLiteral("KVR - Automação Comercial (002 - Retaguarda de Loja)"),
        QStringLiteral("KVR - Automação Comercial (003 - Restaurante)"),
        QStringLiteral("PLS - Pallas Suite"),
    };
    // The entries come sorted by their text, in upper case, and only for systems that have a
    // module and a message row.
    EXPECT_EQ(entradas(form->cbbSistema), esperadas);
    // Nothing is selected at opening, so no load question is asked until the user chooses.
    EXPECT_EQ(form->cbbSistema->currentIndex(), -1);

    // Each entry addresses its own line of the list, which sorting did not keep in step with the
    // entry's position.
    const QStringList codigos = {"COM", "CTB",    "EST",    "FAT",    "FIN", "FOL",
                                 "GER", "KVR001", "kvr002", "KVR003", "PLS"};
    bool algumaForaDeLugar = false;
    for (int k = 0; k < form->cbbSistema->count(); ++k) {
        EXPECT_EQ(form->CodigoSistema(k), codigos.at(k)) << k;
        // The item data is the row number of the entry's line in Sistemas(). That line starts with
        // the code followed by '='.
        const int linha = form->cbbSistema->itemData(k).toInt();
        EXPECT_TRUE(form->Sistemas().at(linha).startsWith(codigos.at(k) % u'=')) << k;
        // At least one entry lies at a position other than its line's row, so reading Sistemas()
        // by combo position would pick the wrong line.
        algumaForaDeLugar |= linha != k;
    }
    EXPECT_TRUE(algumaForaDeLugar);
    // A successful opening shows no message at all.
    EXPECT_TRUE(m_servicos.scripted.shown().isEmpty());
}

// Checks that the translation file's name selects the language of the system list.
TEST_F(EditorTest, LanguagePrefixSelectsTheServersListAndAnEmptyAnswerLeavesTheComboEmpty)
{
    // Financeiro has no Spanish menu, and no system has an English one.
    iniciaServidor({QStringLiteral("DELETE FROM MENUPADRAO WHERE CDIDIOMA = 'ESP' AND CDSISTEMA = 'FIN'"),
                    QStringLiteral("DELETE FROM MENUPADRAO WHERE CDIDIOMA = 'ING'")});
    const QString fin = QStringLiteral("FIN - Financeiro");

    // With the bare name "esp", FIN is missing from the combo, so the list without FIN's Spanish
    // menu was the one requested.
    m_servicos.arquivoTraducao = QStringLiteral("/traducoes/esp");
    EXPECT_FALSE(entradas(abre()->cbbSistema).contains(fin));

    // With "ESP.qm", FIN is back, so this name did not select the Spanish list.
    m_servicos.arquivoTraducao = QStringLiteral("/traducoes/ESP.qm");
    EXPECT_TRUE(entradas(abre()->cbbSistema).contains(fin));

    // No system has an English menu, so the server's answer is empty. The combo and the kept lines
    // then stay empty, and nothing is reported.
    m_servicos.arquivoTraducao = QStringLiteral("ING");
    auto form = abre();
    EXPECT_EQ(form->cbbSistema->count(), 0);
    EXPECT_TRUE(form->Sistemas().isEmpty());
    EXPECT_TRUE(m_servicos.scripted.shown().isEmpty());
}

// Checks that the host's web token reaches the connection, and that the server answers only the
// right one.
TEST_F(EditorTest, ConnectionBringsTheHostsToken)
{
    // The third argument is the token this server accepts.
    m_servidor = std::make_unique<TServidorTeste>(Extras, QStringList(), QStringLiteral("segredo"));
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), m_servidor->porta()));
    for (const QString &token : {QStringLiteral("segredo"), QStringLiteral("outro")}) {
        SCOPED_TRACE(token.toStdString());
        m_servicos.scripted.setWebToken(token);
        // Cleared on each pass, so the message count below belongs to this pass's form only.
        m_servicos.scripted.clearRecords();
        auto form = abre();
        EXPECT_EQ(form->Conexao().token(), token);
        const bool aceito = token == QStringLiteral("segredo");
        // An accepted token fills the combo. A refused one leaves it empty and shows exactly one
        // message.
        EXPECT_EQ(form->cbbSistema->count() > 0, aceito);
        EXPECT_EQ(m_servicos.scripted.shown().size(), aceito ? 0 : 1);
    }
    // The services go back to having no token once the loop is done.
    m_servicos.scripted.setWebToken(QString());
}

// Checks that an unreachable server is reported and the editor can still be used.
TEST_F(EditorTest, UnreachableServerIsReportedAndLeavesTheEditorUsable)
{
    // No server is started here. Port 1 on the loopback address serves as an address where
    // connecting fails.
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    auto form = abre();
    EXPECT_EQ(form->cbbSistema->count(), 0);
    // Exactly one message, of the error type, reports the failure.
    ASSERT_EQ(m_servicos.scripted.shown().size(), 1);
    EXPECT_EQ(m_servicos.scripted.shown().first().tipo, TMsgDlgType::Error);
    EXPECT_FALSE(form->Conexao().connected());
    // Nothing was modified, so the close asks nothing and succeeds.
    EXPECT_TRUE(form->close());
}

// Checks the close question and whether closing makes the host rebuild its menus.
TEST_F(EditorTest, CloseQuestionAndTheHostsMenuRebuild)
{
    iniciaServidor();
    struct TCaso
    {
        const char *nome;
        const char *sistema; // loaded before the close
        bool vazia;          // the operator has no configuration of it
        bool salvaAntes;     // a save ran before the close
        bool modificado;
        std::optional<TResposta> resposta; // none: no question expected
        bool fecha;
        int cargas;
    };
    // Per the expected counts, a Yes that stores GER, the host's module, rebuilds the host's
    // menus. A Yes that stores FIN does not. A No after an earlier save of GER still rebuilds them
    // once.
    const TCaso casos[] = {
        {"sem modificação", "GER", false, false, false, std::nullopt, true, 0},
        {"Cancelar", "GER", false, false, true, TResposta::Cancelar, false, 0},
        {"Sim, módulo do host", "GER", false, false, true, TResposta::Sim, true, 1},
        {"Sim, outro sistema", "FIN", true, false, true, TResposta::Sim, true, 0},
        {"Não", "GER", false, false, true, TResposta::Nao, true, 0},
        {"Não após salvar o módulo do host", "GER", false, true, true, TResposta::Nao, true, 1},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh host for each case, so its count starts at zero.
        THostContador host;
        m_servicos.scripted.setHostMainForm(&host);
        auto form = abre(u'O', Operador1);
        // FIN is loaded as a configuration the operator lacks, so carrega also answers the loading
        // choice.
        ASSERT_TRUE(carrega(*form, QString::fromLatin1(caso.sistema), caso.vazia));
        // Kept to check that a cancelled close leaves the chosen system untouched.
        const int indice = form->cbbSistema->currentIndex();
        if (caso.salvaAntes)
            form->tbtSalvarClick();
        if (caso.modificado)
            form->tobMenusModified();
        // Cleared so that the message count covers only the close.
        m_servicos.scripted.clearRecords();
        // Queued only for cases that expect the question. Without a question, the answer count
        // check below would catch it.
        if (caso.resposta)
            m_servicos.scripted.answer(*caso.resposta, QStringLiteral("antes de sair?"));

        // close returns false only when Cancel keeps the form open. In that case the modified mark
        // and the system stay as they were.
        EXPECT_EQ(form->close(), caso.fecha);
        EXPECT_EQ(form->isVisible(), !caso.fecha);
        EXPECT_EQ(m_servicos.scripted.shown().size(), caso.resposta ? 1 : 0);
        EXPECT_EQ(m_servicos.scripted.pendingAnswers(), 0);
        EXPECT_EQ(host.cargas, caso.cargas);
        if (!caso.fecha) {
            EXPECT_TRUE(form->Modificado());
            EXPECT_EQ(form->PainelStatus(0), QStringLiteral("Modificado"));
            EXPECT_EQ(form->cbbSistema->currentIndex(), indice);
        }
        // host goes out of scope at the end of this pass, so the services stop pointing at it.
        m_servicos.scripted.setHostMainForm(nullptr);
    }
}

// Checks hiding and showing the default tree with the button and with a double click.
TEST_F(EditorTest, HideAndShowOfTheDefaultTree)
{
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    auto form = abre();
    form->setFixedSize(1180, 720); // the test screen is smaller than a real one
    QApplication::processEvents();
    // At opening, the default tree has its constant width.
    EXPECT_EQ(form->LarguraPadraoAtual(), TfrmConfigMenu::LarguraPadrao);
    EXPECT_EQ(form->tvwPadrao->width(), TfrmConfigMenu::LarguraPadrao);

    // The button hides the tree, and the editor then reports a width of 0.
    form->sbtEsconderPadrao->click();
    QApplication::processEvents();
    EXPECT_EQ(form->LarguraPadraoAtual(), 0);

    // An odd width of the configured tree: half of it, rounded toward zero.
    for (int largura = form->width(); form->tvwConfigMenu->width() % 2 == 0; ++largura) {
        form->setFixedWidth(largura + 1);
        QApplication::processEvents();
    }
    const int configurada = form->tvwConfigMenu->width();
    ASSERT_EQ(configurada % 2, 1);
    // A double click on the separator strip does what the button does.
    QMouseEvent duplo(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The strip brings the tree back at half of the configured tree's width. With a width of 601,
    // the expected width is (601 - 1) / 2 = 300.
    QApplication::sendEvent(form->panSeparador, &duplo);
    QApplication::processEvents();
    EXPECT_EQ(form->LarguraPadraoAtual(), (configurada - 1) / 2);
    EXPECT_EQ(form->tvwPadrao->width(), (configurada - 1) / 2);

    // A second click of the button hides the tree again, and the width returns to 0.
    form->sbtEsconderPadrao->click();
    EXPECT_EQ(form->LarguraPadraoAtual(), 0);
}

// Checks what Cria sets for an operator, a group and an unknown kind, and that destroying the form
// tells the host.
TEST_F(EditorTest, OpenerSetsTheOperatorOrGroupAndDestroyTellsTheHost)
{
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    // 'X' is expected to be treated as a group: every kind other than 'O' gives 'G'.
    for (const QChar tipo : {QChar(u'O'), QChar(u'G'), QChar(u'X')}) {
        auto form =
            TfrmConfigMenu::Cria(tipo, QStringLiteral("000000000999"), QStringLiteral("Suporte Técnico"));
        const bool operador = tipo == u'O';
        EXPECT_EQ(form->TipoOperGrup(), operador ? u'O' : u'G');
        EXPECT_EQ(form->CodOperGrup(), QStringLiteral("000000000999"));
        EXPECT_EQ(form->lblOperGrup->text(),
                  operador ? QStringLiteral("Operador") : QStringLiteral("Grupo de Operadores"));
        EXPECT_EQ(form->lblValOperGrup->text(), QStringLiteral("000000000999 - Suporte Técnico"));
        // The label is shown only to operators. Groups have no group grants to mark.
        EXPECT_EQ(form->lblHabGrupo->isVisibleTo(form.get()), operador);
        EXPECT_FALSE(form->Modificado());
        EXPECT_FALSE(form->Salvou());
        // The starting state: the system index is 0, and no filter exit, save or pending save has
        // happened yet.
        EXPECT_EQ(form->IndiceSistema(), 0);
        EXPECT_FALSE(form->SaiuFiltro());
        EXPECT_FALSE(form->SalvarAnterior());

        // Cleared so that the single unload recorded comes from this form's destruction.
        m_servicos.scripted.clearRecords();
        form.reset();
        // Destroying the form calls SetUnloadBPL exactly once, with the form's class name.
        ASSERT_EQ(m_servicos.scripted.unloads().size(), 1);
        EXPECT_EQ(m_servicos.scripted.unloads().first().classe, QStringLiteral("TfrmConfigMenu"));
    }
}

// Checks that the editor covers the host's work area and that it cannot be moved or resized.
TEST_F(EditorTest, EditorCoversTheHostsWorkAreaAndCannotBeMovedOrResized)
{
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    TfrmPForm00000Bpl host;
    host.setGeometry(40, 30, 1000, 700);
    host.show();
    QApplication::processEvents();
    // Set after the host is shown, so the work area has its final place when the form reads it.
    m_servicos.scripted.setHostMainForm(&host);

    auto form = abre();
    QWidget *area = host.workArea();
    // The form's top-left corner is the global position of the work area's origin, and its size is
    // the work area's. Equal minimum and maximum sizes fix that size.
    EXPECT_EQ(form->pos(), area->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(form->size(), area->size());
    EXPECT_EQ(form->minimumSize(), form->maximumSize());

    // A move is undone: the form returns to the work area's origin.
    form->move(form->pos() + QPoint(25, 25));
    QApplication::processEvents();
    EXPECT_EQ(form->pos(), area->mapToGlobal(QPoint(0, 0)));
    m_servicos.scripted.setHostMainForm(nullptr);

    // ComandoRecusado is static. The first four command values are expected to be refused and the
    // other four let through.
    const std::pair<unsigned, bool> comandos[] = {{0xF000, true},  {0xF008, true},  {0xF010, true},
                                                  {0xF012, true},  {0xF020, false}, {0xF030, false},
                                                  {0xF060, false}, {0xF100, false}};
    for (const auto &[comando, recusado] : comandos)
        EXPECT_EQ(TfrmConfigMenu::ComandoRecusado(comando), recusado) << std::hex << comando;
}

// Checks that each widget and action exists under its object name, with its starting texts and
// state.
TEST_F(EditorTest, ScreenCarriesEveryPartUnderItsName)
{
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    auto form = abre();

    const std::pair<const char *, const char *> dicas[] = {
        {"tbtIncluir", "Incluir Item"},
        {"tbtAlterar", "Alterar Item"},
        {"tbtExcluir", "Excluir Item"},
        {"tbtResetPadrao", "Carregar Menu Padrão"},
        {"tbtImportar", "Importar Configuração de Menus"},
        {"tbtSalvar", "Salvar Alterações no Servidor"},
        {"tbtLimpaMenu", "Limpar Configuração do Menu"},
        {"tbtConfigMenuPLS", "Importar configurações de menu - Pallas Suite"},
    };
    // Each action is found by its object name, carries its tool tip, and starts disabled because
    // no system is loaded yet.
    for (const auto &[nome, dica] : dicas) {
        const auto *botao = form->findChild<QAction *>(QString::fromLatin1(nome));
        ASSERT_NE(botao, nullptr) << nome;
        EXPECT_EQ(botao->toolTip(), QString::fromUtf8(dica)) << nome;
        EXPECT_FALSE(botao->isEnabled()) << nome;
    }
    EXPECT_EQ(form->sbtEsconderPadrao->toolTip(), QStringLiteral("Ocultar/Mostrar Menu Padrão"));

    // Each name must resolve to some child object. The check is only for presence, whatever the
    // type.
    for (const char *nome :
         {"panFiltro",     "lblOperGrup",    "lblValOperGrup", "lblSistema",   "cbbSistema",
          "tvwConfigMenu", "tvwPadrao",      "panLegenda",     "lblHabGrupo",  "panSeparador",
          "panItemProp",   "edtTipoMenu",    "cbbTipoMenu",    "edtDescricao", "lblCodigoTela",
          "edtCodBPL",     "imgItem",        "sbtPesqImage",   "sbtDelImage",  "htkAtalho",
          "ckbGrupo",      "ckbCreateChild", "lblCreateChild", "btnConfirma",  "btnCancela",
          "stbStatus",     "lblCodTela",     "mnuMenus",       "tobMenus",     "ppmHabilita",
          "ppmLoadOpc",    "timExpand",      "opdImagem",      "msgPadrao"})
        EXPECT_NE(form->findChild<QObject *>(QString::fromLatin1(nome)), nullptr) << nome;

    // The property panel, the preview toolbar and the screen code label start hidden.
    EXPECT_FALSE(form->panItemProp->isVisible());
    EXPECT_FALSE(form->tobMenus->isVisible());
    EXPECT_FALSE(form->lblCodTela->isVisible());
    // The hidden label carries the editor's own screen code.
    EXPECT_EQ(form->lblCodTela->text(), QStringLiteral("GER50000"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Configuração de Menu"));
    EXPECT_EQ(form->cbbSistema->maxVisibleItems(), 30);
    EXPECT_FALSE(form->cbbSistema->isEditable());
    // The expand timer runs from the start, every 500 ms.
    EXPECT_EQ(form->timExpand->interval(), 500);
    EXPECT_TRUE(form->timExpand->isActive());
    // Sixteen item kinds, from "Normal" at index 0 to the user-created kind at index 15.
    EXPECT_EQ(form->cbbTipoMenu->count(), 16);
    EXPECT_EQ(form->cbbTipoMenu->itemText(0), QStringLiteral("Normal"));
    EXPECT_EQ(form->cbbTipoMenu->itemText(15), QStringLiteral("Menu Criado pelo Usuário"));
    EXPECT_EQ(form->mnuOpcHabil->text(), QStringLiteral("Opções &habilitadas"));
    EXPECT_EQ(form->mnuOpcDesabil->text(), QStringLiteral("Opções &desabilitadas"));
    EXPECT_EQ(form->mnuOpcHabTela->text(), QStringLiteral("Habilitar &tela"));
    EXPECT_EQ(form->mnuHabilitado->text(), QStringLiteral("Habilitado"));
    // These popup actions exist but are hidden.
    for (QAction *oculta : {form->mnuSep, form->mnuInclusao, form->mnuAlteracao, form->mnuExclusao})
        EXPECT_FALSE(oculta->isVisible());

    // Status panel 0 is 100 pixels wide. Panel 1 is at least 50 pixels and takes what is left.
    EXPECT_EQ(form->stbStatus->findChild<QLabel *>(QStringLiteral("stbStatusPainel0"))->width(), 100);
    EXPECT_GE(form->stbStatus->findChild<QLabel *>(QStringLiteral("stbStatusPainel1"))->width(), 50);
    // Marking the configuration modified writes "Modificado" in panel 0 and enables saving, even
    // with no system loaded.
    form->tobMenusModified();
    EXPECT_TRUE(form->Modificado());
    EXPECT_EQ(form->PainelStatus(0), QStringLiteral("Modificado"));
    EXPECT_TRUE(form->tbtSalvar->isEnabled());
    form->hide();
}

// Checks the message table's keys, their order and a few of its texts.
TEST(EditorMensagens, MessageTableHoldsItsRowsInOrder)
{
    // Built without the fixture, so the test installs its own scripted services and scope. The
    // form is constructed directly instead of through Cria.
    TScriptedHostServices servicos;
    const THostServices::Scope escopo(servicos);
    ASSERT_TRUE(servicos.setEndereco(QStringLiteral("127.0.0.1"), 1));
    TfrmConfigMenu form;
    QStringList chaves;
    // The key is the text before the first '|' of each line.
    for (const QString &linha : form.msgPadrao->lines())
        chaves << linha.section(u'|', 0, 0);
    const QStringList esperadas = {"Operador",         "Grupo",          "ConfCargaMenu",
                                   "ErroMenuNFound",   "ErroMenu",       "ConfirmChild",
                                   "CancDados",        "DescNInf",       "Normal",
                                   "ConfirmExcl",      "ConfirmClose",   "GravandoDados",
                                   "ConfLimpaMenu",    "ConfirmChange",  "OpcHabil",
                                   "OpcDesabil",       "EscOpcoes",      "KVR001",
                                   "KVR002",           "KVR003",         "KVR004",
                                   "KVR005",           "KVR006",         "KVR007",
                                   "KVR008",           "KVR009",         "MENU_GRUPO_N_EXISTE",
                                   "IMP_MENU_PLS",     "IMP_PLS_OK",     "ConflitoVersao",
                                   "VersaoRecarregar", "VersaoSobrepor", "VersaoComparar",
                                   "SemHistorico"};
    EXPECT_EQ(chaves, esperadas);
    // The stored text keeps its trailing CR LF.
    EXPECT_EQ(form.msgPadrao->Msg(QStringLiteral("ErroMenu")),
              QStringLiteral("Não foi possível carregar configuração do menu.\r\n"));
    // The placeholder is %s, which the test replaces itself.
    EXPECT_EQ(
        form.msgPadrao->Msg(QStringLiteral("MENU_GRUPO_N_EXISTE"))
            .replace(QStringLiteral("%s"), QStringLiteral("Caixa")),
        QStringLiteral("Item \"Caixa\" deve ser incluído primeiro no menu de um dos grupos de operadores "
                       "deste operador."));
    EXPECT_TRUE(form.msgPadrao->Msg(QStringLiteral("IMP_MENU_PLS"))
                    .endsWith(QStringLiteral(".\r\n\r\nDeseja continuar?")));
    // Pads i to three digits, so i = 3 looks up "KVR003". The nine keys KVR001 to KVR009 all have
    // text.
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(form.msgPadrao->Msg(QStringLiteral("KVR%1").arg(i, 3, 10, QLatin1Char('0'))).isEmpty())
            << i;
}

// ---------------------------------------------------------------------------------------------
// The trees and the commands

TEST_F(EditorTest, SelectionInTheConfiguredTreeRefreshesTheCommandsAndTheStatusBar)
{
    // No server: the tree is filled from a local dataset instead of a load.
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    auto form = abre();
    TClientDataSet ds;
    // Going by the labels of the checks below, the fourth field is the item kind: -1 makes Fechar
    // disabled, and 15 makes Meu Item the user-created kind. Abrir's shortcut shows as Ctrl+O in
    // the status bar.
    menutest::criaMenu(ds, {{"01", "&Arquivo", ""},
                            {"01.01", "&Abrir", "GER10100", 0, 1, 0x4000 | 'O'},
                            {"01.02", "&Fechar", "GER10200", -1, 1},
                            {"01.03", "&Meu Item", "GER10300", 15, 1}});
    TMenuTree &tree = form->Modelo().tvwConfigMenu();
    // Loads straight into the configured tree, without any server call.
    form->Modelo().LoadTree(tree, ds, true, false);

    // One flag per toolbar command, so that a whole state is written as one brace list.
    struct TEstado
    {
        bool reset, importar, salvar, limpa, alterar, excluir, incluir;
    };
    const auto estado = [&form] {
        return TEstado{form->tbtResetPadrao->isEnabled(), form->tbtImportar->isEnabled(),
                       form->tbtSalvar->isEnabled(),      form->tbtLimpaMenu->isEnabled(),
                       form->tbtAlterar->isEnabled(),     form->tbtExcluir->isEnabled(),
                       form->tbtIncluir->isEnabled()};
    };
    // Compares field by field, so a failure names the command and the place.
    const auto confere = [&](const TEstado &esperado, const char *onde) {
        const TEstado atual = estado();
        EXPECT_EQ(atual.reset, esperado.reset) << onde;
        EXPECT_EQ(atual.importar, esperado.importar) << onde;
        EXPECT_EQ(atual.salvar, esperado.salvar) << onde;
        EXPECT_EQ(atual.limpa, esperado.limpa) << onde;
        EXPECT_EQ(atual.alterar, esperado.alterar) << onde;
        EXPECT_EQ(atual.excluir, esperado.excluir) << onde;
        EXPECT_EQ(atual.incluir, esperado.incluir) << onde;
    };

    // The load selected the first node, which ran the refresh.
    confere({true, true, false, true, true, false, true}, "Arquivo");
    // Panel 1 shows the caption without its '&'.
    EXPECT_EQ(form->PainelStatus(1), QStringLiteral("Arquivo"));
    // The view's current index is the model index of the tree's first node.
    EXPECT_EQ(form->tvwConfigMenu->currentIndex(), form->ModeloConfig().Indice(tree.GetFirstNode()));

    // The user selects in the view: the tree's selection follows, and with it the commands.
    const QModelIndex arquivo = form->ModeloConfig().index(0, 0);
    // Fechar is disabled, so change, delete and include go off. Save stays off because nothing was
    // modified yet.
    form->tvwConfigMenu->setCurrentIndex(form->ModeloConfig().index(1, 0, arquivo));
    EXPECT_EQ(tree.Selected()->Data()->Caption.text(), QStringLiteral("&Fechar"));
    confere({true, true, false, true, false, false, false}, "Fechar, disabled");
    EXPECT_EQ(form->PainelStatus(1), QStringLiteral("Fechar"));

    // Marking the configuration modified before the next selection turns save on.
    form->tobMenusModified();
    form->tvwConfigMenu->setCurrentIndex(form->ModeloConfig().index(2, 0, arquivo));
    // The user-created kind enables change, delete and include together.
    confere({true, true, true, true, true, true, true}, "Meu Item, kind 15, modified");
    EXPECT_EQ(form->PainelStatus(1), QStringLiteral("Meu Item"));

    form->tvwConfigMenu->setCurrentIndex(form->ModeloConfig().index(0, 0, arquivo));
    // With a shortcut and a screen, panel 1 shows the caption, a run of spaces, the shortcut text
    // and the screen code in parentheses.
    EXPECT_EQ(form->PainelStatus(1), QStringLiteral("Abrir       Ctrl+O (GER10100)"));

    // Without a selection only change and delete go; the status bar keeps its text.
    form->Modelo().ClearTree(tree, true);
    confere({true, true, true, true, false, false, true}, "no selection");
    EXPECT_EQ(form->PainelStatus(1), QStringLiteral("Abrir       Ctrl+O (GER10100)"));
    EXPECT_FALSE(form->tvwConfigMenu->currentIndex().isValid());
}

// Checks that a toolbar edit marks the configuration modified.
TEST_F(EditorTest, ToolbarEditsMarkTheConfigurationModified)
{
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    auto form = abre();
    TClientDataSet ds;
    // With this data the preview toolbar is shown, as the next check expects.
    menutest::criaMenu(ds, {{"01", "&Arquivo", ""}, {"01.01", "&Abrir", "GER10100", 0, 1, 0, 0, 1}});
    form->Modelo().LoadTree(form->Modelo().tvwConfigMenu(), ds, true, false);
    EXPECT_TRUE(form->tobMenus->isVisibleTo(form.get()));
    ASSERT_FALSE(form->Modificado());
    // The toolbar's popup is prepared for no particular control before its separator action is
    // triggered.
    form->tobMenus->PreparaPopup(nullptr);
    form->tobMenus->mnuAdicionarSeparador->trigger();
    EXPECT_TRUE(form->Modificado());
    EXPECT_EQ(form->PainelStatus(0), QStringLiteral("Modificado"));
    EXPECT_TRUE(form->tbtSalvar->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Choosing a system and loading it

TEST_F(EditorTest, OperatorsLoadMakesThreeCallsAndAppliesHisGroupsGrants)
{
    iniciaServidor();
    // Stands between the editor and the server and records each called method. The services are
    // pointed at the proxy, not at the server.
    TProxyContador proxy(m_servidor->porta());
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), proxy.porta()));
    auto form = abre(u'O', Operador1);
    // Forgets the calls made while opening, which fetched the system list.
    proxy.limpa();
    m_servicos.scripted.clearRecords();

    form->cbbSistema->setCurrentIndex(indice(*form, QStringLiteral("GER")));
    m_servicos.scripted.answer(
        TResposta::Sim,
        QStringLiteral("Confirma o carregamento do menu padrão e do menu configurado para o Operador?"));
    form->panFiltroExit();

    // Two GetMenu calls for the default and the configured menu, and one GetQueryData call for the
    // operator's group grants. A group's load skips that last call.
    EXPECT_EQ(proxy.metodos(), QStringList({"GetMenu", "GetMenu", "GetQueryData"}));
    // Only the load question is shown. A successful load shows no message.
    EXPECT_EQ(m_servicos.scripted.shown().size(), 1);
    EXPECT_TRUE(m_servicos.scripted.failures().isEmpty());
    QList<std::pair<bool, int>> espera;
    for (const auto &evento : m_servicos.scripted.busyEvents())
        espera.append({evento.mostra, evento.kind});
    // The busy indicator is shown and hidden twice, so nothing is left showing.
    EXPECT_EQ(espera, (QList<std::pair<bool, int>>{{true, 6}, {false, 0}, {true, 1}, {false, 0}}));
    EXPECT_FALSE(form->Conexao().connected());

    TConfigMenuModel &modelo = form->Modelo();
    ASSERT_FALSE(modelo.tvwPadrao().IsEmpty());
    ASSERT_FALSE(modelo.tvwConfigMenu().IsEmpty());
    EXPECT_GT(form->cdsConfigGrupo->recordCount(), 0);
    int doGrupo = 0;
    QSet<QString> configurados;
    // Nodes that are not the operator's own come from his groups and are drawn in red.
    for (TMenuNode *node : modelo.tvwConfigMenu().Nodes()) {
        if (!node->Data()->Bpl.isEmpty())
            configurados.insert(node->Data()->Bpl);
        if (node->Data()->Proprio)
            continue;
        ++doGrupo;
        EXPECT_EQ(form->ModeloConfig().Indice(node).data(Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(255, 0, 0));
    }
    EXPECT_GT(doGrupo, 0);
    // A default screen is red exactly when the configuration lacks it.
    for (TMenuNode *node : modelo.tvwPadrao().Nodes()) {
        if (!node->Data()->Bpl.isEmpty()) {
            EXPECT_EQ(node->Data()->TipoMenu < 0, !configurados.contains(node->Data()->Bpl))
                << node->Data()->Bpl.text().toStdString();
        }
    }

    // The preview menu and the toolbar mirror the configured tree.
    EXPECT_EQ(form->Previa().Count(), modelo.tvwConfigMenu().TopLevelCount());
    // Synchronized before counting, so the preview menu bar holds one action per preview entry.
    form->BarraPrevia().Sincroniza();
    EXPECT_EQ(form->mnuMenus->actions().size(), form->Previa().Count());
    EXPECT_TRUE(form->tobMenus->Visible());
    EXPECT_GT(form->tobMenus->ControlCount(), 0);

    // A freshly loaded configuration is clean: no mark, save off, and panel 1 showing the first
    // node's text.
    EXPECT_FALSE(form->Modificado());
    EXPECT_TRUE(form->PainelStatus(0).isEmpty());
    EXPECT_EQ(form->PainelStatus(1), modelo.tvwConfigMenu().GetFirstNode()->Text());
    EXPECT_FALSE(form->tbtSalvar->isEnabled());
    EXPECT_TRUE(form->tbtResetPadrao->isEnabled());
    EXPECT_TRUE(form->tbtImportar->isEnabled());
    EXPECT_TRUE(form->tbtLimpaMenu->isEnabled());
    // The composite product's import stays off for a system other than the composite product's.
    EXPECT_FALSE(form->tbtConfigMenuPLS->isEnabled());
    // Loading records the loaded index, and the system index returns to -1.
    EXPECT_EQ(form->IndiceCarregado(), indice(*form, QStringLiteral("GER")));
    EXPECT_EQ(form->IndiceSistema(), -1);
    // The static screen-enabling value holds a data packet after a load.
    EXPECT_TRUE(TfrmConfigMenu::varHabTela().isDataPacket());
}

TEST_F(EditorTest, GroupsLoadMakesTwoCallsAndAnEmptyConfigurationAsksHowToLoadIt)
{
    iniciaServidor();
    TProxyContador proxy(m_servidor->porta());
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), proxy.porta()));
    // A group's editor, for group "01".
    auto form = abre(u'G', QStringLiteral("01"), QStringLiteral("Administradores"));
    proxy.limpa();

    form->cbbSistema->setCurrentIndex(indice(*form, QStringLiteral("GER")));
    m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("para o Grupo de Operadores?"));
    form->panFiltroExit();
    // A group has no groups of its own, so the grants query is not made and the group dataset
    // stays inactive or empty.
    EXPECT_EQ(proxy.metodos(), QStringList({"GetMenu", "GetMenu"}));
    EXPECT_TRUE(!form->cdsConfigGrupo->active() || form->cdsConfigGrupo->isEmpty());
    EXPECT_FALSE(form->Modelo().tvwConfigMenu().IsEmpty());
    // Every node of a group's configuration is its own.
    for (TMenuNode *node : form->Modelo().tvwConfigMenu().Nodes())
        EXPECT_TRUE(node->Data()->Proprio);
    EXPECT_FALSE(form->tbtConfigMenuPLS->isEnabled());

    // The group has no configuration of the composite product: each answer builds one from the
    // default menu, which starts without the modified mark.
    for (const int botao : {0, 1, -1}) {
        SCOPED_TRACE(botao);
        m_servicos.scripted.clearRecords();
        // Selecting PLS again on each pass, and leaving, asks both questions again, as the count
        // of two shown messages requires.
        form->cbbSistema->setCurrentIndex(indice(*form, QStringLiteral("PLS")));
        m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Confirma o carregamento"));
        m_servicos.scripted.chooseButton(botao, QStringLiteral("Escolha como as opções"));
        form->panFiltroExit();
        EXPECT_EQ(m_servicos.scripted.pendingAnswers(), 0);
        ASSERT_EQ(m_servicos.scripted.shown().size(), 2);
        EXPECT_EQ(m_servicos.scripted.shown().at(1).texto,
                  QStringLiteral("Escolha como as opções devem ser carregadas automaticamente."));
        // The loading choice offers two buttons. The test answers 0, 1 and -1 in turn.
        EXPECT_EQ(m_servicos.scripted.shown().at(1).botoes, QStringList({"&Habilitadas", "&Desabilitadas"}));
        EXPECT_TRUE(form->tbtConfigMenuPLS->isEnabled());
        EXPECT_FALSE(form->Modelo().tvwConfigMenu().IsEmpty());
        EXPECT_EQ(menutest::captions(form->Modelo().tvwConfigMenu()),
                  menutest::captions(form->Modelo().tvwPadrao()));
        // After the build, no default node is left red: the new configuration holds every default
        // item.
        for (TMenuNode *node : form->Modelo().tvwPadrao().Nodes())
            EXPECT_GE(node->Data()->TipoMenu, 0);
        EXPECT_FALSE(form->Modificado());
        EXPECT_FALSE(form->tbtSalvar->isEnabled());
        // Each busy show was matched by a hide, even on the pass that answered -1.
        EXPECT_EQ(m_servicos.scripted.busyDepth(), 0);
    }
}

TEST_F(EditorTest, AServerErrorInAnyResultIsShownAndNothingOfTheNewSystemIsLoaded)
{
    struct TCaso
    {
        const char *nome;
        QStringList sql;
        bool paraServidor;
        // A trailing "*" makes the check a prefix match on the text before it. "*" alone accepts
        // any text, which the next check requires not to be empty.
        QString mensagem; // the message, or its start when it ends in "*"
    };
    const QString erroMenu = QStringLiteral("Não foi possível carregar configuração do menu.\r\n");
    const TCaso casos[] = {
        {"menu padrão inexistente",
         {QStringLiteral("DELETE FROM MENUPADRAO WHERE CDSISTEMA = 'FIN'")},
         false,
         QStringLiteral("Arquivo de configuração do menu não encontrado. (FIN)")},
        {"configuração ilegível",
         {QStringLiteral("DROP TABLE MENUOPER")},
         false,
         erroMenu + QStringLiteral("ERRO: *")},
        {"grupos ilegíveis", {QStringLiteral("DROP TABLE OPERGRUPOP")}, false, erroMenu},
        {"servidor fora do ar", {}, true, QStringLiteral("*")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case gets a new server and form, because the case's statements or the stop change
        // the server for good.
        iniciaServidor();
        auto form = abreAtivo(u'O', Operador1);
        // GER is loaded first, so there is an earlier state that the failing load must leave in
        // place.
        ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
        // The raw bytes of both datasets, to show that the failed load wrote nothing into them.
        const QByteArray padraoAntes = form->cdsConfigPadrao->dataBytes();
        const QByteArray grupoAntes = form->cdsConfigGrupo->dataBytes();
        if (caso.paraServidor)
            m_servidor->para();
        else
            m_servidor->altera(caso.sql);

        m_servicos.scripted.clearRecords();
        form->cbbSistema->setCurrentIndex(indice(*form, QStringLiteral("FIN")));
        m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Confirma o carregamento"));
        form->panFiltroExit();

        // The load question, then the error.
        ASSERT_EQ(m_servicos.scripted.shown().size(), 2);
        const QString mensagem = m_servicos.scripted.shown().at(1).texto;
        if (caso.mensagem.endsWith(u'*')) {
            EXPECT_TRUE(mensagem.startsWith(caso.mensagem.chopped(1))) << mensagem.toStdString();
        } else {
            EXPECT_EQ(mensagem, caso.mensagem);
        }
        EXPECT_FALSE(mensagem.isEmpty());
        // Both trees are emptied and no system counts as loaded, although the datasets keep GER's
        // data.
        EXPECT_TRUE(form->Modelo().tvwPadrao().IsEmpty());
        EXPECT_TRUE(form->Modelo().tvwConfigMenu().IsEmpty());
        EXPECT_EQ(form->cdsConfigPadrao->dataBytes(), padraoAntes);
        EXPECT_EQ(form->cdsConfigGrupo->dataBytes(), grupoAntes);
        EXPECT_EQ(form->IndiceCarregado(), -1);
        EXPECT_FALSE(form->tbtResetPadrao->isEnabled());
        EXPECT_EQ(m_servicos.scripted.busyDepth(), 0);
        EXPECT_FALSE(form->Conexao().connected());
        // After the failure, the focus returns to the system combo.
        EXPECT_TRUE(form->cbbSistema->hasFocus());
        // The form is destroyed before its server, at the end of each case.
        form.reset();
        m_servidor.reset();
    }
}

namespace {

// Counts the mouse presses that reach a widget.
class TContaPressoes final : public QObject
{
public:
    int pressoes = 0;

protected:
    // Returning false lets each event go on to the widget as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++pressoes;
        return false;
    }
};

} // namespace

TEST_F(EditorTest, ARefusedFocusMoveKeepsTheFocusInTheComboAndTheClickGoesNowhere)
{
    iniciaServidor();
    auto form = abreAtivo(u'O', Operador1);
    TContaPressoes contador;
    // On the viewport, where the tree's mouse presses arrive.
    form->tvwPadrao->viewport()->installEventFilter(&contador);
    // A point near the top of the default tree's viewport, reused for every click.
    const QPoint ponto(30, 8);

    // No system chosen: neither Tab nor a click into the default tree takes the focus away, and
    // the tree never sees the press.
    QTest::keyClick(form->cbbSistema, Qt::Key_Tab);
    EXPECT_TRUE(form->SaiuFiltro()); // the focus left, and was taken back
    EXPECT_TRUE(form->cbbSistema->hasFocus());
    EXPECT_TRUE(m_servicos.scripted.shown().isEmpty());
    QApplication::processEvents();
    // The click is refused while no system is loaded. The focus stays in the combo.
    QTest::mouseClick(form->tvwPadrao->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_TRUE(form->cbbSistema->hasFocus());
    // The press never reached the viewport, so the tree saw no click at all.
    EXPECT_EQ(contador.pressoes, 0);
    EXPECT_TRUE(form->SaiuFiltro());
    EXPECT_TRUE(m_servicos.scripted.shown().isEmpty());

    // No to the load question: the editor stays reset and the click still goes nowhere.
    form->cbbSistema->setCurrentIndex(indice(*form, QStringLiteral("GER")));
    m_servicos.scripted.answer(TResposta::Nao, QStringLiteral("Confirma o carregamento"));
    QTest::mouseClick(form->tvwPadrao->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_TRUE(form->cbbSistema->hasFocus());
    EXPECT_EQ(contador.pressoes, 0);
    EXPECT_TRUE(form->Modelo().tvwPadrao().IsEmpty());
    QApplication::processEvents();

    // Yes: the system loads and the click goes on into the tree, which takes the focus.
    m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Confirma o carregamento"));
    // The press starts the load, the queued Yes is used, and the press is then delivered to the
    // tree.
    QTest::mouseClick(form->tvwPadrao->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_EQ(m_servicos.scripted.pendingAnswers(), 0);
    EXPECT_FALSE(form->Modelo().tvwPadrao().IsEmpty());
    EXPECT_EQ(contador.pressoes, 1);
    EXPECT_TRUE(form->tvwPadrao->hasFocus());
    EXPECT_FALSE(form->SaiuFiltro()); // the press in a tree ended it
    EXPECT_TRUE(m_servicos.scripted.failures().isEmpty());
}

TEST_F(EditorTest, LeavingWithTheSameSystemDoesNothingAndTheKeyboardRouteAsksAgain)
{
    iniciaServidor();
    auto form = abreAtivo(u'O', Operador1);
    form->cbbSistema->setCurrentIndex(indice(*form, QStringLiteral("GER")));
    m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Confirma o carregamento"));
    // Moving the focus out of the combo ends the filter, asks the question and loads GER.
    form->tvwConfigMenu->setFocus(); // left with the keyboard
    ASSERT_EQ(form->IndiceCarregado(), indice(*form, QStringLiteral("GER")));
    EXPECT_TRUE(form->SaiuFiltro());

    // Back and out again with no press in a tree: the reset and the question come again.
    m_servicos.scripted.clearRecords();
    // Entering the combo with no tree press since resets the system index to -1, so leaving counts
    // as a new choice.
    form->cbbSistema->setFocus();
    EXPECT_EQ(form->IndiceSistema(), -1);
    m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Confirma o carregamento"));
    // The question comes once more, and its queued answer is used up.
    form->tvwConfigMenu->setFocus();
    EXPECT_EQ(m_servicos.scripted.shown().size(), 1);
    EXPECT_EQ(m_servicos.scripted.pendingAnswers(), 0);

    // After a press in a tree, entering records the loaded system: leaving with it asks nothing,
    // even with the configuration modified.
    QTest::mouseClick(form->tvwConfigMenu->viewport(), Qt::LeftButton, {}, QPoint(30, 8));
    // The press in the tree ended the filter state.
    EXPECT_FALSE(form->SaiuFiltro());
    form->tobMenusModified();
    m_servicos.scripted.clearRecords();
    // Entering now records GER as the current system.
    form->cbbSistema->setFocus();
    EXPECT_EQ(form->IndiceSistema(), indice(*form, QStringLiteral("GER")));
    // Leaving with the recorded system asks nothing and keeps the modified tree.
    form->tvwPadrao->setFocus();
    EXPECT_TRUE(m_servicos.scripted.shown().isEmpty());
    EXPECT_TRUE(form->Modificado());
    EXPECT_FALSE(form->Modelo().tvwConfigMenu().IsEmpty());
    EXPECT_TRUE(form->tvwPadrao->hasFocus());
}

TEST_F(EditorTest, ChangeQuestionCancelKeepsYesStoresUnderThePreviousSystemNoDiscards)
{
    iniciaServidor();
    struct TCaso
    {
        TResposta resposta;
        bool grava;
        bool troca;
    };
    // Cancel keeps GER with its edit. No drops the edit and loads FIN. Yes stores GER first and
    // then loads FIN.
    for (const TCaso &caso : {TCaso{TResposta::Cancelar, false, false}, TCaso{TResposta::Nao, false, true},
                              TCaso{TResposta::Sim, true, true}}) {
        SCOPED_TRACE(int(caso.resposta));
        auto form = abre(u'O', Operador1);
        ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
        const int ger = form->cbbSistema->currentIndex();
        const int gravadosAntes = quantosGravados(u'O', Operador1, QStringLiteral("GER"));
        // An edit: the first button of the toolbar goes.
        ASSERT_TRUE(form->tobMenus->Remove(form->tobMenus->Controls(0)));
        ASSERT_TRUE(form->Modificado());
        const int nos = form->Modelo().tvwConfigMenu().Count();
        const int controles = form->tobMenus->ControlCount();

        m_servicos.scripted.clearRecords();
        form->cbbSistema->setCurrentIndex(indice(*form, QStringLiteral("FIN")));
        // The change question is matched by its ending.
        m_servicos.scripted.answer(caso.resposta, QStringLiteral("antes de mudar o sistema?"));
        // Only when the change goes through: FIN has no configuration for this operator, so the
        // load question is followed by the loading choice.
        if (caso.troca) {
            m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Confirma o carregamento"));
            m_servicos.scripted.chooseButton(0, QStringLiteral("Escolha como as opções"));
        }
        form->panFiltroExit();
        EXPECT_EQ(m_servicos.scripted.pendingAnswers(), 0);
        EXPECT_TRUE(m_servicos.scripted.failures().isEmpty());

        // Rows are stored per tree node plus the toolbar's separators.
        if (caso.grava) {
            // Stored under GER, although the combo already showed FIN.
            EXPECT_EQ(quantosGravados(u'O', Operador1, QStringLiteral("GER")),
                      nos + 2 /* toolbar separators */);
            const auto botoes =
                gravados(u'O', Operador1, QStringLiteral("GER"), QStringLiteral("COUNT(NRPOSBOTOPER)"));
            EXPECT_EQ(botoes.value(0).value(0).toInt(), controles);
            EXPECT_EQ(quantosGravados(u'O', Operador1, QStringLiteral("FIN")), 0);
            EXPECT_TRUE(form->Salvou());
        } else {
            EXPECT_EQ(quantosGravados(u'O', Operador1, QStringLiteral("GER")), gravadosAntes);
            EXPECT_FALSE(form->Salvou());
        }
        if (caso.troca) {
            EXPECT_EQ(form->IndiceCarregado(), indice(*form, QStringLiteral("FIN")));
            EXPECT_FALSE(form->Modificado());
        } else {
            // Cancel puts the combo back on GER, and the tree and toolbar keep the edit.
            EXPECT_EQ(form->cbbSistema->currentIndex(), ger);
            EXPECT_EQ(form->IndiceCarregado(), ger);
            EXPECT_EQ(form->Modelo().tvwConfigMenu().Count(), nos);
            EXPECT_EQ(form->tobMenus->ControlCount(), controles);
            EXPECT_TRUE(form->Modificado());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Saving and clearing

TEST_F(EditorTest, SaveStoresTheOperatorsOrTheGroupsConfigurationWithoutLanguagePrefix)
{
    iniciaServidor();
    struct TCaso
    {
        QChar tipo;
        QString codigo;
        QString idioma;
    };
    // The third operator has no configuration of GER and uses Spanish, so his load answers the
    // loading choice.
    for (const TCaso &caso : {TCaso{u'O', Operador1, QStringLiteral("POR")},
                              TCaso{u'G', QStringLiteral("01"), QStringLiteral("POR")},
                              TCaso{u'O', QStringLiteral("000000000002"), QStringLiteral("ESP")}}) {
        SCOPED_TRACE(QString(QString(caso.tipo) + caso.codigo + caso.idioma).toStdString());
        // The language is switched before opening, so the load brings the Spanish captions.
        ASSERT_TRUE(m_servicos.scripted.setIdioma(caso.idioma));
        auto form = abre(caso.tipo, caso.codigo, QStringLiteral("Teste"));
        const bool vazia = caso.codigo == QStringLiteral("000000000002");
        ASSERT_TRUE(carrega(*form, QStringLiteral("GER"), vazia));
        TMenuTree &tree = form->Modelo().tvwConfigMenu();
        if (caso.idioma == QStringLiteral("ESP")) {
            EXPECT_EQ(tree.GetFirstNode()->Data()->Caption.text(), QStringLiteral("&Archivo"));
        }

        // The second top-level item is disabled with its whole subtree.
        TMenuNode *desabilitado = tree.TopLevel(1);
        // The disable and the mark are two separate calls. The mark enables saving.
        form->Modelo().DesabilitaNo(desabilitado);
        form->tobMenusModified();
        int desabilitados = 0;
        // Counts the disabled node and every node below it, since the pre-order walk starts at the
        // node itself.
        tree.ForEachPreOrder(desabilitado, [&desabilitados](TMenuNode *) { ++desabilitados; });
        int separadores = 0;
        // IsSeparator gives a bool, which adds 1 for each separator.
        for (int i = 0; i < form->tobMenus->ControlCount(); ++i)
            separadores += form->tobMenus->Controls(i)->IsSeparator();

        m_servicos.scripted.clearRecords();
        // A successful save shows no message.
        form->tbtSalvarClick();
        EXPECT_TRUE(m_servicos.scripted.shown().isEmpty())
            << m_servicos.scripted.shownTexts().join(u'|').toStdString();
        EXPECT_FALSE(form->Modificado());
        EXPECT_TRUE(form->PainelStatus(0).isEmpty());
        EXPECT_FALSE(form->tbtSalvar->isEnabled());
        EXPECT_TRUE(form->Salvou());
        EXPECT_FALSE(form->Conexao().connected());
        // One show and one hide of the busy indicator, carrying the translated update text.
        ASSERT_EQ(m_servicos.scripted.busyEvents().size(), 2);
        EXPECT_EQ(m_servicos.scripted.busyEvents().at(0).kind, 1);
        EXPECT_EQ(m_servicos.scripted.busyEvents().at(0).texto,
                  TradTexto(QStringLiteral("Atualizando os dados no servidor...")));

        // One row per tree node plus one per toolbar separator.
        EXPECT_EQ(quantosGravados(caso.tipo, caso.codigo, QStringLiteral("GER")), tree.Count() + separadores);
        // Stored under plain GER: no row carries the language-prefixed system name.
        EXPECT_EQ(quantosGravados(caso.tipo, caso.codigo, QStringLiteral("ESP_GER")), 0);
        const QString tipoColuna =
            caso.tipo == u'O' ? QStringLiteral("NRTPMENUOPER") : QStringLiteral("NRTPMENUGRUP");
        // Counts the rows whose kind is negative. At least the disabled subtree must be there, and
        // items already disabled may add more.
        const auto negativos =
            gravados(caso.tipo, caso.codigo, QStringLiteral("GER"),
                     QStringLiteral("SUM(CASE WHEN %1 < 0 THEN 1 ELSE 0 END)").arg(tipoColuna));
        EXPECT_GE(negativos.value(0).value(0).toInt(), desabilitados);
    }
    m_servicos.scripted.setIdioma(QStringLiteral("POR"));
}

TEST_F(EditorTest, AFailingSaveKeepsTheMarkAndNeitherTheCloseNorTheChangeGoesOn)
{
    // Two ways to fail: the server stopped, or the table dropped so that the server answers with
    // an error text.
    for (const bool paraServidor : {false, true}) {
        SCOPED_TRACE(paraServidor ? "servidor fora do ar" : "texto de erro do servidor");
        iniciaServidor();
        auto form = abreAtivo(u'O', Operador1);
        ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
        const int nos = form->Modelo().tvwConfigMenu().Count();
        form->tobMenusModified();
        if (paraServidor)
            m_servidor->para();
        else
            m_servidor->altera({QStringLiteral("DROP TABLE MENUOPER")});

        m_servicos.scripted.clearRecords();
        // The failure shows one error message. A server error text starts with "ERRO: ".
        form->tbtSalvarClick();
        ASSERT_EQ(m_servicos.scripted.shown().size(), 1);
        EXPECT_EQ(m_servicos.scripted.shown().first().tipo, TMsgDlgType::Error);
        if (!paraServidor) {
            EXPECT_TRUE(m_servicos.scripted.shown().first().texto.startsWith(QStringLiteral("ERRO: ")));
        }
        // The modified mark, the status panel and the save button stay as before the save.
        EXPECT_TRUE(form->Modificado());
        EXPECT_EQ(form->PainelStatus(0), QStringLiteral("Modificado"));
        EXPECT_TRUE(form->tbtSalvar->isEnabled());
        EXPECT_EQ(m_servicos.scripted.busyDepth(), 0);
        EXPECT_FALSE(form->Conexao().connected());

        // Yes to the close question: the save fails again and the editor stays open.
        m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("antes de sair?"));
        // The queued Yes makes the close try to save. The save fails, so close returns false and
        // the form stays open.
        EXPECT_FALSE(form->close());
        EXPECT_TRUE(form->isVisible());

        // Yes to the change question: the save fails, the editor keeps its system.
        form->cbbSistema->setCurrentIndex(indice(*form, QStringLiteral("FIN")));
        m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("antes de mudar o sistema?"));
        form->panFiltroExit();
        EXPECT_EQ(m_servicos.scripted.pendingAnswers(), 0);
        EXPECT_EQ(form->cbbSistema->currentIndex(), indice(*form, QStringLiteral("GER")));
        EXPECT_EQ(form->IndiceCarregado(), indice(*form, QStringLiteral("GER")));
        EXPECT_EQ(form->Modelo().tvwConfigMenu().Count(), nos);
        EXPECT_TRUE(form->Modificado());
        EXPECT_TRUE(form->cbbSistema->hasFocus());
        EXPECT_EQ(m_servicos.scripted.busyDepth(), 0);

        // No skips saving, so the close succeeds despite the server's state.
        m_servicos.scripted.answer(TResposta::Nao, QStringLiteral("antes de sair?"));
        EXPECT_TRUE(form->close());
        form.reset();
        m_servidor.reset();
    }
}

TEST_F(EditorTest, ClearEmptiesTheConfigurationAndOffersTheLoadingOptionsWhenGroupsGrant)
{
    iniciaServidor();
    struct TCaso
    {
        QChar tipo;
        QString codigo;
        bool opcoes;
    };
    // The operator has groups that grant, so the clear offers the loading options. The group has
    // none, so no options are offered.
    for (const TCaso &caso : {TCaso{u'O', Operador1, true}, TCaso{u'G', QStringLiteral("01"), false}}) {
        SCOPED_TRACE(QString(caso.tipo).toStdString());
        auto form = abre(caso.tipo, caso.codigo, QStringLiteral("Teste"));
        ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
        const int nos = form->Modelo().tvwConfigMenu().Count();
        const QString alvo =
            caso.tipo == u'O' ? QStringLiteral("Operador") : QStringLiteral("Grupo de Operadores");

        // No to the clear question leaves the tree and the mark untouched.
        m_servicos.scripted.answer(TResposta::Nao);
        form->tbtLimpaMenuClick();
        // The question names the kind of the configuration's owner.
        EXPECT_EQ(m_servicos.scripted.shown().last().texto,
                  QStringLiteral("Confirma limpeza da configuração dos menus para o %1?").arg(alvo));
        EXPECT_EQ(form->Modelo().tvwConfigMenu().Count(), nos);
        EXPECT_FALSE(form->Modificado());

        // The preview menu bar and the toolbar go away with the tree, the trees stay where they are.
        const auto lugarArvores = [&form] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return std::pair(form->tvwConfigMenu->mapTo(form.get(), QPoint()),
                             form->tvwPadrao->mapTo(form.get(), QPoint()));
        };
        ASSERT_TRUE(form->tobMenus->isVisibleTo(form.get()));
        // Taken while the toolbar is still shown, so the later comparisons cover its
        // disappearance.
        const auto antes = lugarArvores();
        // Nor with every top-level entry and button hidden, the whole menu disabled.
        form->mnuOpcDesabilClick();
        EXPECT_EQ(lugarArvores(), antes);

        // Yes empties the tree, the toolbar and the preview, sets the mark, and turns the clear
        // button off.
        m_servicos.scripted.answer(TResposta::Sim);
        form->tbtLimpaMenuClick();
        EXPECT_TRUE(form->Modelo().tvwConfigMenu().IsEmpty());
        EXPECT_EQ(form->tobMenus->ControlCount(), 0);
        EXPECT_FALSE(form->tobMenus->Visible());
        EXPECT_EQ(form->Previa().Count(), 0);
        EXPECT_TRUE(form->Modificado());
        EXPECT_TRUE(form->tbtSalvar->isEnabled());
        EXPECT_FALSE(form->tbtLimpaMenu->isEnabled());
        EXPECT_EQ(lugarArvores(), antes);
        // The loading-options popup is shown only to the operator.
        EXPECT_EQ(form->ppmLoadOpc->isVisible(), caso.opcoes);
        if (caso.opcoes) {
            // Under its own button, where the button is drawn now.
            const QWidget *botao = form->tobSeparador->widgetForAction(form->tbtResetPadrao);
            // The popup's top-left corner is the global position of the button's bottom-left
            // corner.
            EXPECT_EQ(form->ppmLoadOpc->pos(), botao->mapToGlobal(QPoint(0, botao->height())));
        }
        // Hidden so that the popup stays out of the save that follows.
        form->ppmLoadOpc->hide();

        // Stored, the cleared configuration has no rows.
        form->tbtSalvarClick();
        EXPECT_EQ(quantosGravados(caso.tipo, caso.codigo, QStringLiteral("GER")), 0);
    }
}

TEST_F(EditorTest, AConfigurationSavedAndLoadedAgainGivesTheSameTreePreviewAndToolbar)
{
    iniciaServidor();
    // Builds a list of the tree's rows, then the toolbar, then each preview menu action with its
    // visibility, so that two editors compare line by line.
    const auto retrato = [](TfrmConfigMenu &form) {
        TMenuTree &tree = form.Modelo().tvwConfigMenu();
        QStringList linhas = menutest::retrato(form.Modelo(), tree);
        // The node's text as its record gives it: the toggle leaves the shown text as it was.
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            // Field 8 of each row is replaced by the text the node's record gives, which the
            // toggle leaves unchanged in the shown tree.
            QStringList campos = linhas.at(i).split(u'|');
            campos[8] = TextoDoNo(*tree.Item(int(i))->Data());
            linhas[i] = campos.join(u'|');
        }
        linhas << menutest::barra(*form.tobMenus);
        // Synchronized first, so the menu bar's actions match the preview.
        form.BarraPrevia().Sincroniza();
        for (const QAction *acao : form.mnuMenus->actions())
            linhas << acao->text() +
                          (acao->isVisible() ? QStringLiteral(" visível") : QStringLiteral(" oculto"));
        return linhas;
    };

    // A group: every item is its own, so the toggles below are ones the popup offers.
    auto form = abre(u'G', QStringLiteral("01"), QStringLiteral("Administradores"));
    ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
    TMenuTree &tree = form->Modelo().tvwConfigMenu();
    // Items with screens: a disabled command item without one is pruned at the next load.
    form->Modelo().DesabilitaNo(tree.FindByBpl(QStringLiteral("GER10300")));
    form->Modelo().DesabilitaNo(tree.TopLevel(1));
    // A toolbar edit: the first control goes, and a separator is added through the popup.
    ASSERT_TRUE(form->tobMenus->Remove(form->tobMenus->Controls(0)));
    form->tobMenus->PreparaPopup(nullptr);
    form->tobMenus->mnuAdicionarSeparador->trigger();
    // Stored. The clean mark afterwards shows the save succeeded before the first snapshot is
    // taken.
    form->tbtSalvarClick();
    ASSERT_FALSE(form->Modificado());
    const QStringList antes = retrato(*form);

    // A second editor for the same group loads the stored configuration, and its snapshot must
    // match line for line.
    auto outro = abre(u'G', QStringLiteral("01"), QStringLiteral("Administradores"));
    ASSERT_TRUE(carrega(*outro, QStringLiteral("GER")));
    const QStringList depois = retrato(*outro);
    ASSERT_EQ(depois.size(), antes.size());
    for (qsizetype i = 0; i < antes.size(); ++i)
        EXPECT_EQ(depois.at(i), antes.at(i)) << i;
}

TEST_F(EditorTest, EditsComeBackFromTheServerAsTheyWereMade)
{
    // The operator's configuration lacks one screen of the default menu, to be dragged in.
    iniciaServidor({QStringLiteral("DELETE FROM MENUOPER WHERE CDOPERADOR = '000000000001' AND CDSISTOPER = "
                                   "'GER' AND DSBPLOPER = (SELECT MAX(DSBPLOPER) FROM MENUOPER WHERE "
                                   "CDOPERADOR = '000000000001' AND CDSISTOPER = 'GER')")});
    auto form = abre(u'O', Operador1);
    ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
    TConfigMenuModel &modelo = form->Modelo();
    TMenuTree &tree = modelo.tvwConfigMenu();
    // Makes its edits on the form's model, as the editor's own commands do.
    TEdicaoMenu edicao(modelo);

    // The first red default screen, which is the one the setup statement deleted.
    TMenuNode *faltando = nullptr;
    for (TMenuNode *node : modelo.tvwPadrao().Nodes())
        if (!faltando && node->Data()->TipoMenu < 0 && !node->Data()->Bpl.isEmpty())
            faltando = node;
    ASSERT_NE(faltando, nullptr) << "the demo operator lacks a default screen";
    // Copied under the first top-level item. The copy must make the default node lose its red mark
    // on the next load.
    edicao.CopiaItemPadrao(faltando, tree.TopLevel(0), true);
    // The result carries the new node in No, so a child can be added under it.
    const TInclusao novo =
        edicao.Inclui(tree.TopLevel(1), false, {QStringLiteral("&Meus atalhos"), 0x404D, true, {}});
    edicao.Inclui(novo.No, true, {QStringLiteral("Sub do usuário"), 0, false, {}});
    // Renames the first child of the first top-level item and gives it a new shortcut.
    edicao.Altera(tree.TopLevel(0)->Item(0), {QStringLiteral("Renomeado"), 0x4052, false, {}});
    edicao.Move(tree.TopLevel(0)->Item(1), tree.TopLevel(2), true);
    edicao.Desabilita(tree.TopLevel(3));
    // The TEdicaoMenu calls above leave the mark to the test, so it is set before saving.
    form->tobMenusModified();
    form->tbtSalvarClick();
    ASSERT_FALSE(form->Modificado());
    ASSERT_TRUE(m_servicos.scripted.failures().isEmpty());
    const QStringList antes = menutest::captions(tree);
    QStringList tiposAntes;
    // Kind, shortcut and group of each node, in tree order, compared with the same list after
    // reloading.
    for (TMenuNode *node : tree.Nodes())
        tiposAntes << QStringLiteral("%1 %2 %3")
                          .arg(node->Data()->TipoMenu)
                          .arg(node->Data()->Atalho)
                          .arg(node->Data()->Grupo);

    auto outro = abre(u'O', Operador1);
    ASSERT_TRUE(carrega(*outro, QStringLiteral("GER")));
    TMenuTree &relido = outro->Modelo().tvwConfigMenu();
    QStringList tiposDepois;
    for (TMenuNode *node : relido.Nodes())
        tiposDepois << QStringLiteral("%1 %2 %3")
                           .arg(node->Data()->TipoMenu)
                           .arg(node->Data()->Atalho)
                           .arg(node->Data()->Grupo);
    EXPECT_EQ(menutest::captions(relido), antes);
    EXPECT_EQ(tiposDepois, tiposAntes);
    // Found in the new editor's default tree by the copied item's screen code.
    TMenuNode *copiado = outro->Modelo().tvwPadrao().FindByBpl(faltando->Data()->Bpl);
    ASSERT_NE(copiado, nullptr);
    EXPECT_GE(copiado->Data()->TipoMenu, 0) << "the copied default item is no longer red";
}

TEST_F(EditorTest, DisabledOptionsStoreEveryItemDisabled)
{
    iniciaServidor();
    // Group 05 has no configuration of GER, so its load asks how to build one.
    auto form = abre(u'G', QStringLiteral("05"), QStringLiteral("Contabilidade"));
    form->cbbSistema->setCurrentIndex(indice(*form, QStringLiteral("GER")));
    m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Confirma o carregamento"));
    // Button 1 is the disabled option, so every item of the built tree gets a negative kind.
    m_servicos.scripted.chooseButton(1, QStringLiteral("Escolha como as opções"));
    form->panFiltroExit();
    ASSERT_EQ(m_servicos.scripted.pendingAnswers(), 0);
    ASSERT_FALSE(form->Modelo().tvwConfigMenu().IsEmpty());
    for (TMenuNode *node : form->Modelo().tvwConfigMenu().Nodes())
        EXPECT_LT(node->Data()->TipoMenu, 0) << node->Data()->Caption.text().toStdString();

    form->tbtSalvarClick();
    EXPECT_GT(quantosGravados(u'G', QStringLiteral("05"), QStringLiteral("GER")), 0);
    // No row of the stored configuration has a non-negative kind.
    const QList<QVariantList> habilitados = m_servidor->consulta(
        QStringLiteral("SELECT COUNT(*) FROM MENUGRUPOP WHERE CDGRUPOPER = '05' AND CDSISTGRUP = 'GER' AND "
                       "NRTPMENUGRUP >= 0"));
    EXPECT_EQ(habilitados.value(0).value(0).toInt(), 0) << "a choice that says disabled grants nothing";
}

TEST_F(EditorTest, CompositeProductImportStoresTheGroupsAccessAndReportsOnlyWhatWasStored)
{
    // Group 06 holds screens of the systems that make up the composite product; group 02 holds
    // only FIN; a trigger makes the stores of group 02 fail.
    iniciaServidor(
        {QStringLiteral("CREATE TRIGGER recusa_02 BEFORE INSERT ON MENUGRUPOP WHEN NEW.CDGRUPOPER = '02' "
                        "BEGIN SELECT RAISE(ABORT, 'recusado'); END")});
    auto form = abre(u'G', QStringLiteral("06"), QStringLiteral("Gerência"));
    // The group has no configuration of the composite product, so carrega answers the loading
    // choice.
    ASSERT_TRUE(carrega(*form, QStringLiteral("PLS"), true));
    ASSERT_TRUE(form->tbtConfigMenuPLS->isEnabled());
    m_servicos.scripted.clearRecords();
    // The import question is matched by the product's name in its text.
    m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Pallas Suite"));
    // Runs the import and, on success, the store. The success message is the last thing shown, and
    // the mark is left cleared.
    form->tbtConfigMenuPLSClick();
    EXPECT_EQ(m_servicos.scripted.shownTexts().last(),
              QStringLiteral("Configurações de menu importadas com sucesso."));
    EXPECT_FALSE(form->Modificado());
    // Reads the stored kind of one screen of group 06's configuration of the composite product.
    const auto estado = [&](const QString &bpl) {
        return m_servidor
            ->consulta(QStringLiteral("SELECT NRTPMENUGRUP FROM MENUGRUPOP WHERE CDGRUPOPER = '06' AND "
                                      "CDSISTGRUP = 'PLS' AND DSBPLGRUP = '%1'")
                           .arg(bpl))
            .value(0)
            .value(0);
    };
    TMenuTree &tree = form->Modelo().tvwConfigMenu();
    int habilitadas = 0, desabilitadas = 0;
    // Each screen's stored kind must equal its kind in the tree. Both enabled and disabled screens
    // must occur.
    for (TMenuNode *node : tree.Nodes()) {
        const TDadosMenu &d = *node->Data();
        if (d.Bpl.isEmpty())
            continue;
        (d.TipoMenu >= 0 ? habilitadas : desabilitadas)++;
        EXPECT_EQ(estado(d.Bpl).toInt(), d.TipoMenu) << d.Bpl.text().toStdString();
        // Every enabled screen shows its whole path.
        for (TMenuNode *pai = node->Parent(); d.TipoMenu >= 0 && pai; pai = pai->Parent())
            EXPECT_GE(pai->Data()->TipoMenu, 0) << d.Caption.text().toStdString();
    }
    EXPECT_GT(habilitadas, 0);
    EXPECT_GT(desabilitadas, 0);

    // A failing save is reported and never followed by the success message.
    auto outro = abre(u'G', QStringLiteral("02"), QStringLiteral("Financeiro"));
    // Group 02's stores fail on the server's trigger, so only the failure is reported.
    ASSERT_TRUE(carrega(*outro, QStringLiteral("PLS"), true));
    m_servicos.scripted.clearRecords();
    m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Pallas Suite"));
    outro->tbtConfigMenuPLSClick();
    EXPECT_FALSE(m_servicos.scripted.shownTexts().contains(
        QStringLiteral("Configurações de menu importadas com sucesso.")));
    EXPECT_FALSE(m_servicos.scripted.shownTexts().isEmpty());
    // The refused configuration stays marked modified in the editor.
    EXPECT_TRUE(outro->Modificado()) << "what the server did not take stays to be saved";
    EXPECT_EQ(quantosGravados(u'G', QStringLiteral("02"), QStringLiteral("PLS")), 0);
}

TEST_F(EditorTest, CompositeProductImportStopsBeforeTheTreeWhenTheServerFails)
{
    iniciaServidor();
    auto form = abre(u'G', QStringLiteral("06"), QStringLiteral("Gerência"));
    ASSERT_TRUE(carrega(*form, QStringLiteral("PLS"), true));
    const QStringList antes = menutest::captions(form->Modelo().tvwConfigMenu());
    m_servicos.scripted.clearRecords();
    // Destroying the server makes the import's first call fail.
    m_servidor.reset();
    m_servicos.scripted.answer(TResposta::Sim, QStringLiteral("Pallas Suite"));
    form->tbtConfigMenuPLSClick();
    // Only the question and the error are shown, and the tree keeps its captions.
    ASSERT_EQ(m_servicos.scripted.shown().size(), 2) << "the question and the failure";
    EXPECT_EQ(m_servicos.scripted.shown().last().tipo, TMsgDlgType::Error);
    EXPECT_EQ(menutest::captions(form->Modelo().tvwConfigMenu()), antes);
}

// Drives the import dialog from inside its modal loop: the source, then confirm or cancel.
void importa(TfrmConfigMenu &form, QChar tipo, const QString &codigo, bool confirma)
{
    // Runs inside the modal loop that tbtImportarClick starts, because that loop processes the
    // zero-delay timer.
    QTimer::singleShot(0, &form, [&form, tipo, codigo, confirma] {
        auto *dialogo = form.findChild<TfrmImportConfigMenu *>();
        // A failure returns only from this lambda. The thirty-second timer then closes the dialog.
        ASSERT_NE(dialogo, nullptr);
        // For a group, the radio button and its handler come before the code, so the group code
        // field is the one that gets filled.
        if (tipo == u'G') {
            dialogo->rbtGrupo->setChecked(true);
            dialogo->rbtGrupoClick();
            dialogo->edtCdGrupOper->setText(codigo);
        } else {
            dialogo->edtCdOperador->setText(codigo);
        }
        if (confirma)
            dialogo->sbtConfirmaClick();
        else
            dialogo->reject();
    });
    // A dialog that a failure left open is closed, so that the test ends.
    QTimer::singleShot(30000, &form, [&form] {
        if (auto *dialogo = form.findChild<TfrmImportConfigMenu *>(); dialogo && dialogo->isVisible()) {
            ADD_FAILURE() << "o diálogo de importação ficou aberto";
            dialogo->reject();
        }
    });
    // Blocks until the dialog closes, so the caller's checks see the import's outcome.
    form.tbtImportarClick();
}

TEST_F(EditorTest, ImportAcrossKindsReplacesTheTreeAndTheDefaultMarksFollow)
{
    iniciaServidor();
    auto form = abre(u'O', Operador1);
    ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
    // The operator's own captions, which the group editor's import of this operator must
    // reproduce.
    const QStringList proprio = menutest::captions(form->Modelo().tvwConfigMenu());

    // Cancel leaves everything as it was.
    importa(*form, u'G', QStringLiteral("01"), false);
    EXPECT_EQ(menutest::captions(form->Modelo().tvwConfigMenu()), proprio);
    EXPECT_FALSE(form->Modificado());

    // The configuration of group 01 (an operator's editor takes a group's configuration).
    importa(*form, u'G', QStringLiteral("1"), true);
    TMenuTree &tree = form->Modelo().tvwConfigMenu();
    QSet<QString> telas;
    for (TMenuNode *node : tree.Nodes())
        if (!node->Data()->Bpl.isEmpty())
            telas.insert(node->Data()->Bpl);
    // The number of distinct screens equals group 01's stored rows minus its rows without a screen
    // code.
    EXPECT_EQ(telas.size(), quantosGravados(u'G', QStringLiteral("01"), QStringLiteral("GER")) -
                                gravados(u'G', QStringLiteral("01"), QStringLiteral("GER"),
                                         QStringLiteral("SUM(CASE WHEN DSBPLGRUP IS NULL THEN 1 ELSE 0 END)"))
                                    .value(0)
                                    .value(0)
                                    .toInt());
    EXPECT_TRUE(form->Modificado());
    EXPECT_TRUE(form->tbtSalvar->isEnabled());
    // After the import, a default screen is red exactly when the imported configuration lacks it.
    for (TMenuNode *node : form->Modelo().tvwPadrao().Nodes()) {
        if (node->Data()->Bpl.isEmpty())
            continue;
        EXPECT_EQ(node->Data()->TipoMenu < 0, !telas.contains(node->Data()->Bpl))
            << node->Data()->Bpl.text().toStdString();
    }

    // And back: a group's editor takes an operator's configuration.
    auto grupo = abre(u'G', QStringLiteral("01"), QStringLiteral("Administradores"));
    ASSERT_TRUE(carrega(*grupo, QStringLiteral("GER")));
    // Importing operator "1" gives the group editor the captions of operator 000000000001.
    importa(*grupo, u'O', QStringLiteral("1"), true);
    EXPECT_EQ(menutest::captions(grupo->Modelo().tvwConfigMenu()), proprio);
    EXPECT_TRUE(grupo->Modificado());
    EXPECT_TRUE(m_servicos.scripted.failures().isEmpty());
}

// Two administrators on one configuration: the second store is refused, and each choice of the
// question that follows keeps what it must.
TEST_F(EditorTest, TheSecondOfTwoEditorsIsRefusedAndEachChoiceKeepsWhatItMust)
{
    iniciaServidor();
    // The order matches the button index passed to chooseButton: Recarregar is 0 and Cancelar is
    // 3.
    enum class TEscolha
    {
        Recarregar,
        Sobrepor,
        Comparar,
        Cancelar
    };
    // Counts the stored revisions of group 01's GER configuration.
    const auto revisoes = [this] {
        return m_servidor
            ->consulta(
                QStringLiteral("SELECT COUNT(*) FROM REVISAOMENU WHERE CDDONO = '01' AND CDSISTEMA = 'GER'"))
            .value(0)
            .value(0)
            .toInt();
    };
    const auto desabilitado = [](TfrmConfigMenu &form, int item) {
        return form.Modelo().tvwConfigMenu().TopLevel(item)->Data()->TipoMenu < 0;
    };
    // Toggles the enabled state of one top-level item, then sets the mark so that a save follows.
    const auto alterna = [&desabilitado](TfrmConfigMenu &form, int item) {
        TMenuNode *node = form.Modelo().tvwConfigMenu().TopLevel(item);
        if (desabilitado(form, item))
            form.Modelo().HabilitaNo(node);
        else
            form.Modelo().DesabilitaNo(node);
        form.tobMenusModified();
    };
    for (TEscolha escolha :
         {TEscolha::Recarregar, TEscolha::Sobrepor, TEscolha::Comparar, TEscolha::Cancelar}) {
        SCOPED_TRACE(int(escolha));
        auto primeiro = abre(u'G', QStringLiteral("01"), QStringLiteral("Administradores"));
        auto segundo = abre(u'G', QStringLiteral("01"), QStringLiteral("Administradores"));
        // Both editors load the same stored version before either saves.
        ASSERT_TRUE(carrega(*primeiro, QStringLiteral("GER")));
        ASSERT_TRUE(carrega(*segundo, QStringLiteral("GER")));
        const bool antes = desabilitado(*segundo, 1);
        qint64 comparada = 0;
        // Only for Comparar: the hook records the stored version it is given instead of opening a
        // comparison.
        if (escolha == TEscolha::Comparar)
            segundo->SetComparaVersoes([&comparada](qint64 gravada) { comparada = gravada; });

        // The first editor's save succeeds and adds a revision. The second's then finds a newer
        // stored version.
        alterna(*primeiro, 1);
        primeiro->tbtSalvarClick();
        ASSERT_FALSE(primeiro->Modificado());
        const int guardadas = revisoes();

        alterna(*segundo, 2);
        m_servicos.scripted.clearRecords();
        // The refusal offers four buttons. The queued index picks the one matching escolha.
        m_servicos.scripted.chooseButton(int(escolha), QStringLiteral("Outro administrador"));
        segundo->tbtSalvarClick();
        ASSERT_EQ(m_servicos.scripted.pendingAnswers(), 0);
        EXPECT_TRUE(m_servicos.scripted.shownTexts().join(u'|').contains(QStringLiteral("foi gravada por")));

        switch (escolha) {
        // Reloading shows the first editor's toggle of item 1, clean, at the first editor's
        // version, with no new revision.
        case TEscolha::Recarregar:
            // The stored configuration, clean; the editor's own work one undo away.
            EXPECT_EQ(desabilitado(*segundo, 1), !antes);
            EXPECT_FALSE(segundo->Modificado());
            EXPECT_EQ(segundo->VersaoConfig(), primeiro->VersaoConfig());
            EXPECT_EQ(revisoes(), guardadas);
            // One undo brings back the second editor's own work, which is again unsaved.
            segundo->tbtDesfazerClick();
            EXPECT_EQ(desabilitado(*segundo, 1), antes);
            EXPECT_TRUE(segundo->Modificado());
            break;
        // Storing anyway adds a revision, numbered one past the first editor's.
        case TEscolha::Sobrepor:
            EXPECT_FALSE(segundo->Modificado());
            EXPECT_EQ(revisoes(), guardadas + 1);
            EXPECT_EQ(segundo->VersaoConfig().toInt(), primeiro->VersaoConfig().toInt() + 1);
            break;
        // The hook received the first editor's stored version. After that nothing is stored, as
        // with Cancel.
        case TEscolha::Comparar:
            EXPECT_EQ(comparada, primeiro->VersaoConfig().toLongLong());
            [[fallthrough]];
        case TEscolha::Cancelar:
            EXPECT_TRUE(segundo->Modificado());
            EXPECT_TRUE(segundo->tbtSalvar->isEnabled());
            EXPECT_EQ(revisoes(), guardadas);
            break;
        }
        // The first one's store stands or was knowingly replaced; nothing else reached the server.
        EXPECT_TRUE(m_servicos.scripted.failures().isEmpty());
    }
}

// "Comparar com…": beside the stored configuration nothing differs; beside the default menu the
// screens it lacks are taken over as one step, which the comparison follows back and forth.
TEST_F(EditorTest, ComparisonTakesDifferencesOverAsOneUndoableStepAndFollowsTheEdits)
{
    iniciaServidor();
    auto form = abre(u'G', QStringLiteral("02"), QStringLiteral("Financeiro"));
    ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
    ASSERT_TRUE(form->tbtComparar->isEnabled());
    form->tbtComparar->trigger();
    TfrmComparaMenu *comparacao = form->Comparacao();
    ASSERT_NE(comparacao, nullptr);
    ASSERT_NE(comparacao->Comparacao(), nullptr);

    // Group 02's own stored configuration, which the freshly loaded editor matches in full.
    TOrigemComparacao propria{TOrigemComparacao::Tipo::Grupo, QStringLiteral("2"), 0};
    ASSERT_TRUE(comparacao->ComparaCom(propria));
    EXPECT_TRUE(comparacao->Comparacao()->Iguais())
        << comparacao->Comparacao()
               ->ComoTexto(QStringLiteral("editor"), QStringLiteral("gravada"))
               .toStdString();
    // Nothing stored for this operator: told, and the comparison stays as it was.
    m_servicos.scripted.clearRecords();
    // Nothing is stored for operator 2: one message is shown, false is returned, and the
    // comparison is left as it was.
    EXPECT_FALSE(comparacao->ComparaCom({TOrigemComparacao::Tipo::Operador, QStringLiteral("2"), 0}));
    EXPECT_EQ(m_servicos.scripted.shown().size(), 1);
    EXPECT_TRUE(comparacao->Comparacao()->Iguais());

    // Default-constructed, the source is the default menu, of which the configuration lacks some
    // screens.
    ASSERT_TRUE(comparacao->ComparaCom({}));
    const int faltavam = comparacao->Comparacao()->Quantidade(TDiferenca::SoLa);
    ASSERT_GT(faltavam, 0);
    const int passos = form->PilhaDesfazer().count();
    // Taking over every screen of that difference adds exactly one undo step.
    comparacao->AdotaTipo(TDiferenca::SoLa);
    EXPECT_EQ(form->PilhaDesfazer().count(), passos + 1);
    EXPECT_EQ(comparacao->Comparacao()->Quantidade(TDiferenca::SoLa), 0);
    EXPECT_TRUE(form->Modificado());
    // Afterwards no default screen is red.
    for (TMenuNode *node : form->Modelo().tvwPadrao().Nodes())
        EXPECT_FALSE(!node->Data()->Bpl.isEmpty() && node->Data()->TipoMenu < 0)
            << node->Data()->Bpl.text().toStdString();

    // The undo restores the missing screens' count and clears the mark, and the comparison
    // follows.
    form->tbtDesfazerClick();
    EXPECT_EQ(comparacao->Comparacao()->Quantidade(TDiferenca::SoLa), faltavam);
    EXPECT_FALSE(form->Modificado());

    // Only the differences, their menus kept; then everything taken over, undone by one step.
    const int linhas = comparacao->tvwComparacao->model()->rowCount();
    // Showing only the differences never adds rows.
    comparacao->ckbSomenteDiferencas->click();
    EXPECT_LE(comparacao->tvwComparacao->model()->rowCount(), linhas);
    // Every node index of the comparison, from 0 to the count minus 1.
    std::vector<int> todos(comparacao->Comparacao()->Nos().size());
    std::iota(todos.begin(), todos.end(), 0);
    comparacao->AdotaNos(todos, Aspecto::Todos, QStringLiteral("tudo"));
    EXPECT_TRUE(comparacao->Comparacao()->Iguais())
        << comparacao->Comparacao()
               ->ComoTexto(QStringLiteral("editor"), QStringLiteral("padrão"))
               .toStdString();
    // One step again, not two: the first adoption was undone before this one was added.
    EXPECT_EQ(form->PilhaDesfazer().count(), passos + 1);
    form->tbtDesfazerClick();
    // Undoing the whole takeover brings back the differences.
    EXPECT_FALSE(comparacao->Comparacao()->Iguais());
    EXPECT_TRUE(m_servicos.scripted.failures().isEmpty());
    comparacao->close();
}

// Choosing an earlier revision in the history loads it as one step to review and store.
TEST_F(EditorTest, AnEarlierRevisionComesBackAsOneUndoableStepAndStoresAsANewOne)
{
    iniciaServidor();
    auto form = abre(u'G', QStringLiteral("01"), QStringLiteral("Administradores"));
    ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
    TMenuTree &tree = form->Modelo().tvwConfigMenu();
    // The kind before the toggle. The toggle and save make a second revision, and the first
    // revision holds this kind.
    const int original = tree.TopLevel(1)->Data()->TipoMenu;
    if (original < 0)
        form->Modelo().HabilitaNo(tree.TopLevel(1));
    else
        form->Modelo().DesabilitaNo(tree.TopLevel(1));
    form->tobMenusModified();
    form->tbtSalvarClick();
    ASSERT_FALSE(form->Modificado());

    int listadas = 0;
    form->SetEscolheRevisao([&listadas](TClientDataSet &revisoes) {
        listadas = revisoes.recordCount();
        return qint64(1); // what the configuration was before this editor stored it
    });
    ASSERT_TRUE(form->tbtHistorico->isEnabled());
    form->tbtHistorico->trigger();
    // The history listed the two stored revisions.
    EXPECT_EQ(listadas, 2);
    // Choosing revision 1 puts back the first kind as an unsaved change.
    EXPECT_EQ(tree.TopLevel(1)->Data()->TipoMenu, original);
    EXPECT_TRUE(form->Modificado());

    // Undo returns to the stored state and clears the mark. Redo brings the revision back.
    form->tbtDesfazerClick();
    EXPECT_NE(tree.TopLevel(1)->Data()->TipoMenu, original);
    EXPECT_FALSE(form->Modificado());
    form->tbtRefazerClick();
    EXPECT_EQ(tree.TopLevel(1)->Data()->TipoMenu, original);

    m_servicos.scripted.clearRecords();
    form->tbtSalvarClick();
    EXPECT_TRUE(m_servicos.scripted.shown().isEmpty())
        << m_servicos.scripted.shownTexts().join(u'|').toStdString();
    // Storing the restored revision creates a third revision rather than reusing the first.
    EXPECT_EQ(form->VersaoConfig(), QStringLiteral("3"));
    EXPECT_EQ(m_servidor
                  ->consulta(QStringLiteral(
                      "SELECT COUNT(*) FROM REVISAOMENU WHERE CDDONO = '01' AND CDSISTEMA = 'GER'"))
                  .value(0)
                  .value(0)
                  .toInt(),
              3);
    EXPECT_TRUE(m_servicos.scripted.failures().isEmpty());
}

// The status bar says who else has the configuration open, and stops saying it once he closed it.
TEST_F(EditorTest, TheStatusBarShowsAnotherEditorOfTheSameConfiguration)
{
    iniciaServidor();
    auto primeiro = abre(u'G', QStringLiteral("01"), QStringLiteral("Administradores"));
    ASSERT_TRUE(carrega(*primeiro, QStringLiteral("GER")));
    // Refreshes this editor's record on the server, and reads who else has the same configuration
    // open.
    primeiro->RenovaEdicao();
    EXPECT_TRUE(primeiro->OutrasEdicoes().isEmpty());
    {
        auto segundo = abre(u'G', QStringLiteral("01"), QStringLiteral("Administradores"));
        ASSERT_TRUE(carrega(*segundo, QStringLiteral("GER")));
        // Once the second editor has refreshed, each sees the other.
        segundo->RenovaEdicao();
        // Without sign-in the server knows the other editor by his address only.
        EXPECT_TRUE(segundo->OutrasEdicoes().contains(QStringLiteral("127.0.0.1")));
        primeiro->RenovaEdicao();
        EXPECT_TRUE(primeiro->OutrasEdicoes().contains(QStringLiteral("127.0.0.1")));
        // Run before the block ends, so the server drops the second editor's record.
        segundo->FormDestroy();
    }
    // The first editor's next refresh no longer lists anyone.
    primeiro->RenovaEdicao();
    EXPECT_TRUE(primeiro->OutrasEdicoes().isEmpty());
}

} // namespace

namespace {

// Every row of the effective menu's tree: indentation, item, reason.
QStringList linhasEfetivo(QTreeWidgetItem *pai, int nivel = 0)
{
    // Depth first: each item is followed by its descendants, indented two spaces per level. A
    // child of a top-level item reads as two spaces, column 0, " | ", then column 2.
    QStringList linhas;
    for (int i = 0; i < pai->childCount(); ++i) {
        QTreeWidgetItem *item = pai->child(i);
        linhas << QString(nivel * 2, u' ') % item->text(0) % QStringLiteral(" | ") % item->text(2);
        linhas += linhasEfetivo(item, nivel + 1);
    }
    return linhas;
}

TEST_F(EditorTest, TheEffectiveMenuOfTheOperatorWithTheReasonOfEachItem)
{
    iniciaServidor();
    auto form = abre(u'O', Operador1);
    // The button stays off until a system is loaded.
    EXPECT_FALSE(form->tbtMenuEfetivo->isEnabled()); // no system yet
    ASSERT_TRUE(carrega(*form, QStringLiteral("GER")));
    ASSERT_TRUE(form->tbtMenuEfetivo->isEnabled());
    // Modified, so the dialog warns that unsaved changes are not part of what it shows.
    form->tobMenusModified();
    ASSERT_TRUE(form->Modificado());

    QStringList linhas;
    QString aviso;
    QColor corDoGrupo;
    // The hook receives the filled dialog in place of showing it, and takes its rows, warning and
    // colours.
    form->SetMostraMenuEfetivo([&](TfrmMenuEfetivo &dialogo) {
        linhas = linhasEfetivo(dialogo.tvwMenuEfetivo->invisibleRootItem());
        aviso = dialogo.lblAviso->text();
        // Searches column 2, the reason, at every depth, for the grant from group 01.
        const QList<QTreeWidgetItem *> concedidos = dialogo.tvwMenuEfetivo->findItems(
            QStringLiteral("concedido por: 01 (Administradores)"), Qt::MatchExactly | Qt::MatchRecursive, 2);
        if (!concedidos.isEmpty())
            corDoGrupo = concedidos.first()->foreground(0).color();
    });
    form->tbtMenuEfetivoClick();
    ASSERT_FALSE(linhas.isEmpty());
    // The stored configuration, not the change in the editor, which the warning says.
    EXPECT_TRUE(aviso.contains(QStringLiteral("não gravadas"))) << aviso.toStdString();
    // Administrators get the menu configuration screen through their group.
    EXPECT_TRUE(linhas.filter(QStringLiteral("Configuração de Menu"))
                    .join(u'\n')
                    .contains(QStringLiteral("01 (Administradores)")))
        << linhas.join(u'\n').toStdString();
    EXPECT_EQ(corDoGrupo, QColor(255, 0, 0)) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(m_servicos.scripted.failures().isEmpty());

    // A group has no effective menu of its own.
    auto grupo = abre(u'G', QStringLiteral("01"));
    EXPECT_FALSE(grupo->tbtMenuEfetivo->isVisible());
}

} // namespace
