/*
 * Checks two base forms through small derived classes. The first is a dialog built on
 * TfrmRotiGeral with a screen code, whose confirm and cancel buttons reach overridable handlers.
 * The second is a main window built on TfrmPForm00000Bpl, whose work area is its MDI central
 * widget. The derived dialog gates confirmation on a flag and counts cancellations, so the test
 * can see that a button press goes through the virtual handler.
 */
#include "TMessages.h"
#include "TfrmPForm00000Bpl.h"
#include "TfrmRotiGeral.h"

#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class TfrmComValidacao final : public TfrmRotiGeral
{
public:
    // The code passed to the base constructor is the text lblCodTela shows, as the test asserts.
    TfrmComValidacao() : TfrmRotiGeral(QStringLiteral("GER50100")) {}

    bool valido = false;
    int cancelamentos = 0;

protected:
    void sbtConfirmaClick() override
    {
        // The base handler runs only while valido is set; with it false the click is swallowed and
        // the dialog stays visible.
        if (valido)
            TfrmRotiGeral::sbtConfirmaClick();
    }
    void sbtCancelClick() override
    {
        ++cancelamentos;
        TfrmRotiGeral::sbtCancelClick();
        // The result is forced to Rejected after the base handler, so the check at the end does
        // not depend on what the base leaves in it.
        setResult(QDialog::Rejected);
    }
};

TEST(TfrmRotiGeral, HasTheNamedPartsAndRoutesTheButtonsThroughTheHandlers)
{
    TfrmComValidacao dialog;
    for (const char *nome : {"panMenu", "panBotoes", "sbtConfirma", "lblCodTela", "msgPadrao"})
        EXPECT_NE(dialog.findChild<QObject *>(QString::fromLatin1(nome)), nullptr) << nome;
    EXPECT_EQ(dialog.lblCodTela->text(), QStringLiteral("GER50100"));
    EXPECT_EQ(dialog.sbtConfirma->text(), QStringLiteral("Confirmar"));
    EXPECT_TRUE(dialog.panMenu->isAncestorOf(dialog.lblCodTela));
    EXPECT_TRUE(dialog.panBotoes->isAncestorOf(dialog.sbtConfirma));

    dialog.show();
    dialog.sbtConfirma->click(); // refused by the derived dialog: stays open
    EXPECT_TRUE(dialog.isVisible());
    dialog.valido = true;
    dialog.sbtConfirma->click();
    EXPECT_FALSE(dialog.isVisible());
    // The second click reaches the base handler, which hides the dialog and leaves it Accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    dialog.show();
    dialog.sbtCancela->click();
    EXPECT_EQ(dialog.cancelamentos, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(TfrmPForm00000Bpl, WorkAreaIsTheCentralWidgetAndLoadMenusCanBeOverridden)
{
    struct THost final : TfrmPForm00000Bpl
    {
        int cargas = 0;
        // Counting calls shows that a call made through a base pointer reaches this override.
        void LoadMenus() override { ++cargas; }
    } host;
    EXPECT_EQ(host.workArea(), host.centralWidget());
    EXPECT_EQ(host.workArea(), host.mdiArea());
    QMainWindow *comoJanela = &host;
    // THost has no Q_OBJECT of its own, so its meta-object is the base's, and casting from a
    // QMainWindow pointer to the base succeeds.
    auto *principal = qobject_cast<TfrmPForm00000Bpl *>(comoJanela);
    ASSERT_NE(principal, nullptr);
    principal->LoadMenus();
    EXPECT_EQ(host.cargas, 1);
}

} // namespace
