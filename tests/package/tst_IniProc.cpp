/*
 * Tests how IniProc's parameters are read and how the module library's exported IniProc behaves
 * when loaded as the host loads it. LeParametrosIniProc takes a list of kind, code and name and
 * returns them, with operador set only for the exact text "O", or returns nothing and gives a
 * reason. ModuloTest loads the library through QLibrary under scripted host services and resolves
 * the IniProc entry. It checks that a call opens the configuration editor modally, records the
 * unload the host should perform, and opens nothing on bad input.
 */
#include "IniProcParametros.h"
#include "ModuloEntrada.h"
#include "THostServices.h"
#include "TRegistroModulos.h"
#include "TScriptedHostServices.h"

#include <QApplication>
#include <QLabel>
#include <QLibrary>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QVariant lista(const QVariantList &elementos)
{
    return QVariant(elementos);
}

TEST(IniProcParametros, KindRuleOpensAnOperatorOnlyForTheTextO)
{
    // Only the single capital letter counts, whatever type carries it; lower case, padding,
    // doubling, empty text, numbers and invalid values all read as a group, and every case still
    // parses with no error.
    const std::pair<QVariant, bool> casos[] = {
        {QStringLiteral("O"), true},
        {QVariant(QChar(u'O')), true},
        {QByteArray("O"), true},
        {QStringLiteral("G"), false},
        {QString(), false},
        {QStringLiteral("o"), false},
        {QStringLiteral("O "), false},
        {QStringLiteral("OO"), false},
        {QVariant(0), false},
        {QVariant(), false},
    };
    for (const auto &[tipo, operador] : casos) {
        QString erro;
        const auto lidos = LeParametrosIniProc(
            lista({tipo, QStringLiteral("000000000999"), QStringLiteral("Suporte")}), &erro);
        ASSERT_TRUE(lidos.has_value()) << tipo.toString().toStdString();
        EXPECT_EQ(lidos->operador, operador) << tipo.toString().toStdString();
        EXPECT_EQ(lidos->codigo, QStringLiteral("000000000999"));
        EXPECT_EQ(lidos->nome, QStringLiteral("Suporte"));
        EXPECT_TRUE(erro.isEmpty());
    }
    // A list of texts does as well as a list of variants; a fourth element is not read.
    const auto textos = LeParametrosIniProc(QStringList{"G", "01", "Administradores", "sobra"}, nullptr);
    ASSERT_TRUE(textos.has_value());
    EXPECT_FALSE(textos->operador);
    EXPECT_EQ(textos->codigo, QStringLiteral("01"));
}

TEST(IniProcParametros, ShortOrMissingArrayIsRefusedWithAClearError)
{
    // Lists shorter than three elements name the count received, anything that is not a list is
    // refused as such, and every reason starts with "IniProc: ".
    const std::pair<QVariant, const char *> casos[] = {
        {lista({QStringLiteral("O"), QStringLiteral("000000000999")}), "recebidos 2"},
        {lista({QStringLiteral("O")}), "recebidos 1"},
        {lista({}), "recebidos 0"},
        {QVariant(QStringLiteral("O")), "lista"},
        {QVariant(), "lista"},
        {QVariant(42), "lista"},
    };
    for (const auto &[params, trecho] : casos) {
        QString erro;
        EXPECT_FALSE(LeParametrosIniProc(params, &erro).has_value()) << trecho;
        EXPECT_TRUE(erro.startsWith(QStringLiteral("IniProc: "))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(trecho))) << erro.toStdString();
    }
}

// The module library as the host loads it.
class ModuloTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            m_servicos.setEndereco(QStringLiteral("127.0.0.1"), 1)); // no server: the list stays empty
        m_modulo.setFileName(QStringLiteral(MENUCFG_MODULE_FILE));
        ASSERT_TRUE(m_modulo.load()) << m_modulo.errorString().toStdString();
        // The resolved symbol is cast to TIniProc, the signature the tests call it with.
        m_iniProc = reinterpret_cast<TIniProc>(m_modulo.resolve(NomeIniProc));
        ASSERT_NE(m_iniProc, nullptr);
    }

    // Unloads the library after each test, so the next test loads it again.
    void TearDown() override { m_modulo.unload(); }

    // The editor is found as a visible top-level window named "frmConfigMenu".
    static QWidget *editorAberto()
    {
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            if (janela->objectName() == QLatin1String("frmConfigMenu") && janela->isVisible())
                return janela;
        }
        return nullptr;
    }

    TScriptedHostServices m_servicos;
    // Declared after m_servicos, so the scope is built after the services it takes and ended
    // before they are destroyed.
    THostServices::Scope m_escopo{m_servicos};
    QLibrary m_modulo;
    TIniProc m_iniProc = nullptr;
};

TEST_F(ModuloTest, LoadedModuleRegistersItselfAndExportsItsEntries)
{
    EXPECT_TRUE(TRegistroModulos::Registrado(QStringLiteral("TfrmConfigMenu")));
    EXPECT_NE(m_modulo.resolve(NomeCriaMenuOperador), nullptr);
    EXPECT_NE(m_modulo.resolve(NomeCriaMenuGrupo), nullptr);
    // Loading alone opens no window.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(ModuloTest, ShortArrayOpensNothing)
{
    const QVariant params = lista({QStringLiteral("O"), QStringLiteral("000000000999")});
    QString erro;
    // A two-element array is refused with a reason asking for three parameters; no editor opens
    // and no unload is recorded. A null array is refused as well, and so is a call that passes no
    // error pointer.
    EXPECT_FALSE(m_iniProc(&params, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("3 parâmetros")));
    EXPECT_EQ(editorAberto(), nullptr);
    EXPECT_TRUE(m_servicos.unloads().isEmpty());
    EXPECT_FALSE(m_iniProc(nullptr, &erro));
    EXPECT_FALSE(m_iniProc(&params, nullptr)); // the reason is optional for the caller
}

TEST_F(ModuloTest, IniProcOpensTheEditorModallyAndReturnsWhenItIsGone)
{
    // Any kind other than "O", empty or "X" alike, opens the group editor.
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("O"), QStringLiteral("Operador")},
        {QString(), QStringLiteral("Grupo de Operadores")},
        {QStringLiteral("X"), QStringLiteral("Grupo de Operadores")}};
    for (const auto &[tipo, rotulo] : casos) {
        m_servicos.clearRecords();
        QString visto;
        // Queued before the call, this runs only once an event loop turns, that is, inside the
        // editor's modal loop, where it reads the label and closes the editor so the call can
        // return; with no editor open it does nothing and visto stays empty.
        QTimer::singleShot(0, [&visto] {
            QWidget *editor = editorAberto();
            if (!editor)
                return;
            visto = editor->findChild<QLabel *>(QStringLiteral("lblOperGrup"))->text();
            editor->close();
        });
        const QVariant params = lista({tipo, QStringLiteral("01"), QStringLiteral("Administradores")});
        QString erro;
        EXPECT_TRUE(m_iniProc(&params, &erro)) << erro.toStdString();
        EXPECT_EQ(visto, rotulo);
        EXPECT_EQ(editorAberto(), nullptr);
        // Records are cleared at the start of each round, so exactly one unload, of the editor's
        // class, must follow each call.
        ASSERT_EQ(m_servicos.unloads().size(), 1);
        EXPECT_EQ(m_servicos.unloads().first().classe, QStringLiteral("TfrmConfigMenu"));
    }
}

} // namespace
