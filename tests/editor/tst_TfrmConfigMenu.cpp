#include "THostServices.h"
#include "TMessages.h"
#include "TNetConnection.h"
#include "TNewToolBar.h"
#include "TScriptedHostServices.h"
#include "TServidorTeste.h"
#include "TfrmConfigMenu.h"
#include "TfrmPForm00000Bpl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The scripted services with a translation file of the test's choosing.
class TServicosTeste final : public IHostServices
{
public:
    TScriptedHostServices scripted;
    QString arquivoTraducao;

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
    int cargas = 0;
    void LoadMenus() override { ++cargas; }
};

QStringList entradas(const QComboBox *combo)
{
    QStringList textos;
    for (int i = 0; i < combo->count(); ++i)
        textos << combo->itemText(i);
    return textos;
}

const QList<TSistemaExtra> Extras = {
    {QStringLiteral("KVR010"), QStringLiteral("Variante sem texto")},
    {QStringLiteral("ZZZ"), QStringLiteral("Sistema sem módulo")},
    {QStringLiteral("FOL"), QStringLiteral("Folha")},
    {QStringLiteral("kvr002"), QStringLiteral("Retaguarda")},
};

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { m_escopo = std::make_unique<THostServices::Scope>(m_servicos); }

    void iniciaServidor(const QStringList &sql = {})
    {
        m_servidor = std::make_unique<TServidorTeste>(Extras, sql);
        ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), m_servidor->porta()));
    }

    // Created and shown as the opener does it, without the modal loop.
    std::unique_ptr<TfrmConfigMenu> abre(QChar tipo = u'O')
    {
        auto form =
            TfrmConfigMenu::Cria(tipo, QStringLiteral("000000000999"), QStringLiteral("Suporte Técnico"));
        form->show();
        return form;
    }

    TServicosTeste m_servicos;
    std::unique_ptr<THostServices::Scope> m_escopo;
    std::unique_ptr<TServidorTeste> m_servidor;
};

TEST_F(EditorTest, SystemListFromTheServerFollowsTheModulesAndTheKvrRule)
{
    iniciaServidor();
    auto form = abre();

    // Every line the server sent is kept, offered or not.
    EXPECT_EQ(form->Sistemas().size(), 13);
    EXPECT_EQ(form->Conexao().host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form->Conexao().port(), m_servidor->porta());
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
    EXPECT_EQ(entradas(form->cbbSistema), esperadas);
    EXPECT_EQ(form->cbbSistema->currentIndex(), -1);

    // Each entry addresses its own line of the list, which sorting did not keep in step with the
    // entry's position.
    const QStringList codigos = {"COM", "CTB",    "EST",    "FAT",    "FIN", "FOL",
                                 "GER", "KVR001", "kvr002", "KVR003", "PLS"};
    bool algumaForaDeLugar = false;
    for (int k = 0; k < form->cbbSistema->count(); ++k) {
        EXPECT_EQ(form->CodigoSistema(k), codigos.at(k)) << k;
        const int linha = form->cbbSistema->itemData(k).toInt();
        EXPECT_TRUE(form->Sistemas().at(linha).startsWith(codigos.at(k) % u'=')) << k;
        algumaForaDeLugar |= linha != k;
    }
    EXPECT_TRUE(algumaForaDeLugar);
    EXPECT_TRUE(m_servicos.scripted.shown().isEmpty());
}

TEST_F(EditorTest, LanguagePrefixSelectsTheServersListAndAnEmptyAnswerLeavesTheComboEmpty)
{
    // Financeiro has no Spanish menu, and no system has an English one.
    iniciaServidor({QStringLiteral("DELETE FROM MENUPADRAO WHERE CDIDIOMA = 'ESP' AND CDSISTEMA = 'FIN'"),
                    QStringLiteral("DELETE FROM MENUPADRAO WHERE CDIDIOMA = 'ING'")});
    const QString fin = QStringLiteral("FIN - Financeiro");

    m_servicos.arquivoTraducao = QStringLiteral("/traducoes/esp");
    EXPECT_FALSE(entradas(abre()->cbbSistema).contains(fin));

    m_servicos.arquivoTraducao = QStringLiteral("/traducoes/ESP.qm");
    EXPECT_TRUE(entradas(abre()->cbbSistema).contains(fin));

    m_servicos.arquivoTraducao = QStringLiteral("ING");
    auto form = abre();
    EXPECT_EQ(form->cbbSistema->count(), 0);
    EXPECT_TRUE(form->Sistemas().isEmpty());
    EXPECT_TRUE(m_servicos.scripted.shown().isEmpty());
}

TEST_F(EditorTest, UnreachableServerIsReportedAndLeavesTheEditorUsable)
{
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    auto form = abre();
    EXPECT_EQ(form->cbbSistema->count(), 0);
    ASSERT_EQ(m_servicos.scripted.shown().size(), 1);
    EXPECT_EQ(m_servicos.scripted.shown().first().tipo, TMsgDlgType::Error);
    EXPECT_FALSE(form->Conexao().connected());
    EXPECT_TRUE(form->close());
}

TEST_F(EditorTest, CloseQuestionAndTheHostsMenuRebuild)
{
    iniciaServidor();
    struct TCaso
    {
        const char *nome;
        const char *sistema; // selected in the combo
        bool salvaAntes;     // a save ran before the close
        bool modificado;
        std::optional<TResposta> resposta; // none: no question expected
        bool fecha;
        int cargas;
    };
    const TCaso casos[] = {
        {"sem modificação", "GER", false, false, std::nullopt, true, 0},
        {"Cancelar", "GER", false, true, TResposta::Cancelar, false, 0},
        {"Sim, módulo do host", "GER", false, true, TResposta::Sim, true, 1},
        {"Sim, outro sistema", "FIN", false, true, TResposta::Sim, true, 0},
        {"Não", "GER", false, true, TResposta::Nao, true, 0},
        {"Não após salvar o módulo do host", "GER", true, true, TResposta::Nao, true, 1},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        THostContador host;
        m_servicos.scripted.setHostMainForm(&host);
        m_servicos.scripted.clearRecords();
        auto form = abre();
        const int indice = form->cbbSistema->findText(QString::fromLatin1(caso.sistema), Qt::MatchStartsWith);
        ASSERT_GE(indice, 0);
        form->cbbSistema->setCurrentIndex(indice);
        if (caso.salvaAntes)
            form->tbtSalvarClick();
        if (caso.modificado)
            form->tobMenusModified();
        if (caso.resposta)
            m_servicos.scripted.answer(*caso.resposta, QStringLiteral("antes de sair?"));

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
        m_servicos.scripted.setHostMainForm(nullptr);
    }
}

TEST_F(EditorTest, HideAndShowOfTheDefaultTree)
{
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    auto form = abre();
    form->setFixedSize(1180, 720); // the test screen is smaller than a real one
    QApplication::processEvents();
    EXPECT_EQ(form->LarguraPadraoAtual(), TfrmConfigMenu::LarguraPadrao);
    EXPECT_EQ(form->tvwPadrao->width(), TfrmConfigMenu::LarguraPadrao);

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
    QApplication::sendEvent(form->panSeparador, &duplo);
    QApplication::processEvents();
    EXPECT_EQ(form->LarguraPadraoAtual(), (configurada - 1) / 2);
    EXPECT_EQ(form->tvwPadrao->width(), (configurada - 1) / 2);

    form->sbtEsconderPadrao->click();
    EXPECT_EQ(form->LarguraPadraoAtual(), 0);
}

TEST_F(EditorTest, OpenerSetsTheOperatorOrGroupAndDestroyTellsTheHost)
{
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    for (const QChar tipo : {QChar(u'O'), QChar(u'G'), QChar(u'X')}) {
        auto form =
            TfrmConfigMenu::Cria(tipo, QStringLiteral("000000000999"), QStringLiteral("Suporte Técnico"));
        const bool operador = tipo == u'O';
        EXPECT_EQ(form->TipoOperGrup(), operador ? u'O' : u'G');
        EXPECT_EQ(form->CodOperGrup(), QStringLiteral("000000000999"));
        EXPECT_EQ(form->lblOperGrup->text(),
                  operador ? QStringLiteral("Operador") : QStringLiteral("Grupo de Operadores"));
        EXPECT_EQ(form->lblValOperGrup->text(), QStringLiteral("000000000999 - Suporte Técnico"));
        EXPECT_EQ(form->lblHabGrupo->isVisibleTo(form.get()), operador);
        EXPECT_FALSE(form->Modificado());
        EXPECT_FALSE(form->Salvou());
        EXPECT_EQ(form->IndiceSistema(), 0);
        EXPECT_FALSE(form->SaiuFiltro());
        EXPECT_FALSE(form->SalvarAnterior());

        m_servicos.scripted.clearRecords();
        form.reset();
        ASSERT_EQ(m_servicos.scripted.unloads().size(), 1);
        EXPECT_EQ(m_servicos.scripted.unloads().first().classe, QStringLiteral("TfrmConfigMenu"));
    }
}

TEST_F(EditorTest, EditorCoversTheHostsWorkAreaAndCannotBeMovedOrResized)
{
    ASSERT_TRUE(m_servicos.scripted.setEndereco(QStringLiteral("127.0.0.1"), 1));
    TfrmPForm00000Bpl host;
    host.setGeometry(40, 30, 1000, 700);
    host.show();
    QApplication::processEvents();
    m_servicos.scripted.setHostMainForm(&host);

    auto form = abre();
    QWidget *area = host.workArea();
    EXPECT_EQ(form->pos(), area->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(form->size(), area->size());
    EXPECT_EQ(form->minimumSize(), form->maximumSize());

    form->move(form->pos() + QPoint(25, 25));
    QApplication::processEvents();
    EXPECT_EQ(form->pos(), area->mapToGlobal(QPoint(0, 0)));
    m_servicos.scripted.setHostMainForm(nullptr);

    const std::pair<unsigned, bool> comandos[] = {{0xF000, true},  {0xF008, true},  {0xF010, true},
                                                  {0xF012, true},  {0xF020, false}, {0xF030, false},
                                                  {0xF060, false}, {0xF100, false}};
    for (const auto &[comando, recusado] : comandos)
        EXPECT_EQ(TfrmConfigMenu::ComandoRecusado(comando), recusado) << std::hex << comando;
}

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
    for (const auto &[nome, dica] : dicas) {
        const auto *botao = form->findChild<QAction *>(QString::fromLatin1(nome));
        ASSERT_NE(botao, nullptr) << nome;
        EXPECT_EQ(botao->toolTip(), QString::fromUtf8(dica)) << nome;
        EXPECT_FALSE(botao->isEnabled()) << nome;
    }
    EXPECT_EQ(form->sbtEsconderPadrao->toolTip(), QStringLiteral("Ocultar/Mostrar Menu Padrão"));

    for (const char *nome :
         {"panFiltro",     "lblOperGrup",    "lblValOperGrup", "lblSistema",   "cbbSistema",
          "tvwConfigMenu", "tvwPadrao",      "panLegenda",     "lblHabGrupo",  "panSeparador",
          "panItemProp",   "edtTipoMenu",    "cbbTipoMenu",    "edtDescricao", "lblCodigoTela",
          "edtCodBPL",     "imgItem",        "sbtPesqImage",   "sbtDelImage",  "htkAtalho",
          "ckbGrupo",      "ckbCreateChild", "lblCreateChild", "btnConfirma",  "btnCancela",
          "stbStatus",     "lblCodTela",     "mnuMenus",       "tobMenus",     "ppmHabilita",
          "ppmLoadOpc",    "timExpand",      "opdImagem",      "msgPadrao"})
        EXPECT_NE(form->findChild<QObject *>(QString::fromLatin1(nome)), nullptr) << nome;

    EXPECT_FALSE(form->panItemProp->isVisible());
    EXPECT_FALSE(form->tobMenus->isVisible());
    EXPECT_FALSE(form->lblCodTela->isVisible());
    EXPECT_EQ(form->lblCodTela->text(), QStringLiteral("GER50000"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Configuração de Menu"));
    EXPECT_EQ(form->cbbSistema->maxVisibleItems(), 30);
    EXPECT_FALSE(form->cbbSistema->isEditable());
    EXPECT_EQ(form->timExpand->interval(), 500);
    EXPECT_TRUE(form->timExpand->isActive());
    EXPECT_EQ(form->cbbTipoMenu->count(), 16);
    EXPECT_EQ(form->cbbTipoMenu->itemText(0), QStringLiteral("Normal"));
    EXPECT_EQ(form->cbbTipoMenu->itemText(15), QStringLiteral("Menu Criado pelo Usuário"));
    EXPECT_EQ(form->mnuOpcHabil->text(), QStringLiteral("Opções &habilitadas"));
    EXPECT_EQ(form->mnuOpcDesabil->text(), QStringLiteral("Opções &desabilitadas"));
    EXPECT_EQ(form->mnuOpcHabTela->text(), QStringLiteral("Habilitar &tela"));
    EXPECT_EQ(form->mnuHabilitado->text(), QStringLiteral("Habilitado"));
    for (QAction *oculta : {form->mnuSep, form->mnuInclusao, form->mnuAlteracao, form->mnuExclusao})
        EXPECT_FALSE(oculta->isVisible());

    EXPECT_EQ(form->stbStatus->findChild<QLabel *>(QStringLiteral("stbStatusPainel0"))->width(), 100);
    EXPECT_GE(form->stbStatus->findChild<QLabel *>(QStringLiteral("stbStatusPainel1"))->width(), 50);
    form->tobMenusModified();
    EXPECT_TRUE(form->Modificado());
    EXPECT_EQ(form->PainelStatus(0), QStringLiteral("Modificado"));
    EXPECT_TRUE(form->tbtSalvar->isEnabled());
    form->hide();
}

TEST(EditorMensagens, MessageTableHoldsItsRowsInOrder)
{
    TScriptedHostServices servicos;
    const THostServices::Scope escopo(servicos);
    ASSERT_TRUE(servicos.setEndereco(QStringLiteral("127.0.0.1"), 1));
    TfrmConfigMenu form;
    QStringList chaves;
    for (const QString &linha : form.msgPadrao->lines())
        chaves << linha.section(u'|', 0, 0);
    const QStringList esperadas = {"Operador",       "Grupo",         "ConfCargaMenu",
                                   "ErroMenuNFound", "ErroMenu",      "ConfirmChild",
                                   "CancDados",      "DescNInf",      "Normal",
                                   "ConfirmExcl",    "ConfirmClose",  "GravandoDados",
                                   "ConfLimpaMenu",  "ConfirmChange", "OpcHabil",
                                   "OpcDesabil",     "EscOpcoes",     "KVR001",
                                   "KVR002",         "KVR003",        "KVR004",
                                   "KVR005",         "KVR006",        "KVR007",
                                   "KVR008",         "KVR009",        "MENU_GRUPO_N_EXISTE",
                                   "IMP_MENU_PLS",   "IMP_PLS_OK"};
    EXPECT_EQ(chaves, esperadas);
    EXPECT_EQ(form.msgPadrao->Msg(QStringLiteral("ErroMenu")),
              QStringLiteral("Não foi possivel carregar configuração do menu.\r\n"));
    EXPECT_EQ(
        form.msgPadrao->Msg(QStringLiteral("MENU_GRUPO_N_EXISTE"))
            .replace(QStringLiteral("%s"), QStringLiteral("Caixa")),
        QStringLiteral("Item \"Caixa\" deve ser incluído primeiro no menu de um dos grupos de operadores "
                       "deste operador."));
    EXPECT_TRUE(form.msgPadrao->Msg(QStringLiteral("IMP_MENU_PLS"))
                    .endsWith(QStringLiteral(".\r\n\r\nDeseja continuar?")));
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(form.msgPadrao->Msg(QStringLiteral("KVR%1").arg(i, 3, 10, QLatin1Char('0'))).isEmpty())
            << i;
}

} // namespace
