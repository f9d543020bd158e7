#pragma once

#include "TComparacaoMenu.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QToolButton;
class QTreeView;
class TModeloComparacao;

// The menu the configuration being edited is compared with.
struct TOrigemComparacao
{
    enum class Tipo
    {
        Padrao,   // the system's default menu
        Operador, // an operator's stored configuration
        Grupo,    // a group's stored configuration
        Revisao,  // an earlier revision of the configuration being edited
    };
    Tipo tipo = Tipo::Padrao;
    QString codigo; // operator or group
    qint64 revisao = 0;
};

// "Comparar com…": the configuration being edited beside another menu in one merged tree, each
// difference with its mark and colour, and the differences taken over into the configuration as
// one step that can be undone. It follows the edits made meanwhile (Atualiza).
class TfrmComparaMenu final : public QDialog
{
    Q_OBJECT

public:
    // What the dialog needs of the editor.
    struct TServicos
    {
        // The configured tree as it stands.
        std::function<TMenuPlano()> aqui;
        // The other menu; none when it could not be read (the user was told why).
        std::function<std::optional<TMenuPlano>(const TOrigemComparacao &)> busca;
        // The configuration's revisions, newest first: number and how to name it.
        std::function<std::vector<std::pair<qint64, QString>>()> revisoes;
        // The configured tree replaced by this menu as one step with this name.
        std::function<void(const TMenuPlano &, const QString &nome)> adota;
    };

    TfrmComparaMenu(TServicos servicos, QWidget *parent);
    ~TfrmComparaMenu() override;

    // Reads the other menu and compares; false when it could not be read.
    bool ComparaCom(const TOrigemComparacao &origem);
    // Compares again with the configured tree as it stands now.
    void Atualiza();

    const TComparacaoMenu *Comparacao() const;
    TModeloComparacao &Modelo() { return *m_modelo; }
    QString NomeOutra() const { return m_nomeOutra; }
    // Takes over these differences of the merged tree (their aspects given) as one step.
    void AdotaNos(const std::vector<int> &nos, unsigned aspectos, const QString &nome);

public Q_SLOTS:
    void btnCompararClick();
    void btnAdotarClick();
    void AdotaTipo(TDiferenca tipo);
    void ckbSomenteDiferencasClick();

public:
    QComboBox *cbbOrigem = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QComboBox *cbbRevisao = nullptr;
    QPushButton *btnComparar = nullptr;
    QLabel *lblResumo = nullptr;
    QCheckBox *ckbSomenteDiferencas = nullptr;
    QTreeView *tvwComparacao = nullptr;
    QPushButton *btnAdotar = nullptr;
    QToolButton *btnAdotarTipo = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    QWidget *CriaOrigem();
    QWidget *CriaLegenda();
    void OrigemMudou();
    void Mostra(std::unique_ptr<TComparacaoMenu> comparacao);
    QString NomeDe(const TOrigemComparacao &origem) const;

    TServicos m_servicos;
    TModeloComparacao *m_modelo = nullptr;
    QSortFilterProxyModel *m_filtro = nullptr;
    std::optional<TMenuPlano> m_outra;
    QString m_nomeOutra;
};
