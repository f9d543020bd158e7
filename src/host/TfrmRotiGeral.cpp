/*
 * Builds the dialog's three panels in a vertical layout with no margins or spacing, and wires the
 * two buttons to the virtual click slots so that a derived dialog's overrides run on each click;
 * the base slots only accept or reject.
 */
#include "TfrmRotiGeral.h"

#include "HostServices.h"
#include "TMessages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRotiGeral::TfrmRotiGeral(const QString &codTela, QWidget *parent)
    : QDialog(parent), panMenu(new QFrame(this)), lblCodTela(new QLabel(codTela, panMenu)),
      panCentral(new QWidget(this)), panBotoes(new QFrame(this)),
      sbtConfirma(new QPushButton(TradTexto(QStringLiteral("Confirmar")), panBotoes)),
      sbtCancela(new QPushButton(TradTexto(QStringLiteral("Cancelar")), panBotoes)),
      msgPadrao(new TMessages(this))
{
    panMenu->setObjectName(QStringLiteral("panMenu"));
    lblCodTela->setObjectName(QStringLiteral("lblCodTela"));
    panCentral->setObjectName(QStringLiteral("panCentral"));
    panBotoes->setObjectName(QStringLiteral("panBotoes"));
    sbtConfirma->setObjectName(QStringLiteral("sbtConfirma"));
    sbtCancela->setObjectName(QStringLiteral("sbtCancela"));
    msgPadrao->setObjectName(QStringLiteral("msgPadrao"));

    panMenu->setFrameShape(QFrame::StyledPanel);
    auto *menuLayout = new QHBoxLayout(panMenu);
    menuLayout->setContentsMargins(6, 2, 6, 2);
    // The stretch pushes the screen code to the right edge.
    menuLayout->addStretch();
    menuLayout->addWidget(lblCodTela);

    panBotoes->setFrameShape(QFrame::StyledPanel);
    auto *botoesLayout = new QHBoxLayout(panBotoes);
    botoesLayout->setContentsMargins(6, 4, 6, 4);
    // The stretch keeps both buttons at the right.
    botoesLayout->addStretch();
    botoesLayout->addWidget(sbtConfirma);
    botoesLayout->addWidget(sbtCancela);
    // Confirm is the default button, so Enter triggers it.
    sbtConfirma->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panMenu);
    // Only the central panel takes extra height; the top and bottom panels keep their size.
    layout->addWidget(panCentral, 1);
    layout->addWidget(panBotoes);

    // The lambdas call the virtual slots, so a derived class's override is the one that runs.
    connect(sbtConfirma, &QPushButton::clicked, this, [this] { sbtConfirmaClick(); });
    connect(sbtCancela, &QPushButton::clicked, this, [this] { sbtCancelClick(); });
}

TfrmRotiGeral::~TfrmRotiGeral() = default;

void TfrmRotiGeral::sbtConfirmaClick()
{
    accept();
}

void TfrmRotiGeral::sbtCancelClick()
{
    reject();
}
