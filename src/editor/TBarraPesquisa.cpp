/*
 * Puts a search field over a menu tree view. Each edit of the text runs m_pesquisa over the
 * model's tree, marks the matches in the model and opens their ancestors, and can also hide rows
 * that hold no match. m_atual is the position of the current match in the result; Enter and the
 * arrow keys step it, and the label shows it as "n de m". Model changes are gathered into one
 * deferred re-run. m_geracao, the tree's text generation at the last search, tells whether the
 * texts have changed since.
 */
#include "TBarraPesquisa.h"

#include "HostServices.h"
#include "TMenuNode.h"
#include "TMenuTree.h"
#include "TMenuTreeModel.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

TBarraPesquisa::TBarraPesquisa(const QString &name, QTreeView &view, TMenuTreeModel &model, QWidget *parent)
    : QWidget(parent), m_view(view), m_model(model), m_pesquisa(model.Arvore())
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setPlaceholderText(QStringLiteral("Pesquisar (Ctrl+F)"));
    edtPesquisa->setToolTip(QStringLiteral(
        "Procura no título, no código da tela e no atalho, sem distinguir acentos nem maiúsculas"));
    edtPesquisa->setClearButtonEnabled(true);
    // The filter takes Enter, the arrows and Escape before the line edit handles them.
    edtPesquisa->installEventFilter(this);
    layout->addWidget(edtPesquisa, 1);

    lblContagem = new QLabel(this);
    lblContagem->setObjectName(QStringLiteral("lblContagem"));
    layout->addWidget(lblContagem);

    ckbOcultar = new QCheckBox(QStringLiteral("Ocultar os demais"), this);
    ckbOcultar->setObjectName(QStringLiteral("ckbOcultar"));
    ckbOcultar->setToolTip(
        QStringLiteral("Oculta os itens que não atendem à pesquisa, em vez de esmaecê-los"));
    layout->addWidget(ckbOcultar);

    connect(edtPesquisa, &QLineEdit::textChanged, this, &TBarraPesquisa::TextoAlterado);
    connect(ckbOcultar, &QCheckBox::toggled, this, [this] { Aplica(); });
    // Any change of the tree (an edit, an undo, a load) may add or take matches.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &TBarraPesquisa::AgendaNovamente);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &TBarraPesquisa::AgendaNovamente);
    connect(&m_model, &QAbstractItemModel::rowsMoved, this, &TBarraPesquisa::AgendaNovamente);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &TBarraPesquisa::AgendaNovamente);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &TBarraPesquisa::AgendaNovamente);
    // The field is usable exactly when its tree is.
    m_view.installEventFilter(this);
    setEnabled(m_view.isEnabled());
    AtualizaContagem();
}

bool TBarraPesquisa::OcultaDemais() const
{
    return ckbOcultar->isChecked();
}

void TBarraPesquisa::SetOcultaDemais(bool oculta)
{
    ckbOcultar->setChecked(oculta);
}

void TBarraPesquisa::Ativa()
{
    edtPesquisa->setFocus(Qt::ShortcutFocusReason);
    edtPesquisa->selectAll();
}

void TBarraPesquisa::Limpa()
{
    edtPesquisa->clear();
}

bool TBarraPesquisa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_view) {
        if (event->type() == QEvent::EnabledChange)
            setEnabled(m_view.isEnabled());
        return false;
    }
    // Only key presses in the field are taken over; every other event goes on to its target.
    if (watched != edtPesquisa || event->type() != QEvent::KeyPress)
        return false;
    const auto *tecla = static_cast<QKeyEvent *>(event);
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Proximo(tecla->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    case Qt::Key_Down:
        Proximo(false);
        return true;
    case Qt::Key_Up:
        Proximo(true);
        return true;
    case Qt::Key_Escape:
        Limpa();
        // Escape clears the search and hands the keyboard back to the tree.
        m_view.setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

void TBarraPesquisa::TextoAlterado()
{
    Executa(true);
}

void TBarraPesquisa::AgendaNovamente()
{
    // Several signals from one edit set the flag only once, so a single zero-delay run follows
    // them. With no active search there is nothing to keep up to date.
    if (m_agendada || !m_pesquisa.Ativa())
        return;
    m_agendada = true;
    QTimer::singleShot(0, this, [this] {
        m_agendada = false;
        // Repaints and changes of images or states leave the texts alone: nothing to redo.
        if (m_pesquisa.Ativa() && m_geracao != m_model.Arvore().TextGeneration())
            Executa(false);
    });
}

void TBarraPesquisa::Executa(bool selecionaPrimeiro)
{
    // Remembers the current match before the result is replaced, so it can stay current if it
    // still matches.
    const TMenuNode *antes = m_atual >= 0 ? m_pesquisa.Resultado()[std::size_t(m_atual)] : nullptr;
    // The node pointer is only compared while the tree still holds it.
    if (m_geracao != m_model.Arvore().TextGeneration())
        antes = nullptr;
    const auto &achados = m_pesquisa.Pesquisa(edtPesquisa->text());
    m_geracao = m_model.Arvore().TextGeneration();
    m_atual = -1;
    if (!achados.empty()) {
        const TMenuNode *selecionado = m_model.Arvore().Selected();
        // The selected node wins when it is itself a match; otherwise the previous current match
        // is looked up. For example, matches A, B and C with B selected give m_atual 1 and the
        // label "2 de 3".
        const TMenuNode *fica = selecionado && m_model.Achado(selecionado) ? selecionado : antes;
        const auto onde = std::find(achados.cbegin(), achados.cend(), fica);
        m_atual = onde != achados.cend() ? int(onde - achados.cbegin()) : -1;
        // Typing lands on a match as soon as there is one; a later re-run keeps the selection.
        if (m_atual < 0 && selecionaPrimeiro)
            m_atual = 0;
    }
    Aplica();
    if (selecionaPrimeiro && m_atual >= 0)
        Seleciona(achados[std::size_t(m_atual)]);
}

void TBarraPesquisa::Aplica()
{
    MostraLinhas();
    // Rows hidden by the previous run are shown first, so unticking the box or clearing the text
    // leaves no row hidden.
    if (!m_pesquisa.Ativa()) {
        m_model.LimpaPesquisa();
        AtualizaContagem();
        return;
    }
    m_model.SetPesquisa(m_pesquisa.Resultado(), !OcultaDemais());
    AbreAncestrais();
    if (OcultaDemais())
        OcultaLinhas();
    AtualizaContagem();
}

void TBarraPesquisa::AbreAncestrais()
{
    const auto &achados = m_pesquisa.Resultado();
    // Past MaximoAberturas matches, only the current one, if any, has its ancestors opened, which
    // limits the expanding done per keystroke.
    if (int(achados.size()) > MaximoAberturas) {
        if (m_atual >= 0)
            achados[std::size_t(m_atual)]->MakeVisible();
        return;
    }
    for (TMenuNode *node : achados)
        node->MakeVisible();
}

void TBarraPesquisa::OcultaLinhas()
{
    // Under the top and under every item that holds a match, the children that hold none.
    TMenuTree &tree = m_model.Arvore();
    const TMenuNode *selecionado = tree.Selected();
    const auto ocultaFilhos = [&](const TMenuNode *pai, const QModelIndex &indicePai) {
        const int quantos = pai ? pai->Count() : tree.TopLevelCount();
        for (int linha = 0; linha < quantos; ++linha) {
            const TMenuNode *filho = pai ? pai->Item(linha) : tree.TopLevel(linha);
            // The selected item stays in sight, even when an edit made it stop matching.
            if (m_model.ContemAchado(filho) || filho == selecionado)
                continue;
            m_view.setRowHidden(linha, indicePai, true);
            // Persistent indexes follow row moves, so MostraLinhas can unhide the same rows later.
            // Indexes whose rows were removed turn invalid and are skipped there.
            m_ocultas.emplace_back(m_model.index(linha, 0, indicePai));
        }
    };
    ocultaFilhos(nullptr, QModelIndex());
    // Parents that only lead to matches lose their non-matching children, while every child of a
    // match stays visible.
    for (const TMenuNode *node : tree.Nodes())
        if (m_model.ContemAchado(node) && !m_model.Achado(node))
            ocultaFilhos(node, m_model.Indice(node));
}

void TBarraPesquisa::MostraLinhas()
{
    for (const QPersistentModelIndex &indice : m_ocultas)
        if (indice.isValid())
            m_view.setRowHidden(indice.row(), indice.parent(), false);
    m_ocultas.clear();
}

void TBarraPesquisa::Proximo(bool paraTras)
{
    const int quantos = Quantidade();
    if (quantos == 0)
        return;
    // When the texts changed after the last search, the result is rebuilt first without moving the
    // selection, and it may then be empty.
    if (m_geracao != m_model.Arvore().TextGeneration())
        Executa(false);
    if (Quantidade() == 0)
        return;
    // Adding the count minus one, instead of subtracting one, keeps the sum non-negative for the
    // modulo. With 5 matches, stepping back from 0 gives (0+4)%5 = 4, and stepping forward from 4
    // gives (4+1)%5 = 0. With no current match, the last or the first match is taken.
    m_atual = m_atual < 0 ? (paraTras ? Quantidade() - 1 : 0)
                          : (m_atual + (paraTras ? Quantidade() - 1 : 1)) % Quantidade();
    Seleciona(m_pesquisa.Resultado()[std::size_t(m_atual)]);
    AtualizaContagem();
}

void TBarraPesquisa::Seleciona(TMenuNode *node)
{
    // Opening the ancestors first gives the view a row to scroll to.
    node->MakeVisible();
    node->Owner()->Select(node);
    m_view.scrollTo(m_model.Indice(node), QAbstractItemView::PositionAtCenter);
}

void TBarraPesquisa::AtualizaContagem()
{
    // The label is empty without a search, shows "nenhum item" with no match, shows a bare count
    // with no current match, and shows position and count otherwise.
    if (!m_pesquisa.Ativa()) {
        lblContagem->clear();
        return;
    }
    if (Quantidade() == 0) {
        lblContagem->setText(TradTexto(QStringLiteral("nenhum item")));
        return;
    }
    if (m_atual < 0) {
        lblContagem->setText(TradTexto(QStringLiteral("%1 itens")).arg(Quantidade()));
        return;
    }
    lblContagem->setText(TradTexto(QStringLiteral("%1 de %2")).arg(m_atual + 1).arg(Quantidade()));
}
