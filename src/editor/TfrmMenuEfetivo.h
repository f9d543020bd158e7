#pragma once

#include "TMenuEfetivo.h"

#include <QDialog>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// "Menu Efetivo": the menu that the operator being edited really gets in the host for the chosen
// system, read-only, each item with its reason (a column, the row's tooltip and its colour, with a
// legend); the items of his configuration that the menu hides are listed greyed.
class TfrmMenuEfetivo final : public QDialog
{
    Q_OBJECT

public:
    // operador and sistema as the title names them; alterado: the editor holds changes not stored,
    // which the server's menu does not have yet.
    TfrmMenuEfetivo(const QString &operador, const QString &sistema, const std::vector<TItemEfetivo> &itens,
                    bool alterado, QWidget *parent);

    QTreeWidget *tvwMenuEfetivo = nullptr;
    QLabel *lblAviso = nullptr;

private:
    void Preenche(const std::vector<TItemEfetivo> &itens, QTreeWidgetItem *pai);
    QWidget *CriaLegenda();
};
