#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TClienteServidor;
class TTabelaRevisoes;

// The audit list of the administration: who stored which menu configuration, when, from where
// and what changed; filtered by operator, group, system, author and period, and exported to CSV.
class TfrmAuditoria final : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAuditoria(TClienteServidor &cliente, QWidget *parent = nullptr);

    // Asks the server with the filters as they stand; a failure is shown in the screen itself.
    void Pesquisa();
    // Writes the list as shown to the file; false (and the reason shown) when it cannot.
    bool Exporta(const QString &arquivo);
    // Seam for tests: the choice of the CSV file (empty: cancelled).
    void SetEscolheArquivo(std::function<QString()> escolhe) { m_escolheArquivo = std::move(escolhe); }

    QLineEdit *edtOperador = nullptr;
    QLineEdit *edtGrupo = nullptr;
    QLineEdit *edtSistema = nullptr;
    QLineEdit *edtAutor = nullptr;
    QCheckBox *ckbPeriodo = nullptr;
    QDateEdit *edtDesde = nullptr;
    QDateEdit *edtAte = nullptr;
    TTabelaRevisoes *tvwAuditoria = nullptr;

private:
    void ExportaEscolhido();
    void Aviso(const QString &texto);

    TClienteServidor &m_cliente;
    QLabel *m_aviso = nullptr;
    QPushButton *m_exportar = nullptr;
    std::function<QString()> m_escolheArquivo;
};
