/*
 * Builds the revision-history dialog: a table handed the revisions data set, and a button box
 * whose load button accepts the dialog, as a double-click on a table cell also does. Escolhida
 * asks the table for its chosen revision only when exec ended with Accepted, so a cancelled or
 * closed dialog yields 0.
 */
#include "TfrmHistoricoMenu.h"

#include "HostServices.h"
#include "TTabelaRevisoes.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHistoricoMenu::TfrmHistoricoMenu(TClientDataSet &revisoes, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistoricoMenu"));
    setWindowTitle(TradTexto(QStringLiteral("Histórico da Configuração de Menu")));
    auto *layout = new QVBoxLayout(this);
    tvwRevisoes = new TTabelaRevisoes(false, this);
    tvwRevisoes->Preenche(revisoes);
    layout->addWidget(tvwRevisoes);

    auto *botoes = new QDialogButtonBox(this);
    QPushButton *carregar =
        botoes->addButton(TradTexto(QStringLiteral("Carregar a Revisão")), QDialogButtonBox::AcceptRole);
    carregar->setObjectName(QStringLiteral("btnCarregar"));
    botoes->addButton(TradTexto(QStringLiteral("Cancelar")), QDialogButtonBox::RejectRole);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click on any cell accepts the dialog directly, with the same outcome as pressing
    // the load button.
    connect(tvwRevisoes, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    resize(760, 420);
}

qint64 TfrmHistoricoMenu::Escolhida() const
{
    // result() is only meaningful after exec has returned; before that it is not Accepted, so this
    // reads 0.
    return result() == QDialog::Accepted ? tvwRevisoes->RevisaoEscolhida() : 0;
}
