#pragma once

#include "TPesquisaMenu.h"

#include <QPersistentModelIndex>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QCheckBox;
class QTreeView;
class TMenuNode;
class TMenuTreeModel;

// The search field over one of the editor's trees: each keystroke marks the matching items
// (highlighted, their ancestors opened, the others dimmed or hidden), Enter and the arrow keys
// go from match to match, Esc clears the search and gives the focus back to the tree. The
// search follows the tree: after any change it is run again.
class TBarraPesquisa final : public QWidget
{
    Q_OBJECT

public:
    // Beyond this many matches only the current one's ancestors are opened: opening thousands
    // of submenus helps no one and costs the view its speed.
    static constexpr int MaximoAberturas = 1000;

    TBarraPesquisa(const QString &name, QTreeView &view, TMenuTreeModel &model, QWidget *parent);

    QLineEdit *Campo() const { return edtPesquisa; }
    // Puts the focus in the field with its text selected (Ctrl+F).
    void Ativa();
    void Limpa();
    int Quantidade() const { return int(m_pesquisa.Resultado().size()); }
    // The match the arrows stand on; -1 when there is none.
    int Atual() const { return m_atual; }
    bool OcultaDemais() const;
    void SetOcultaDemais(bool oculta);

    // Goes to the next (or previous) match, round the ends, and selects it in the tree.
    void Proximo(bool paraTras = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TextoAlterado();
    void Executa(bool selecionaPrimeiro);
    void AgendaNovamente();
    void Aplica();
    void AbreAncestrais();
    void OcultaLinhas();
    void MostraLinhas();
    void Seleciona(TMenuNode *node);
    void AtualizaContagem();

    QTreeView &m_view;
    TMenuTreeModel &m_model;
    TPesquisaMenu m_pesquisa;
    QLineEdit *edtPesquisa = nullptr;
    QLabel *lblContagem = nullptr;
    QCheckBox *ckbOcultar = nullptr;
    std::vector<QPersistentModelIndex> m_ocultas;
    quint64 m_geracao = 0;
    int m_atual = -1;
    bool m_agendada = false;
};
