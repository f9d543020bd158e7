/*
 * Administration window with a filter box over four tabs: operators, groups, audit and drift. The
 * audit and drift tabs share the same client, and the drift tab also gets the open callback.
 * Recarrega fills both lists from the server, and Filtra hides rows that do not match.
 * AtualizaBotao enables "Configurar" only for a visible current row on one of the two list tabs.
 * Configuring a row, by button or by activating it, calls TAbre with "O" or "G", its code and its
 * name.
 */
#include "TfrmAdministracao.h"

#include "ENetError.h"
#include "HostServices.h"
#include "TCancelaEspera.h"
#include "TfrmAuditoria.h"
#include "TfrmDivergencias.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column indices shared by the list builder, the filter and Seleciona's lookup.
constexpr int ColunaCodigo = 0;
constexpr int ColunaNome = 1;
} // namespace

TfrmAdministracao::TfrmAdministracao(TClienteServidor &cliente, TAbre abre, QWidget *parent)
    : QWidget(parent), m_cliente(cliente), m_abre(std::move(abre))
{
    setObjectName(QStringLiteral("frmAdministracao"));
    setWindowTitle(TradTexto(QStringLiteral("Configuração de Menu por Operador e Grupo")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    auto *titulo = new QLabel(
        TradTexto(QStringLiteral("Escolha o operador ou o grupo de operadores cujo menu será configurado.")),
        this);
    titulo->setWordWrap(true);
    layout->addWidget(titulo);

    m_filtro = new QLineEdit(this);
    m_filtro->setObjectName(QStringLiteral("edtFiltro"));
    m_filtro->setPlaceholderText(TradTexto(QStringLiteral("Filtrar por código ou nome")));
    m_filtro->setClearButtonEnabled(true);
    layout->addWidget(m_filtro);

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("tabOperGrup"));
    m_operadores = CriaLista(QStringLiteral("lstOperadores"));
    m_grupos = CriaLista(QStringLiteral("lstGrupos"));
    m_abas->addTab(m_operadores, TradTexto(QStringLiteral("&Operadores")));
    m_abas->addTab(m_grupos, TradTexto(QStringLiteral("&Grupos de Operadores")));
    // The operators tab must stay at index 0, because ListaAtual and Seleciona map index 0 to
    // operators and every other index to groups.
    m_auditoria = new TfrmAuditoria(cliente, this);
    m_abas->addTab(m_auditoria, TradTexto(QStringLiteral("&Auditoria")));
    m_divergencias = new TfrmDivergencias(cliente, m_abre, this);
    m_abas->addTab(m_divergencias, TradTexto(QStringLiteral("&Divergências")));
    layout->addWidget(m_abas, 1);

    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lblAviso"));
    m_aviso->setWordWrap(true);
    m_aviso->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    m_aviso->setVisible(false);
    layout->addWidget(m_aviso);

    auto *botoes = new QHBoxLayout;
    auto *recarregar = new QPushButton(TradTexto(QStringLiteral("&Atualizar")), this);
    recarregar->setObjectName(QStringLiteral("btnAtualizar"));
    m_configurar = new QPushButton(TradTexto(QStringLiteral("&Configurar Menu...")), this);
    m_configurar->setObjectName(QStringLiteral("btnConfigurar"));
    m_configurar->setDefault(true);
    botoes->addWidget(recarregar);
    botoes->addStretch(1);
    botoes->addWidget(m_configurar);
    layout->addLayout(botoes);

    connect(recarregar, &QPushButton::clicked, this, &TfrmAdministracao::Recarrega);
    connect(m_configurar, &QPushButton::clicked, this, &TfrmAdministracao::ConfiguraSelecionado);
    connect(m_abas, &QTabWidget::currentChanged, this, &TfrmAdministracao::AtualizaBotao);
    // The systems are asked for when the drift report is first shown.
    connect(m_abas, &QTabWidget::currentChanged, this, [this] {
        // A load that leaves the combo empty is tried again on the next switch to this tab.
        if (m_abas->currentWidget() == m_divergencias && m_divergencias->cbbSistema->count() == 0)
            m_divergencias->CarregaSistemas();
    });
    connect(m_filtro, &QLineEdit::textChanged, this, &TfrmAdministracao::Filtra);
    // The lists are filled here, so building the window already calls the server.
    Recarrega();
}

QTreeWidget *TfrmAdministracao::CriaLista(const QString &name)
{
    auto *lista = new QTreeWidget(this);
    lista->setObjectName(name);
    lista->setColumnCount(2);
    lista->setHeaderLabels({TradTexto(QStringLiteral("Código")), TradTexto(QStringLiteral("Nome"))});
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setAlternatingRowColors(true);
    lista->header()->setSectionResizeMode(ColunaCodigo, QHeaderView::ResizeToContents);
    lista->header()->setStretchLastSection(true);
    connect(lista, &QTreeWidget::itemSelectionChanged, this, &TfrmAdministracao::AtualizaBotao);
    connect(lista, &QTreeWidget::itemActivated, this, &TfrmAdministracao::ConfiguraSelecionado);
    return lista;
}

void TfrmAdministracao::Recarrega()
{
    // Both lists are cleared first, so a failed reload shows the warning instead of stale rows. If
    // Grupos throws after Operadores succeeded, the operators stay filled.
    m_operadores->clear();
    m_grupos->clear();
    m_aviso->setVisible(false);
    try {
        for (const TCodigoNome &operador : m_cliente.Operadores())
            m_operadores->addTopLevelItem(new QTreeWidgetItem({operador.codigo, operador.nome}));
        for (const TCodigoNome &grupo : m_cliente.Grupos())
            m_grupos->addTopLevelItem(new QTreeWidgetItem({grupo.codigo, grupo.nome}));
    } catch (const ENetError &erro) {
        m_aviso->setText(
            MensagemFalhaServidor(erro, TradTexto(QStringLiteral("ao buscar os operadores e os grupos"))));
        m_aviso->setVisible(true);
    }
    // The first row of each list becomes current. The current filter is then reapplied to the new
    // rows.
    for (QTreeWidget *lista : {m_operadores, m_grupos}) {
        if (lista->topLevelItemCount() > 0)
            lista->setCurrentItem(lista->topLevelItem(0));
    }
    Filtra(m_filtro->text());
    AtualizaBotao();
}

QTreeWidget *TfrmAdministracao::ListaAtual() const
{
    // Every index other than 0, audit and drift included, gives the groups list. That is why
    // AtualizaBotao also checks the current widget.
    return m_abas->currentIndex() == 0 ? m_operadores : m_grupos;
}

void TfrmAdministracao::AtualizaBotao()
{
    const QTreeWidgetItem *item = ListaAtual()->currentItem();
    const bool lista = m_abas->currentWidget() == m_operadores || m_abas->currentWidget() == m_grupos;
    m_configurar->setEnabled(lista && item && !item->isHidden());
}

void TfrmAdministracao::Filtra(const QString &texto)
{
    for (QTreeWidget *lista : {m_operadores, m_grupos}) {
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lista->topLevelItem(i);
            const bool mostra = texto.isEmpty() ||
                                item->text(ColunaCodigo).contains(texto, Qt::CaseInsensitive) ||
                                item->text(ColunaNome).contains(texto, Qt::CaseInsensitive);
            item->setHidden(!mostra);
        }
    }
    AtualizaBotao();
}

bool TfrmAdministracao::Seleciona(const QString &tipo, const QString &codigo)
{
    // Any type other than "O" selects the groups tab. The tab changes even when no row's code
    // matches exactly, in which case false is returned.
    m_abas->setCurrentIndex(tipo == QLatin1String("O") ? 0 : 1);
    const QList<QTreeWidgetItem *> itens = ListaAtual()->findItems(codigo, Qt::MatchExactly, ColunaCodigo);
    if (itens.isEmpty())
        return false;
    ListaAtual()->setCurrentItem(itens.first());
    return true;
}

void TfrmAdministracao::ConfiguraSelecionado()
{
    const QTreeWidgetItem *item = ListaAtual()->currentItem();
    // A current row hidden by the filter is not configured, which matches the disabled button.
    if (!item || item->isHidden())
        return;
    const QString tipo = ListaAtual() == m_operadores ? QStringLiteral("O") : QStringLiteral("G");
    m_abre(tipo, item->text(ColunaCodigo), item->text(ColunaNome));
}
