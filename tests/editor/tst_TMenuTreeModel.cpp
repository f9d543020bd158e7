/*
 * Checks that TMenuTreeModel, the Qt item model over the editor's menu trees, stays consistent
 * with its tree through load, pruning, clear and node edits, with QAbstractItemModelTester
 * watching and its warnings caught by a message handler. The fixture builds a TConfigMenuModel
 * that owns the configured and default trees and wraps each tree in its own TMenuTreeModel. Each
 * test fills a dataset with criaMenu and hands it to LoadTree through carrega. Other tests check
 * the colours, icons and state images the model derives from the records, and the signal sent when
 * a node expands. The handler is installed in the constructor and restored in the destructor, so
 * failures are gathered per test.
 */
#include "MenuTestUtil.h"
#include "TMenuTreeModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QIcon>
#include <QSignalSpy>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace menutest;

namespace {

// The model tester reports through warnings of its own category; every one is a failure.
QStringList g_falhasTester;

// Replaces the whole handler: messages are not forwarded to the previous one while a test runs.
void registraFalha(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only non-debug messages of the qt.modeltest category count, and a null category is rejected
    // before the comparison.
    if (type != QtDebugMsg && context.category &&
        QLatin1String(context.category) == QLatin1String("qt.modeltest"))
        g_falhasTester << message;
}

class MenuTreeModel : public ::testing::Test
{
protected:
    // Members initialise in declaration order, so preview and toolbar exist before model, and
    // model exists before the two tree models that take its trees and image list; reordering the
    // declarations would hand over unconstructed objects.
    MenuTreeModel()
        : model(preview, toolbar), config(model.tvwConfigMenu(), model.imlImagens(), TTipoArvore::Configurada,
                                          QStringLiteral("Menu Configurado")),
          padrao(model.tvwPadrao(), model.imlImagens(), TTipoArvore::Padrao, QStringLiteral("Menu Padrão"))
    {
        g_falhasTester.clear();
        m_anterior = qInstallMessageHandler(registraFalha);
        // State images only for the configured model: index 0 is a null pixmap and index 1 a solid
        // red 16x16 square, which the pixel checks of the colour test read back.
        QImage marca(16, 16, QImage::Format_ARGB32);
        marca.fill(Qt::red);
        config.SetImagensEstado({QPixmap(), QPixmap::fromImage(marca)});
    }
    ~MenuTreeModel() override { qInstallMessageHandler(m_anterior); }

    // montaMenu goes to LoadTree as its third argument; these tests pass true for the configured
    // tree and false for the default one.
    void carrega(TMenuTree &tree, TClientDataSet &ds, const std::vector<Linha> &linhas, bool montaMenu)
    {
        criaMenu(ds, linhas);
        model.LoadTree(tree, ds, montaMenu, false);
    }

    static QColor cor(const QModelIndex &index)
    {
        const QVariant valor = index.data(Qt::ForegroundRole);
        // An invalid QColor stands for "no foreground", so the tests check for no colour with
        // isValid.
        return valor.isValid() ? valor.value<QBrush>().color() : QColor();
    }

    // Every node's text, indented by its depth, as the model shows the tree.
    static QStringList textos(const QAbstractItemModel &m, const QModelIndex &parent = {}, int nivel = 0)
    {
        QStringList linhas;
        for (int row = 0; row < m.rowCount(parent); ++row) {
            const QModelIndex index = m.index(row, 0, parent);
            // Two spaces per level, matching expected entries such as "  Sair".
            linhas << QString(nivel * 2, QLatin1Char(' ')) + index.data().toString();
            linhas << textos(m, index, nivel + 1);
        }
        return linhas;
    }

    TPreviewMenu preview;
    TToolBarModel toolbar;
    TConfigMenuModel model;
    TMenuTreeModel config;
    TMenuTreeModel padrao;
    TClientDataSet dsConfig;
    TClientDataSet dsPadrao;
    QtMessageHandler m_anterior = nullptr;
};

// The Abrir icon checks below read the second colour at its centre and full transparency at its
// corner, so the first colour is the one the model masks out.
const QByteArray Imagem = bmp(quadrado(qRgb(255, 0, 255), qRgb(0, 0, 255)));

// Fields in order: code, caption, screen, then TipoMenu and level; the shortcut 0x4000 | 'O' is
// shown as Ctrl+O in the node text.
const std::vector<Linha> Menu = {
    {"01", "&Arquivo", ""},         {"01.01", "&Abrir", "GER10100", 0, 1, 0x4000 | 'O', 0, 1, Imagem},
    {"01.02", "-", "", 1, 1},       {"01.03", "&Sair", "GER10200", -1, 1},
    {"01.04", "-", "", 1, 1}, // trailing separator: pruned
    {"02", "&Vazio", ""},     // no content: pruned
    {"02.01", "&Nada", "", 0, 1},   {"03", "&Ajuda", ""},
    {"03.01", "&Sobre", "", 13, 1},
};

TEST_F(MenuTreeModel, FollowsLoadPruneClearAndEveryEditUnderTheModelTester)
{
    // Warning mode makes the testers report through warnings, which registraFalha collects for the
    // check at the end instead of aborting.
    QAbstractItemModelTester tester(&config, QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester testerPadrao(&padrao, QAbstractItemModelTester::FailureReportingMode::Warning);
    QTreeView view; // a view and its persistent indexes follow the same signals
    view.setModel(&config);
    QSignalSpy selecao(&config, &TMenuTreeModel::SelecaoAlterada);

    carrega(model.tvwPadrao(), dsPadrao, Menu, false);
    carrega(model.tvwConfigMenu(), dsConfig, Menu, true);
    // The load drops the trailing separator and the empty Vazio menu, strips the '&' and shows
    // separators as dashes.
    EXPECT_EQ(textos(config), QStringList({"Arquivo", "  Abrir       Ctrl+O (GER10100)",
                                           "  ------------------", "  Sair", "Ajuda", "  Sobre"}));
    EXPECT_EQ(textos(padrao), textos(config));
    ASSERT_FALSE(selecao.isEmpty());
    // The last selection signal after a load points at the tree's first node.
    EXPECT_EQ(config.No(selecao.last().first().toModelIndex()), model.tvwConfigMenu().GetFirstNode());

    // Edits one node at a time: insert, move within and across parents, change, delete.
    TMenuTree &tree = model.tvwConfigMenu();
    TMenuNode *arquivo = tree.TopLevel(0);
    TMenuNode *ajuda = tree.TopLevel(1);
    // Taken before the edits so the moves can be checked against it later.
    const QPersistentModelIndex sobre = config.Indice(ajuda->Item(0));
    auto novo = std::make_unique<TDadosMenu>();
    novo->Caption = QStringLiteral("Novo");
    novo->TipoMenu = 15;
    TMenuNode *inserido = tree.AddChild(ajuda, std::move(novo), QStringLiteral("Novo"));
    EXPECT_EQ(config.rowCount(config.Indice(ajuda)), 2);
    // Traced: Arquivo holds Abrir, separator, Sair; Novo goes before Abrir, then Item(2), the
    // separator, goes before Novo, Ajuda moves before Arquivo, and the separator becomes Ajuda's
    // last child, which LiberaNo then removes.
    EXPECT_TRUE(tree.MoveTo(inserido, arquivo->Item(0), TNodeAttachMode::naInsert));
    EXPECT_TRUE(tree.MoveTo(arquivo->Item(2), arquivo->Item(0), TNodeAttachMode::naInsert));
    EXPECT_TRUE(tree.MoveTo(ajuda, arquivo, TNodeAttachMode::naInsert));
    EXPECT_TRUE(tree.MoveTo(arquivo->Item(0), ajuda, TNodeAttachMode::naAddChild));
    EXPECT_EQ(config.No(sobre), ajuda->Item(0)); // persistent index followed the moves
    // The expected texts show Abrir without its screen code once its parent Arquivo is disabled.
    model.DesabilitaNo(arquivo);
    model.LiberaNo(ajuda->Item(1));
    // A disabled Normal item shows no screen code.
    EXPECT_EQ(textos(config),
              QStringList({"Ajuda", "  Sobre", "Arquivo", "  Novo", "  Abrir       Ctrl+O", "  Sair"}));

    // A new load, a clear, and an empty load.
    carrega(model.tvwConfigMenu(), dsConfig, Menu, true);
    // After a clear the last selection signal carries an index that maps to no node.
    model.ClearTree(model.tvwConfigMenu(), true);
    EXPECT_EQ(config.rowCount(), 0);
    EXPECT_EQ(config.No(selecao.last().first().toModelIndex()), nullptr);
    // An empty load followed by a full one, both under the testers.
    carrega(model.tvwConfigMenu(), dsConfig, {}, true);
    carrega(model.tvwConfigMenu(), dsConfig, Menu, true);
    model.ClearTree(model.tvwPadrao(), false);

    EXPECT_TRUE(g_falhasTester.isEmpty()) << g_falhasTester.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MenuTreeModel, ColoursImagesAndStateImagesComeFromTheRecords)
{
    // Operator type "O" and a group dataset granting GER10200 feed the operator colouring checked
    // below.
    model.Contexto().FTipoOperGrup = QStringLiteral("O");
    TClientDataSet grupo;
    criaConcessoes(grupo, {QStringLiteral("GER10200")});
    model.Contexto().cdsConfigGrupo = &grupo;
    carrega(
        model.tvwPadrao(), dsPadrao,
        {{"01", "&Arquivo", ""}, {"01.01", "&Abrir", "GER10100", 0, 1}, {"01.02", "&Sair", "GER10200", 0, 1}},
        false);
    carrega(model.tvwConfigMenu(), dsConfig,
            {{"01", "&Arquivo", ""},
             {"01.01", "&Abrir", "GER10100", -1, 1, 0, 0, std::nullopt, Imagem},
             {"01.02", "&Sair", "GER10200", -1, 1},
             {"01.03", "&Fechar", "GER10300", 0, 1},
             {"01.04", "&Imprimir", "GER10400", -1, 1},
             {"XXX_GER10100", "", ""}},
            true);

    const QModelIndex arquivo = config.index(0, 0);
    const QModelIndex abrir = config.index(0, 0, arquivo);
    const QModelIndex sair = config.index(1, 0, arquivo);
    const QModelIndex fechar = config.index(2, 0, arquivo);
    const QModelIndex imprimir = config.index(3, 0, arquivo);

    // Only for an operator are group-enabled items red; red wins over silver.
    config.SetOperador(true);
    // Abrir is disabled and silver; Sair is disabled but granted by the group, so it is red, and
    // that red spreads to Arquivo; Fechar is enabled and gets no colour.
    EXPECT_EQ(cor(abrir), QColor(192, 192, 192));
    EXPECT_EQ(cor(sair), QColor(255, 0, 0));    // disabled, but granted by a group
    EXPECT_EQ(cor(arquivo), QColor(255, 0, 0)); // ancestor of a granted item
    EXPECT_FALSE(cor(fechar).isValid());
    // Without the operator flag the grant is ignored: Sair falls back to silver and Arquivo loses
    // its colour.
    config.SetOperador(false);
    EXPECT_EQ(cor(sair), QColor(192, 192, 192));
    EXPECT_FALSE(cor(arquivo).isValid());

    // Abrir has state image 1 and image 0 from its record's picture; Sair has no state mark and
    // Fechar no image.
    EXPECT_EQ(abrir.data(TMenuTreeModel::PapelIndiceEstado).toInt(), 1);
    EXPECT_EQ(sair.data(TMenuTreeModel::PapelIndiceEstado).toInt(), -1);
    EXPECT_EQ(abrir.data(TMenuTreeModel::PapelIndiceImagem).toInt(), 0);
    EXPECT_EQ(fechar.data(TMenuTreeModel::PapelIndiceImagem).toInt(), -1);

    // Texts stay aligned because every node gets a decoration of the same size, no wider than
    // an image: the state mark fills it alone and is a corner badge over an image.
    const QSize tamanho = config.TamanhoIcone();
    EXPECT_EQ(tamanho, QSize(16, 16));
    for (const QModelIndex &index : {arquivo, abrir, sair, fechar, imprimir}) {
        const QIcon icone = index.data(Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(icone.isNull());
        EXPECT_EQ(icone.availableSizes().value(0), tamanho);
    }
    const auto desenho = [&tamanho](const QModelIndex &index) {
        return index.data(Qt::DecorationRole).value<QIcon>().pixmap(tamanho).toImage();
    };
    // Imprimir has a state mark and no picture, so its whole icon is the red mark.
    EXPECT_EQ(imprimir.data(TMenuTreeModel::PapelIndiceEstado).toInt(), 1);
    EXPECT_EQ(desenho(imprimir).pixelColor(2, 2), QColor(Qt::red)); // the mark alone
    EXPECT_EQ(desenho(abrir).pixelColor(13, 13), QColor(Qt::red));  // the badge
    EXPECT_EQ(desenho(abrir).pixelColor(5, 5), QColor(0, 0, 255));  // the item's image,
    EXPECT_EQ(desenho(abrir).pixelColor(0, 0).alpha(), 0);          // masked around
    EXPECT_EQ(desenho(fechar).pixelColor(8, 8).alpha(), 0);         // blank without either

    // Default tree: red marks an item that the configuration lacks (the mark complemented Abrir).
    const QModelIndex padraoArquivo = padrao.index(0, 0);
    // In the default tree Abrir is red and Sair has no colour.
    EXPECT_EQ(cor(padrao.index(0, 0, padraoArquivo)), QColor(255, 0, 0));
    EXPECT_FALSE(cor(padrao.index(1, 0, padraoArquivo)).isValid());
    EXPECT_EQ(padrao.TamanhoIcone(), QSize(16, 16));

    // A record changed in place is announced for its row.
    QSignalSpy mudou(&config, &QAbstractItemModel::dataChanged);
    // HabilitaNo changes the record in place; the row must be re-announced, and Abrir then loses
    // its state mark and its silver.
    model.HabilitaNo(config.No(abrir));
    ASSERT_FALSE(mudou.isEmpty());
    EXPECT_EQ(abrir.data(TMenuTreeModel::PapelIndiceEstado).toInt(), -1);
    EXPECT_FALSE(cor(abrir).isValid());
}

TEST_F(MenuTreeModel, ExpansionOfTheTreeIsAnnounced)
{
    carrega(model.tvwConfigMenu(), dsConfig, Menu, true);
    QSignalSpy expansao(&config, &TMenuTreeModel::ExpansaoAlterada);
    TMenuNode *abrir = model.tvwConfigMenu().TopLevel(0)->Item(0);
    // Showing a child opens its parent, which must send exactly one ExpansaoAlterada with the
    // parent's index and true.
    abrir->MakeVisible();
    ASSERT_EQ(expansao.size(), 1);
    EXPECT_EQ(config.No(expansao.first().at(0).toModelIndex()), model.tvwConfigMenu().TopLevel(0));
    EXPECT_TRUE(expansao.first().at(1).toBool());
}

} // namespace
