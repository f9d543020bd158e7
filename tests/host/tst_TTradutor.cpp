/*
 * Tests language switching. setIdioma on the host services accepts only POR, ESP and ING, ignoring
 * case and surrounding spaces; RetornaIdioma reports the code, and GetTradArq gives an existing
 * translation file named after it, or empty for Portuguese. Trad translates a form's window title,
 * labels, tooltips, group titles and menu actions, leaves texts without a translation alone, and
 * takes them back to Portuguese. TTradutor installs translators for the program's strings in
 * TradContexto and for the toolkit's own dialogs.
 */
#include "HostServices.h"
#include "THostServices.h"
#include "TScriptedHostServices.h"
#include "TTradutor.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TradTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One widget for each kind of text Trad handles.
        form.setWindowTitle(QStringLiteral("Configuração de Menu"));
        legenda = new QLabel(QStringLiteral("Legenda:"), &form);
        // A data value with no translation, which must stay as it is.
        valor = new QLabel(QStringLiteral("000000000999 - Suporte Técnico"), &form);
        salvar = new QToolButton(&form);
        salvar->setToolTip(QStringLiteral("Salvar Alterações no Servidor"));
        grupo = new QGroupBox(QStringLiteral("Importar Configuração de"), &form);
        menu = new QMenu(&form);
        habilitadas = menu->addAction(QStringLiteral("Opções &habilitadas"));
    }

    TScriptedHostServices services;
    THostServices::Scope scope{services};
    QWidget form;
    QLabel *legenda = nullptr;
    QLabel *valor = nullptr;
    QToolButton *salvar = nullptr;
    QGroupBox *grupo = nullptr;
    QMenu *menu = nullptr;
    QAction *habilitadas = nullptr;
};

TEST_F(TradTest, LanguageCodeAndTranslationFilePerLanguage)
{
    EXPECT_EQ(RetornaIdioma(), QStringLiteral("POR"));
    EXPECT_EQ(GetTradArq(), QString());

    struct Caso
    {
        const char *pedido;
        const char *idioma;
    };
    // Lower case and surrounding spaces still select the language.
    for (const Caso &caso : {Caso{"esp", "ESP"}, Caso{"ING", "ING"}, Caso{" Esp ", "ESP"}}) {
        ASSERT_TRUE(services.setIdioma(QString::fromLatin1(caso.pedido))) << caso.pedido;
        EXPECT_EQ(RetornaIdioma(), QString::fromLatin1(caso.idioma));
        // The editor takes the language from the file name, compared as a whole.
        const QFileInfo arquivo(GetTradArq());
        EXPECT_EQ(arquivo.fileName(), QString::fromLatin1(caso.idioma));
        EXPECT_TRUE(QFile::exists(arquivo.filePath())) << arquivo.filePath().toStdString();
    }

    // A rejected code returns false and keeps the language set before, here ESP.
    for (const char *recusado : {"FRA", "", "ESP_", "PT"})
        EXPECT_FALSE(services.setIdioma(QString::fromLatin1(recusado))) << recusado;
    EXPECT_EQ(RetornaIdioma(), QStringLiteral("ESP"));

    ASSERT_TRUE(services.setIdioma(QStringLiteral("POR")));
    EXPECT_EQ(RetornaIdioma(), QStringLiteral("POR"));
    // Portuguese is the source language, so it has no translation file.
    EXPECT_EQ(GetTradArq(), QString());
}

TEST_F(TradTest, TradPutsTheFormIntoTheLanguageAndBack)
{
    Trad(&form); // Portuguese: nothing changes
    EXPECT_EQ(legenda->text(), QStringLiteral("Legenda:"));

    ASSERT_TRUE(services.setIdioma(QStringLiteral("ESP")));
    Trad(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Configuración de Menú"));
    EXPECT_EQ(legenda->text(), QStringLiteral("Leyenda:"));
    EXPECT_EQ(salvar->toolTip(), QStringLiteral("Guardar Cambios en el Servidor"));
    EXPECT_EQ(grupo->title(), QStringLiteral("Importar Configuración de"));
    EXPECT_EQ(habilitadas->text(), QStringLiteral("Opciones &habilitadas"));
    // The action's tooltip follows its translated text without the & marker.
    EXPECT_EQ(habilitadas->toolTip(), QStringLiteral("Opciones habilitadas"));
    EXPECT_EQ(valor->text(), QStringLiteral("000000000999 - Suporte Técnico"));

    // A text the program puts in after the translation is the source from then on.
    legenda->setText(QStringLiteral("Habilitado por Grupo"));
    ASSERT_TRUE(services.setIdioma(QStringLiteral("ING")));
    Trad(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Menu Configuration"));
    EXPECT_EQ(legenda->text(), QStringLiteral("Enabled by Group"));
    EXPECT_EQ(habilitadas->text(), QStringLiteral("&Enabled options"));

    ASSERT_TRUE(services.setIdioma(QStringLiteral("POR")));
    Trad(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Configuração de Menu"));
    EXPECT_EQ(legenda->text(), QStringLiteral("Habilitado por Grupo"));
    EXPECT_EQ(salvar->toolTip(), QStringLiteral("Salvar Alterações no Servidor"));
    EXPECT_EQ(habilitadas->text(), QStringLiteral("Opções &habilitadas"));
}

TEST(TTradutor, TranslatorFollowsTheLanguageInTheApplication)
{
    TTradutor tradutor;
    ASSERT_TRUE(tradutor.setIdioma(QStringLiteral("ESP")));
    // A word spelled the same in both languages comes back unchanged.
    EXPECT_EQ(QCoreApplication::translate(TTradutor::TradContexto, "Sistema"), QStringLiteral("Sistema"));
    EXPECT_EQ(QCoreApplication::translate(TTradutor::TradContexto, "Desabilitado"),
              QStringLiteral("Deshabilitado"));
    // Switching to POR takes the Spanish translation out again.
    ASSERT_TRUE(tradutor.setIdioma(QStringLiteral("POR")));
    EXPECT_EQ(QCoreApplication::translate(TTradutor::TradContexto, "Desabilitado"),
              QStringLiteral("Desabilitado"));
}

TEST(TTradutor, TheToolkitsOwnDialogsFollowTheLanguage)
{
    // The system's translations of the toolkit are installed with the project (scripts/setup).
    const struct
    {
        const char *idioma;
        QString esperado;
    } casos[] = {{"ESP", QStringLiteral("Ver en:")},
                 {"ING", QStringLiteral("Look in:")},
                 {"POR", QStringLiteral("Procurar em:")},
                 {"ING", QStringLiteral("Look in:")}};
    TTradutor tradutor;
    for (const auto &caso : casos) {
        ASSERT_TRUE(tradutor.setIdioma(QString::fromLatin1(caso.idioma)));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), caso.esperado) << caso.idioma;
    }
}

} // namespace
