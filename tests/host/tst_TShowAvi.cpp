/*
 * Tests TShowAvi, a guard that shows the busy indicator through the host services when built and
 * hides it when destroyed or by an explicit hide. With scripted services it checks the recorded
 * show and hide events and the nesting depth. With Qt services it checks that the TBusyOverlay
 * covers the form, eats its input, follows resizes, shares one overlay among nested guards with
 * the text restored as they end, and goes away on errors and when the form dies.
 */
#include "TBusyOverlay.h"
#include "THostServices.h"
#include "TQtHostServices.h"
#include "TScriptedHostServices.h"
#include "TShowAvi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class ScriptedBusyTest : public ::testing::Test
{
protected:
    TScriptedHostServices services;
    THostServices::Scope scope{services};
    QWidget form;
};

TEST_F(ScriptedBusyTest, GuardHidesOnEveryPathOut)
{
    // The exception leaves the scope, and the guard's destructor alone must bring the depth back
    // to 0.
    const auto trabalhoQueFalha = [this] {
        TShowAvi aguarda(&form, TShowAvi::AguardaServidor);
        EXPECT_EQ(services.busyDepth(), 1);
        throw std::runtime_error("conexão recusada");
    };
    EXPECT_THROW(trabalhoQueFalha(), std::runtime_error);
    EXPECT_EQ(services.busyDepth(), 0);

    {
        TShowAvi grava(&form, TShowAvi::Processando, QStringLiteral("Atualizando os dados no servidor..."));
        grava.hide(); // ended early; the destructor must not hide a second time
        EXPECT_FALSE(grava.visible());
    }
    EXPECT_EQ(services.busyDepth(), 0);
    EXPECT_TRUE(services.failures().isEmpty()) << services.failures().join(u'\n').toStdString();

    const auto &eventos = services.busyEvents();
    // Four events: a show of kind 6 (AguardaServidor) and its hide, then a show of kind 1
    // (Processando) with its text and its single hide.
    ASSERT_EQ(eventos.size(), 4);
    EXPECT_TRUE(eventos.at(0).mostra);
    EXPECT_EQ(eventos.at(0).kind, 6);
    EXPECT_EQ(eventos.at(0).form, &form);
    EXPECT_FALSE(eventos.at(1).mostra);
    EXPECT_EQ(eventos.at(2).kind, 1);
    EXPECT_EQ(eventos.at(2).texto, QStringLiteral("Atualizando os dados no servidor..."));
    EXPECT_FALSE(eventos.at(3).mostra);
}

TEST_F(ScriptedBusyTest, AHideWithoutAShowIsRecordedAsAFault)
{
    // A hide with no show is a fault in the scripted services, and the depth stays at 0 rather
    // than going negative.
    services.DeactiveShowAvi();
    EXPECT_EQ(services.busyDepth(), 0);
    EXPECT_EQ(services.failures().size(), 1);
}

class QtBusyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        button = new QPushButton(QStringLiteral("Salvar"), &form);
        edit = new QLineEdit(&form);
        layout->addWidget(button);
        layout->addWidget(edit);
        form.resize(400, 300);
        form.show();
        // The form must be exposed before real mouse and key events can reach its widgets; focus
        // goes to the edit so typed keys would land there.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        edit->setFocus();
    }

    // nullptr when the form has no overlay.
    TBusyOverlay *overlay() const { return form.findChild<TBusyOverlay *>(); }

    TQtHostServices services;
    THostServices::Scope scope{services};
    QWidget form;
    QPushButton *button = nullptr;
    QLineEdit *edit = nullptr;
};

TEST_F(QtBusyTest, OverlayCoversTheFormAndEatsItsInput)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    {
        TShowAvi aguarda(&form, TShowAvi::AguardaServidor);
        ASSERT_NE(overlay(), nullptr);
        EXPECT_TRUE(overlay()->isVisible());
        EXPECT_EQ(overlay()->geometry(), form.rect());
        EXPECT_EQ(overlay()->text(), TBusyOverlay::defaultText(6));

        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("abc"));
        // Neither the click nor the typed keys reached the widgets under the overlay.
        EXPECT_EQ(clicks.count(), 0);
        EXPECT_EQ(edit->text(), QString());

        form.resize(500, 350);
        // The overlay follows the form's size after a resize.
        EXPECT_EQ(overlay()->geometry(), form.rect());
    }
    // The overlay is removed with the last guard, and the same input now gets through.
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(services.busyDepth(), 0);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

TEST_F(QtBusyTest, NestedShowChangesTheTextAndAnErrorStillHidesBoth)
{
    const auto salvaComErro = [this] {
        TShowAvi processa(&form, TShowAvi::Processando);
        EXPECT_EQ(overlay()->text(), TBusyOverlay::defaultText(1));
        {
            TShowAvi grava(&form, TShowAvi::Processando,
                           QStringLiteral("Atualizando os dados no servidor..."));
            // The inner guard reuses the single overlay and replaces its text; when it ends, the
            // outer guard's default text comes back.
            EXPECT_EQ(form.findChildren<TBusyOverlay *>().size(), 1);
            EXPECT_EQ(overlay()->text(), QStringLiteral("Atualizando os dados no servidor..."));
        }
        EXPECT_EQ(overlay()->text(), TBusyOverlay::defaultText(1));
        {
            TShowAvi aguarda(&form, TShowAvi::AguardaServidor);
            // The throw unwinds both guards, inner then outer, and both must hide.
            throw std::runtime_error("servidor fora do ar");
        }
    };
    EXPECT_THROW(salvaComErro(), std::runtime_error);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(services.busyDepth(), 0);
}

TEST_F(QtBusyTest, FormDestroyedWhileBusyLeavesNothingBehind)
{
    auto *outro = new QWidget;
    // The form is deleted while still busy; the hides after that must not touch it.
    services.ActiveShowAvi(outro, 6, QString());
    delete outro;
    services.DeactiveShowAvi();
    // Unlike the scripted services, the Qt ones treat an extra hide as harmless.
    services.DeactiveShowAvi(); // one hide too many is harmless
    EXPECT_EQ(services.busyDepth(), 0);
}

} // namespace
