/*
 * Drives the import dialog that fetches another operator's or group's menu configuration for a
 * system, against a real test server shared by the whole suite. Each test gets a fresh dialog tied
 * to a connection aimed at that server. The dialog is given the connection and the system before
 * it is shown, and is then worked through its widgets as a user would. The scripted host services
 * record every message shown and every busy animation. Each case therefore checks what the user
 * saw, whether the dialog stayed open, that the busy depth went back to zero and that the
 * connection was left closed.
 */
#include "TBtnPesquisa.h"
#include "TCannedHttpServer.h"
#include "TClientDataSet.h"
#include "THostServices.h"
#include "TNaLista.h"
#include "TNetConnection.h"
#include "TScriptedHostServices.h"
#include "TServidorTeste.h"
#include "TfrmImportConfigMenu.h"

#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

// Texts in the failure messages as they read.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Operator 1 as stored, zero-filled to twelve digits.
const QString Operador1 = QStringLiteral("000000000001");

class ImportDialogTest : public ::testing::Test
{
protected:
    // The server is started once for all tests and dropped after the last one. Tests that change
    // its tables undo the change before they finish.
    static void SetUpTestSuite() { s_servidor = std::make_unique<TServidorTeste>(QList<TSistemaExtra>{}); }
    static void TearDownTestSuite() { s_servidor.reset(); }

    void SetUp() override
    {
        conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
        conexao.setHost(QStringLiteral("127.0.0.1"));
        conexao.setPort(s_servidor->porta());
        // Every test starts with a dialog open on system GER.
        abre();
    }

    // Created and shown as the editor does it, without the modal loop, and active, so that the
    // focus moves between its fields as the user moves it.
    void abre(const QString &sistema = QStringLiteral("GER"))
    {
        // Replacing the pointer destroys the previous dialog, so each case in a loop starts clean.
        dialogo = std::make_unique<TfrmImportConfigMenu>();
        dialogo->SetConexao(conexao);
        dialogo->SetSistema(sistema);
        dialogo->show();
        dialogo->activateWindow();
        // Waiting until the window is active lets focus changes happen as they would for a user,
        // together with the code adjustments tied to leaving a field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
    }

    static void digita(QLineEdit *campo, const QString &texto)
    {
        // Focus is set first so the keys reach this field and the previous field loses focus.
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }

    // Names the source as the user does: the radio, then the code.
    void informa(bool grupo, const QString &codigo)
    {
        (grupo ? dialogo->rbtGrupo : dialogo->rbtOperador)->click();
        digita(grupo ? dialogo->edtCdGrupOper : dialogo->edtCdOperador, codigo);
    }

    // A real mouse click, so the button's normal press path runs.
    void confirma() { QTest::mouseClick(dialogo->sbtConfirma, Qt::LeftButton); }

    // Open means visible and not yet accepted; a hidden or accepted dialog counts as closed.
    bool continuaAberto() const { return dialogo->isVisible() && dialogo->result() != QDialog::Accepted; }

    // Runs the SQL on the test server and reads the first column of its first row as an integer,
    // meant for COUNT queries.
    static int quantos(const QString &sql) { return s_servidor->consulta(sql).value(0).value(0).toInt(); }

    TScriptedHostServices servicos;
    THostServices::Scope escopo{servicos};
    TNetConnection conexao;
    std::unique_ptr<TfrmImportConfigMenu> dialogo;
    static std::unique_ptr<TServidorTeste> s_servidor;
};

std::unique_ptr<TServidorTeste> ImportDialogTest::s_servidor;

TEST_F(ImportDialogTest, StartsOnTheOperatorAndTheRadiosSwitchTheFields)
{
    EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Importar Configuração de Menu"));
    EXPECT_EQ(dialogo->lblCodTela->text(), QStringLiteral("GER50100"));
    EXPECT_EQ(dialogo->grbImportar->title(), QStringLiteral("Importar Configuração de"));
    EXPECT_TRUE(dialogo->grbImportar->font().bold());
    EXPECT_FALSE(dialogo->edtCdOperador->font().bold());
    EXPECT_EQ(dialogo->edtCdOperador->maxLength(), 12);
    EXPECT_TRUE(dialogo->edtCdOperador->inputMask().isEmpty());
    EXPECT_EQ(dialogo->edtCdGrupOper->inputMask(), QStringLiteral("00")) << "blanks are spaces, the default";
    EXPECT_EQ(dialogo->focusWidget(), dialogo->edtCdOperador);
    for (QLineEdit *nome : {dialogo->edtNmOperador, dialogo->edtNmGrupOper}) {
        EXPECT_TRUE(nome->isReadOnly());
        EXPECT_EQ(nome->focusPolicy(), Qt::NoFocus);
    }
    const struct
    {
        TBtnPesquisa *botao;
        QString titulo;
        QString vazio;
    } botoes[] = {
        {dialogo->btpOperador, QStringLiteral("Operador"), QStringLiteral("Não há operador cadastrado.")},
        {dialogo->btpGrupOper, QStringLiteral("Grupo de Operadores"),
         QStringLiteral("Não há grupo cadastrado.")},
    };
    for (const auto &b : botoes) {
        EXPECT_EQ(b.botao->Titulo(), b.titulo);
        EXPECT_EQ(b.botao->TextoVazio(), b.vazio);
        EXPECT_EQ(b.botao->toolTip(), QStringLiteral("Pesquisar"));
    }

    // The enabled code field takes the tooltip background and the disabled one the button face.
    // confere checks both fields for either choice.
    const QColor info = dialogo->palette().color(QPalette::ToolTipBase);
    const QColor face = dialogo->palette().color(QPalette::Button);
    const auto confere = [&](bool grupo) {
        EXPECT_EQ(dialogo->rbtGrupo->isChecked(), grupo);
        EXPECT_EQ(dialogo->edtCdOperador->isEnabled(), !grupo);
        EXPECT_EQ(dialogo->btpOperador->isEnabled(), !grupo);
        EXPECT_EQ(dialogo->edtCdGrupOper->isEnabled(), grupo);
        EXPECT_EQ(dialogo->btpGrupOper->isEnabled(), grupo);
        EXPECT_EQ(dialogo->edtCdOperador->palette().color(QPalette::Base), grupo ? face : info);
        EXPECT_EQ(dialogo->edtCdGrupOper->palette().color(QPalette::Base), grupo ? info : face);
    };
    {
        SCOPED_TRACE("at start");
        EXPECT_TRUE(dialogo->rbtOperador->isChecked());
        confere(false);
    }
    informa(false, QStringLiteral("12"));
    // Clicking the group radio moves focus off the operator field, and that is when "12" is filled
    // out to twelve digits.
    informa(true, QStringLiteral("04"));
    {
        SCOPED_TRACE("group chosen");
        confere(true);
    }
    dialogo->rbtOperador->click();
    {
        SCOPED_TRACE("operator chosen again");
        confere(false);
    }
    EXPECT_EQ(dialogo->edtCdOperador->text(), QStringLiteral("000000000012")) << "left, so adjusted";
    EXPECT_EQ(dialogo->edtCdGrupOper->text(), QStringLiteral("04")) << "typed texts stay";

    // A click at the far end of the empty masked field, then typing: the digit goes in.
    dialogo->rbtGrupo->click();
    dialogo->edtCdGrupOper->clear();
    QLineEdit *grupo = dialogo->edtCdGrupOper;
    // The click lands 4 pixels from the right edge of the emptied field; the digit typed after it
    // must still appear.
    QTest::mouseClick(grupo, Qt::LeftButton, {}, QPoint(grupo->width() - 4, grupo->height() / 2));
    QTest::keyClicks(grupo, QStringLiteral("2"));
    EXPECT_EQ(grupo->text(), QStringLiteral("2"));
}

TEST_F(ImportDialogTest, ValidationsStopTheConfirmWithTheirMessage)
{
    const struct
    {
        const char *caso;
        QString operador;
        QString grupo; // a null text keeps the operator chosen
        QString mensagem;
        QString codigoDepois;
    } casos[] = {
        {"empty operator", QString(), QString(), QStringLiteral("Operador deve ser informado."), QString()},
        {"blank operator",
         QStringLiteral("   "),
         QString(),
         QStringLiteral("Operador deve ser informado."),
         {}},
        {"unknown operator", QStringLiteral("77"), QString(), QStringLiteral("Operador não cadastrado."),
         QStringLiteral("000000000077")},
        {"operator code that is SQL", QStringLiteral("1' OR 'T'='T"), QString(),
         QStringLiteral("Operador não cadastrado."), QStringLiteral("1' OR 'T'='T")},
        {"group chosen and empty while the operator is valid", QStringLiteral("1"), QStringLiteral(""),
         QStringLiteral("Grupo deve ser informado."), QString()},
        {"unknown group", QString(), QStringLiteral("9"), QStringLiteral("Grupo não cadastrado."),
         QStringLiteral("09")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A fresh dialog and cleared records for each case, so each case sees only its own
        // message.
        abre();
        servicos.clearRecords();
        informa(false, caso.operador);
        // Choosing the group after typing an operator code makes the group field the one that gets
        // checked.
        if (!caso.grupo.isNull())
            informa(true, caso.grupo);

        confirma();

        // Exactly one message per case, the validation's own.
        EXPECT_EQ(servicos.shownTexts(), QStringList{caso.mensagem});
        const QLineEdit *campo = caso.grupo.isNull() ? dialogo->edtCdOperador : dialogo->edtCdGrupOper;
        // The code field after the failed confirm: "77" is filled to "000000000077" and "9" to
        // "09". A code with letters and quotes is left as typed and is still reported as unknown.
        EXPECT_EQ(campo->text(), caso.codigoDepois);
        EXPECT_TRUE(continuaAberto());
        EXPECT_TRUE(dialogo->Dados().isNull()) << "nothing fetched";
        EXPECT_EQ(servicos.busyDepth(), 0);
        // No case leaves the connection open.
        EXPECT_FALSE(conexao.connected());
    }
}

TEST_F(ImportDialogTest, ConfirmFetchesTheConfigurationOfTheAdjustedCode)
{
    const struct
    {
        const char *caso;
        bool grupo;
        QString digitado;
        QString codigo;
        QString guardadas;
    } casos[] = {
        {"operator", false, QStringLiteral("1"), Operador1,
         QStringLiteral(
             "SELECT COUNT(*) FROM MENUOPER WHERE CDOPERADOR = '000000000001' AND CDSISTOPER = 'GER'")},
        {"group typed with one digit", true, QStringLiteral("3"), QStringLiteral("03"),
         QStringLiteral("SELECT COUNT(*) FROM MENUGRUPOP WHERE CDGRUPOPER = '03' AND CDSISTGRUP = 'GER'")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        abre();
        servicos.clearRecords();
        informa(caso.grupo, caso.digitado);

        confirma();

        EXPECT_TRUE(servicos.shownTexts().isEmpty()) << servicos.shownTexts().join(u'|').toStdString();
        EXPECT_EQ(dialogo->result(), QDialog::Accepted);
        EXPECT_FALSE(dialogo->isVisible());
        // The single digit "3" is expected back as "03", and "1" as the twelve-digit operator
        // code.
        EXPECT_EQ((caso.grupo ? dialogo->edtCdGrupOper : dialogo->edtCdOperador)->text(), caso.codigo);
        ASSERT_TRUE(dialogo->Dados().isDataPacket());
        TClientDataSet configuracao;
        configuracao.setData(dialogo->Dados().packet());
        // The stored rows: neither the marks nor the version row.
        int itens = 0;
        // Rows whose item code starts with XXX_ or is VERSAO are not counted. The count then
        // matches the rows stored in the server's table for that source and system.
        for (configuracao.first(); !configuracao.eof(); configuracao.next()) {
            const QString codigo = configuracao.fieldByName(QStringLiteral("CDMENUITEM")).asString();
            itens += codigo.startsWith(u"XXX_") || codigo == QLatin1String("VERSAO") ? 0 : 1;
        }
        EXPECT_GT(itens, 0);
        EXPECT_EQ(itens, quantos(caso.guardadas));

        // The lookup and the fetch each waited behind the busy animation, and hid it.
        EXPECT_EQ(servicos.busyDepth(), 0);
        // Two server calls, the lookup of the code and the fetch of the configuration, each show
        // and then hide the animation: 2 × 2 = 4 events.
        EXPECT_EQ(servicos.busyEvents().size(), 4);
        for (const auto &evento : servicos.busyEvents())
            EXPECT_TRUE(!evento.mostra || evento.kind == 6);
        EXPECT_FALSE(conexao.connected());
    }
}

TEST_F(ImportDialogTest, FailedFetchesShowTheirMessageAndKeepTheDialogOpen)
{
    // The server loses its operator configurations while it runs: a database error text.
    struct TTabelaFora
    {
        // Renaming the table makes the server's query fail with a database error. The destructor
        // renames it back, so the shared server is whole again for later cases and tests.
        TTabelaFora()
        {
            s_servidor->altera({QStringLiteral("ALTER TABLE MENUOPER RENAME TO MENUOPER_FORA")});
        }
        ~TTabelaFora()
        {
            s_servidor->altera({QStringLiteral("ALTER TABLE MENUOPER_FORA RENAME TO MENUOPER")});
        }
    };
    const struct
    {
        const char *caso;
        QString sistema;
        QString operador;
        bool semTabela;
        QString mensagem; // the message begins with it
        bool completa;    // and is nothing more
    } casos[] = {
        {"source without configuration", QStringLiteral("GER"), QStringLiteral("2"), false,
         QStringLiteral("Não existe configuração de menu para os dados informados."), true},
        {"system without default menu", QStringLiteral("XYZ"), QStringLiteral("1"), false,
         QStringLiteral("Arquivo de configuração do menu não encontrado. (XYZ)"), true},
        {"other server error", QStringLiteral("GER"), QStringLiteral("1"), true,
         QStringLiteral("Não foi possível carregar configuração do menu.\r\n"), false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        abre(caso.sistema);
        servicos.clearRecords();
        informa(false, caso.operador);
        {
            // The optional builds the guard only for the case that needs it, and ends it right
            // after the confirm, before the assertions.
            std::optional<TTabelaFora> fora;
            if (caso.semTabela)
                fora.emplace();
            confirma();
        }

        ASSERT_EQ(servicos.shownTexts().size(), 1);
        const QString mostrada = servicos.shownTexts().constFirst();
        // Complete messages must match exactly. The other one starts with the heading and must
        // carry the server's text after it.
        if (caso.completa)
            EXPECT_EQ(mostrada, caso.mensagem);
        else
            EXPECT_TRUE(mostrada.startsWith(caso.mensagem) && mostrada.size() > caso.mensagem.size())
                << mostrada.toStdString();
        EXPECT_TRUE(continuaAberto());
        EXPECT_EQ(servicos.busyDepth(), 0);
        EXPECT_FALSE(conexao.connected());
    }
}

TEST_F(ImportDialogTest, UnreachableServerGivesAMessageAndTheDialogStaysUsable)
{
    // Listening and then closing yields a port on which nothing answers. The 1000 ms connect
    // timeout keeps the failed attempts short.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const int porta = livre.serverPort();
    livre.close();
    conexao.setPort(porta);
    conexao.setConnectTimeout(1000);

    informa(false, QStringLiteral("1"));
    confirma();
    // The lookup button also has to reach the server; it fails the same way and opens no list.
    EXPECT_FALSE(dialogo->btpOperador->Pesquisa()) << "no list without rows";

    // The confirm and the lookup each leave one error message, and both name the port that could
    // not be reached.
    ASSERT_EQ(servicos.shown().size(), 2);
    for (const auto &mostrado : servicos.shown()) {
        EXPECT_EQ(mostrado.tipo, TMsgDlgType::Error);
        EXPECT_TRUE(mostrado.texto.contains(QString::number(porta))) << mostrado.texto.toStdString();
    }
    EXPECT_TRUE(continuaAberto());
    EXPECT_EQ(servicos.busyDepth(), 0);

    // The server is back: the same dialog goes on.
    servicos.clearRecords();
    // Same dialog and same typed code; only the port changes, and the confirm now succeeds.
    conexao.setPort(s_servidor->porta());
    confirma();
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
}

TEST_F(ImportDialogTest, BrokenAnswersGiveAMessageAndTheDialogStaysOpen)
{
    // A server that knows operator 000000000001 and answers the fetch as the case says.
    std::string resposta;
    TCannedHttpServer servidor;
    // GetQueryData always answers with operator 1, so the code passes validation. Every other
    // method gets the case's answer, and an empty answer becomes HTTP status 500.
    servidor.answerWith([&resposta](const httplib::Request &pedido, httplib::Response &saida) {
        const QJsonObject chamada = QJsonDocument::fromJson(QByteArray::fromStdString(pedido.body)).object();
        const std::string resultado =
            chamada.value(QLatin1String("method")).toString() == QLatin1String("GetQueryData")
                ? R"({"fields":[{"name":"CDOPERADOR","type":"string","size":12},)"
                  R"({"name":"NMOPERADOR","type":"string","size":40}],"rows":[["000000000001","Administrador"]]})"
                : resposta;
        if (resultado.empty()) {
            saida.status = 500;
            return;
        }
        // Wraps the result in a JSON-RPC reply that echoes the request's id.
        saida.set_content(R"({"jsonrpc":"2.0","id":)" +
                              std::to_string(chamada.value(QLatin1String("id")).toInt()) + R"(,"result":)" +
                              resultado + "}",
                          "application/json");
    });
    conexao.setPort(servidor.port());

    const QString erroMenu = QStringLiteral("Não foi possível carregar configuração do menu.\r\n");
    const struct
    {
        const char *caso;
        std::string resposta;
        QString mensagem; // the message begins with it
        TMsgDlgType tipo;
    } casos[] = {
        {"a plain value", "true", erroMenu + QStringLiteral("Resposta inesperada do servidor de aplicação."),
         TMsgDlgType::Custom},
        {"a packet that no dataset takes", R"({"fields":[{"name":"A","type":"integer"}],"rows":[["x"]]})",
         erroMenu, TMsgDlgType::Custom},
        {"an HTTP failure", "", QString(), TMsgDlgType::Error},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        resposta = caso.resposta;
        servicos.clearRecords();
        // The code is set directly and is already twelve digits long, so no focus change or
        // adjustment is involved.
        dialogo->edtCdOperador->setText(Operador1);

        confirma();

        ASSERT_EQ(servicos.shown().size(), 1);
        const auto &mostrado = servicos.shown().constFirst();
        // Something says what went wrong beyond the bare heading.
        EXPECT_TRUE(mostrado.texto.startsWith(caso.mensagem) && !mostrado.texto.trimmed().isEmpty() &&
                    mostrado.texto != erroMenu)
            << mostrado.texto.toStdString();
        EXPECT_EQ(mostrado.tipo, caso.tipo);
        // On failure Dados holds the same text that was shown, in place of a packet.
        EXPECT_EQ(dialogo->Dados().text(), mostrado.texto) << "the message in place of the answer";
        EXPECT_TRUE(continuaAberto());
        EXPECT_EQ(servicos.busyDepth(), 0);
        EXPECT_FALSE(conexao.connected());
    }
}

TEST_F(ImportDialogTest, LookupListsTheRowsAndFillsCodeAndName)
{
    const struct
    {
        const char *caso;
        bool grupo;
        QString presente; // in the field before the press
        // The row current when the list opens: expected on the code present in the field, or on
        // row 0 when the field is empty.
        int inicio;
        int escolhida;
        bool duploClique;
        QString titulo;
        QString contagem;
        QString codigo;
        QString nome;
    } casos[] = {
        {"operator picked with Enter", false, QStringLiteral("000000000005"), 4, 2, false,
         QStringLiteral("Operador"), QStringLiteral("SELECT COUNT(*) FROM OPERADOR"),
         QStringLiteral("000000000003"), QStringLiteral("Ana Paula Rodrigues")},
        {"group picked with a double-click", true, QString(), 0, 5, true,
         QStringLiteral("Grupo de Operadores"), QStringLiteral("SELECT COUNT(*) FROM GRUPOPER"),
         QStringLiteral("06"), QStringLiteral("Gerência")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        abre();
        servicos.clearRecords();
        informa(caso.grupo, caso.presente);
        QLineEdit *codigo = caso.grupo ? dialogo->edtCdGrupOper : dialogo->edtCdOperador;
        QLineEdit *nome = caso.grupo ? dialogo->edtNmGrupOper : dialogo->edtNmOperador;
        TBtnPesquisa *botao = caso.grupo ? dialogo->btpGrupOper : dialogo->btpOperador;

        QString titulo;
        QStringList rotulos;
        int linhas = 0;
        int inicio = -1;
        QStringList codigos;
        // TNaLista runs this when the list dialog opens. It records the title, the column headers,
        // the rows with their codes and the starting row, then picks the case's row with Enter or
        // a double-click.
        const TNaLista naLista([&](QDialog &lista, QTreeView &vista) {
            titulo = lista.windowTitle();
            for (int c = 0; c < vista.model()->columnCount(); ++c)
                rotulos << vista.model()->headerData(c, Qt::Horizontal).toString();
            linhas = vista.model()->rowCount();
            inicio = vista.currentIndex().row();
            for (int r = 0; r < linhas; ++r)
                codigos << vista.model()->index(r, 0).data().toString();
            const QModelIndex escolhida = vista.model()->index(caso.escolhida, 0);
            if (caso.duploClique) {
                Q_EMIT vista.doubleClicked(escolhida);
            } else {
                vista.setCurrentIndex(escolhida);
                QTest::keyClick(&vista, Qt::Key_Return);
            }
        });
        QTest::mouseClick(botao, Qt::LeftButton);

        EXPECT_EQ(titulo, caso.titulo);
        EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Nome")}));
        EXPECT_EQ(linhas, quantos(caso.contagem));
        EXPECT_EQ(inicio, caso.inicio);
        QStringList ordenados = codigos;
        ordenados.sort();
        // The codes must come back in ascending order.
        EXPECT_EQ(codigos, ordenados);
        EXPECT_EQ(codigo->text(), caso.codigo);
        EXPECT_EQ(nome->text(), caso.nome);
        EXPECT_TRUE(servicos.shownTexts().isEmpty());

        // Leaving the field keeps the name of the code it holds; typing empties it.
        QTest::keyClick(codigo, Qt::Key_Tab);
        EXPECT_EQ(nome->text(), caso.nome);
        codigo->setFocus();
        // Backspace changes the code, and the name is emptied with it.
        QTest::keyClick(codigo, Qt::Key_Backspace);
        EXPECT_TRUE(nome->text().isEmpty());
    }
}

TEST_F(ImportDialogTest, CancelEndsWithoutChoosingAnything)
{
    const struct
    {
        const char *caso;
        std::function<void(TfrmImportConfigMenu &)> cancela;
    } casos[] = {
        {"cancel button", [](TfrmImportConfigMenu &d) { QTest::mouseClick(d.sbtCancela, Qt::LeftButton); }},
        {"window closed", [](TfrmImportConfigMenu &d) { d.close(); }},
        {"Esc", [](TfrmImportConfigMenu &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        abre();
        servicos.clearRecords();
        informa(false, QStringLiteral("1"));

        // Three ways out: the cancel button, closing the window, and Esc. Each must reject the
        // dialog and leave no data.
        caso.cancela(*dialogo);

        EXPECT_EQ(dialogo->result(), QDialog::Rejected);
        EXPECT_FALSE(dialogo->isVisible());
        EXPECT_TRUE(dialogo->Dados().isNull());
        EXPECT_TRUE(servicos.shown().isEmpty());
        EXPECT_TRUE(servicos.busyEvents().isEmpty()) << "no server call";
    }
}

} // namespace
