#pragma once

#include <QDialog>

class TClientDataSet;
class TTabelaRevisoes;

// "Histórico": the revisions of the configuration being edited, of which the administrator
// chooses one to load.
class TfrmHistoricoMenu final : public QDialog
{
    Q_OBJECT

public:
    TfrmHistoricoMenu(TClientDataSet &revisoes, QWidget *parent);

    // The revision chosen, once the dialog was accepted; 0 otherwise.
    qint64 Escolhida() const;

    TTabelaRevisoes *tvwRevisoes = nullptr;
};
