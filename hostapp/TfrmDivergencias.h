#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TClienteServidor;

// The drift report of the administration: for a chosen system, the configurations of operators
// and groups that lack screens of its current default menu and those that hold screens the
// default menu no longer has, each with its screens; any of them opens in the editor.
class TfrmDivergencias final : public QWidget
{
    Q_OBJECT

public:
    // kind "O" or "G", code, name: opens the editor for that configuration's owner
    using TAbre = std::function<void(const QString &, const QString &, const QString &)>;

    TfrmDivergencias(TClienteServidor &cliente, TAbre abre, QWidget *parent = nullptr);

    // The systems again from the server; a failure is shown in the screen itself.
    void CarregaSistemas();
    // Asks the server for the chosen system's drift.
    void Verifica();
    // Opens the editor for the configuration of the selected row (or of the screen selected).
    void AbreSelecionada();

    QComboBox *cbbSistema = nullptr;
    QPushButton *btnVerificar = nullptr;
    QTreeWidget *tvwDivergencias = nullptr;
    QPushButton *btnAbrir = nullptr;
    QLabel *lblResumo = nullptr;

private:
    void AtualizaBotao();

    TClienteServidor &m_cliente;
    TAbre m_abre;
};
