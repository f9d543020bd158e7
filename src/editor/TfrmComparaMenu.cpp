/*
 * Compares the menu configuration being edited with another menu, chosen by source: the system
 * default, an operator or group by code, or an earlier revision. The other menu is fetched through
 * m_servicos.busca, compared against m_servicos.aqui() as a TComparacaoMenu and handed to
 * TModeloComparacao, which the tree sees through a proxy that can hide unchanged items. Adopting
 * takes the checked items, else the selected rows, or every item of one kind; the result goes to
 * m_servicos.adota and the comparison is rebuilt against the same stored menu, so adopted
 * differences drop out of the view.
 */
#include "TfrmComparaMenu.h"

#include "HostServices.h"
#include "TModeloComparacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Hides the items that do not differ; their ancestors stay, so that every difference keeps its
// place in the tree.
class TFiltroDiferencas final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetSomenteDiferencas(bool somente)
    {
        m_somente = somente;
        // invalidateFilter makes the proxy ask filterAcceptsRow again for every row.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // Recursive filtering, enabled where the proxy is made, keeps a rejected row shown while
        // any descendant is accepted; that is what keeps the ancestors of differences in place.
        if (!m_somente)
            return true;
        const auto *modelo = static_cast<const TModeloComparacao *>(sourceModel());
        // parent is a source index, so the row is resolved in the source model. Example: with only
        // differences shown, an unchanged submenu holding one moved item stays, as does the moved
        // item, while its unchanged siblings are hidden.
        const int no = modelo->NoDe(modelo->index(row, 0, parent));
        return no >= 0 && modelo->Comparacao()->Nos()[std::size_t(no)].Difere();
    }

private:
    bool m_somente = false;
};

// The order here is shared: the legend's hints and the actions of the adopt-by-kind menu are
// matched to these entries by position, so they must change together.
const TDiferenca Tipos[] = {TDiferenca::SoAqui, TDiferenca::SoLa, TDiferenca::Movido, TDiferenca::Alterado};

// Adopting a whole kind takes only the aspect that kind differs in: Movido gives the place,
// Alterado the properties, and the one-side-only kinds SoAqui and SoLa their presence.
unsigned AspectoDe(TDiferenca tipo)
{
    switch (tipo) {
    case TDiferenca::Movido:
        return Aspecto::Lugar;
    case TDiferenca::Alterado:
        return Aspecto::Propriedades;
    default:
        return Aspecto::Presenca;
    }
}

} // namespace

TfrmComparaMenu::TfrmComparaMenu(TServicos servicos, QWidget *parent)
    : QDialog(parent), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmComparaMenu"));
    setWindowTitle(TradTexto(QStringLiteral("Comparar Configuração de Menu")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CriaOrigem());

    lblResumo = new QLabel(this);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    layout->addWidget(lblResumo);
    layout->addWidget(CriaLegenda());

    // The model is the proxy's source; the view sees only the proxy, so view indexes must go
    // through mapToSource before NoDe.
    m_modelo = new TModeloComparacao(this);
    auto *filtro = new TFiltroDiferencas(this);
    filtro->setRecursiveFilteringEnabled(true);
    filtro->setSourceModel(m_modelo);
    m_filtro = filtro;
    tvwComparacao = new QTreeView(this);
    tvwComparacao->setObjectName(QStringLiteral("tvwComparacao"));
    tvwComparacao->setModel(m_filtro);
    tvwComparacao->setUniformRowHeights(true);
    tvwComparacao->setAlternatingRowColors(true);
    tvwComparacao->header()->setStretchLastSection(true);
    tvwComparacao->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(tvwComparacao, 1);

    auto *botoes = new QHBoxLayout;
    btnAdotar = new QPushButton(TradTexto(QStringLiteral("Adotar as Marcadas")), this);
    btnAdotar->setObjectName(QStringLiteral("btnAdotar"));
    btnAdotar->setToolTip(TradTexto(QStringLiteral(
        "Leva para a configuração as diferenças marcadas, ou as selecionadas quando nenhuma está marcada")));
    btnAdotarTipo = new QToolButton(this);
    btnAdotarTipo->setObjectName(QStringLiteral("btnAdotarTipo"));
    btnAdotarTipo->setText(TradTexto(QStringLiteral("Adotar Todas")));
    btnAdotarTipo->setPopupMode(QToolButton::InstantPopup);
    btnAdotarTipo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *menu = new QMenu(btnAdotarTipo);
    menu->setObjectName(QStringLiteral("ppmAdotarTipo"));
    // One action per kind, in Tipos order; Mostra enables action i by the count of Tipos[i].
    for (TDiferenca tipo : Tipos)
        connect(menu->addAction(TModeloComparacao::Icone(tipo), TModeloComparacao::Texto(tipo)),
                &QAction::triggered, this, [this, tipo] { AdotaTipo(tipo); });
    btnAdotarTipo->setMenu(menu);
    btnFechar = new QPushButton(TradTexto(QStringLiteral("Fechar")), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnAdotar);
    botoes->addWidget(btnAdotarTipo);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnAdotar, &QPushButton::clicked, this, &TfrmComparaMenu::btnAdotarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(860, 560);
    // Called last, since it touches the model, the summary label and the adopt buttons: it shows
    // the prompt and leaves adopting disabled until a comparison exists.
    Mostra(nullptr);
}

TfrmComparaMenu::~TfrmComparaMenu() = default;

QWidget *TfrmComparaMenu::CriaOrigem()
{
    auto *painel = new QWidget(this);
    auto *layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *rotulo = new QLabel(TradTexto(QStringLiteral("Comparar com:")), painel);
    cbbOrigem = new QComboBox(painel);
    cbbOrigem->setObjectName(QStringLiteral("cbbOrigem"));
    // Each item carries its TOrigemComparacao::Tipo as data, read back with currentData and found
    // with findData.
    cbbOrigem->addItem(TradTexto(QStringLiteral("Menu padrão do sistema")),
                       int(TOrigemComparacao::Tipo::Padrao));
    cbbOrigem->addItem(TradTexto(QStringLiteral("Operador")), int(TOrigemComparacao::Tipo::Operador));
    cbbOrigem->addItem(TradTexto(QStringLiteral("Grupo de Operadores")), int(TOrigemComparacao::Tipo::Grupo));
    cbbOrigem->addItem(TradTexto(QStringLiteral("Revisão anterior")), int(TOrigemComparacao::Tipo::Revisao));
    edtCodigo = new QLineEdit(painel);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setMaxLength(12);
    edtCodigo->setPlaceholderText(TradTexto(QStringLiteral("Código")));
    cbbRevisao = new QComboBox(painel);
    cbbRevisao->setObjectName(QStringLiteral("cbbRevisao"));
    cbbRevisao->setMinimumContentsLength(24);
    btnComparar = new QPushButton(TradTexto(QStringLiteral("Comparar")), painel);
    btnComparar->setObjectName(QStringLiteral("btnComparar"));
    btnComparar->setDefault(true);
    ckbSomenteDiferencas = new QCheckBox(TradTexto(QStringLiteral("Somente diferenças")), painel);
    ckbSomenteDiferencas->setObjectName(QStringLiteral("ckbSomenteDiferencas"));
    layout->addWidget(rotulo);
    layout->addWidget(cbbOrigem);
    layout->addWidget(edtCodigo);
    layout->addWidget(cbbRevisao);
    layout->addWidget(btnComparar);
    layout->addStretch(1);
    layout->addWidget(ckbSomenteDiferencas);
    // Connected only after the items are added: the first addItem makes index 0 current and emits
    // currentIndexChanged before edtCodigo and cbbRevisao exist.
    connect(cbbOrigem, &QComboBox::currentIndexChanged, this, &TfrmComparaMenu::OrigemMudou);
    connect(btnComparar, &QPushButton::clicked, this, &TfrmComparaMenu::btnCompararClick);
    connect(edtCodigo, &QLineEdit::returnPressed, this, &TfrmComparaMenu::btnCompararClick);
    connect(ckbSomenteDiferencas, &QCheckBox::clicked, this, &TfrmComparaMenu::ckbSomenteDiferencasClick);
    // Sets the fields for the first source, the system default, which hides both the code field
    // and the revision list.
    OrigemMudou();
    return painel;
}

QWidget *TfrmComparaMenu::CriaLegenda()
{
    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("panLegenda"));
    auto *layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(TradTexto(QStringLiteral("Legenda:")), painel));
    const QString dicas[] = {TradTexto(QStringLiteral("só na configuração em edição")),
                             TradTexto(QStringLiteral("só no menu comparado")),
                             TradTexto(QStringLiteral("em outro menu ou em outra ordem")),
                             TradTexto(QStringLiteral("título, atalho, imagem, tipo, estado ou botão"))};
    // i walks dicas in step with Tipos and numbers the labels' object names from lblLegenda0
    // upward.
    int i = 0;
    for (TDiferenca tipo : Tipos) {
        const QString cor =
            QStringLiteral("color: %1; font-weight: bold;").arg(TModeloComparacao::Cor(tipo).name());
        auto *marca = new QLabel(TModeloComparacao::Marca(tipo), painel);
        marca->setStyleSheet(cor);
        auto *rotulo = new QLabel(TModeloComparacao::Texto(tipo), painel);
        rotulo->setObjectName(QStringLiteral("lblLegenda%1").arg(i));
        rotulo->setStyleSheet(cor);
        rotulo->setToolTip(dicas[i]);
        marca->setToolTip(dicas[i++]);
        layout->addWidget(marca);
        layout->addWidget(rotulo);
        layout->addSpacing(12);
    }
    layout->addStretch(1);
    return painel;
}

void TfrmComparaMenu::OrigemMudou()
{
    const auto tipo = TOrigemComparacao::Tipo(cbbOrigem->currentData().toInt());
    const bool codigo = tipo == TOrigemComparacao::Tipo::Operador || tipo == TOrigemComparacao::Tipo::Grupo;
    edtCodigo->setVisible(codigo);
    // A group code is limited to 2 characters, an operator code to 12.
    edtCodigo->setMaxLength(tipo == TOrigemComparacao::Tipo::Grupo ? 2 : 12);
    cbbRevisao->setVisible(tipo == TOrigemComparacao::Tipo::Revisao);
    // The revision list is filled once, the first time a revision is chosen, and only when the
    // revisoes service is set; each item shows the name and carries the number.
    if (tipo == TOrigemComparacao::Tipo::Revisao && cbbRevisao->count() == 0 && m_servicos.revisoes) {
        for (const auto &[numero, nome] : m_servicos.revisoes())
            cbbRevisao->addItem(nome, numero);
    }
    if (codigo)
        edtCodigo->setFocus();
}

QString TfrmComparaMenu::NomeDe(const TOrigemComparacao &origem) const
{
    // The names are inserted into the summary and into the names of adopt steps, so they read as
    // the object of a sentence.
    switch (origem.tipo) {
    case TOrigemComparacao::Tipo::Padrao:
        return TradTexto(QStringLiteral("o menu padrão do sistema"));
    case TOrigemComparacao::Tipo::Operador:
        return TradTexto(QStringLiteral("o operador %1")).arg(origem.codigo);
    case TOrigemComparacao::Tipo::Grupo:
        return TradTexto(QStringLiteral("o grupo %1")).arg(origem.codigo);
    case TOrigemComparacao::Tipo::Revisao:
        return TradTexto(QStringLiteral("a revisão %1")).arg(origem.revisao);
    }
    return {};
}

void TfrmComparaMenu::btnCompararClick()
{
    TOrigemComparacao origem;
    origem.tipo = TOrigemComparacao::Tipo(cbbOrigem->currentData().toInt());
    // All three fields are read whatever the kind; which of them matters is left to busca.
    origem.codigo = edtCodigo->text().trimmed();
    origem.revisao = cbbRevisao->currentData().toLongLong();
    ComparaCom(origem);
}

bool TfrmComparaMenu::ComparaCom(const TOrigemComparacao &origem)
{
    // Bringing the controls in line with origem lets a call from outside show what was compared; a
    // new index runs OrigemMudou through the signal.
    const int indice = cbbOrigem->findData(int(origem.tipo));
    if (indice >= 0 && indice != cbbOrigem->currentIndex())
        cbbOrigem->setCurrentIndex(indice);
    if (origem.tipo == TOrigemComparacao::Tipo::Operador || origem.tipo == TOrigemComparacao::Tipo::Grupo)
        edtCodigo->setText(origem.codigo);
    std::optional<TMenuPlano> outra = m_servicos.busca(origem);
    // On failure nothing is stored or redrawn, so the previous comparison and its name stay shown.
    if (!outra)
        return false;
    // The other menu is kept so Atualiza can compare it again after each adoption without fetching
    // it.
    m_outra = std::move(outra);
    m_nomeOutra = NomeDe(origem);
    Atualiza();
    return true;
}

void TfrmComparaMenu::Atualiza()
{
    if (!m_outra) {
        Mostra(nullptr);
        return;
    }
    // Each call compares the current edited configuration afresh, so changes made to it elsewhere
    // show here on the next call.
    Mostra(std::make_unique<TComparacaoMenu>(m_servicos.aqui(), *m_outra));
}

void TfrmComparaMenu::Mostra(std::unique_ptr<TComparacaoMenu> comparacao)
{
    // The model takes ownership; a null comparison empties the tree.
    m_modelo->SetComparacao(std::move(comparacao));
    const TComparacaoMenu *c = m_modelo->Comparacao();
    // Adopting is offered only when the two menus differ.
    const bool difere = c && !c->Iguais();
    btnAdotar->setEnabled(difere);
    btnAdotarTipo->setEnabled(difere);
    if (!c) {
        lblResumo->setText(
            TradTexto(QStringLiteral("Escolha o menu com que comparar a configuração em edição.")));
        return;
    }
    if (!difere) {
        lblResumo->setText(
            TradTexto(QStringLiteral("A configuração em edição é igual a %1.")).arg(m_nomeOutra));
    } else {
        // The counts follow Tipos order, after the other menu's name.
        lblResumo->setText(
            TradTexto(QStringLiteral("Configuração em edição × %1: %2 só aqui, %3 só na outra, %4 "
                                     "movidos, %5 alterados."))
                .arg(m_nomeOutra)
                .arg(c->Quantidade(TDiferenca::SoAqui))
                .arg(c->Quantidade(TDiferenca::SoLa))
                .arg(c->Quantidade(TDiferenca::Movido))
                .arg(c->Quantidade(TDiferenca::Alterado)));
    }
    // A kind with no items gets its action disabled, so AdotaTipo is never offered an empty set
    // from this menu.
    const auto menuTipos = btnAdotarTipo->menu()->actions();
    for (int i = 0; i < menuTipos.size(); ++i)
        menuTipos[i]->setEnabled(c->Quantidade(Tipos[i]) > 0);
    // A new comparison resets the model, which leaves the tree collapsed; the last column is left
    // to stretch over the detail.
    tvwComparacao->expandAll();
    tvwComparacao->resizeColumnToContents(TModeloComparacao::ColItem);
    tvwComparacao->resizeColumnToContents(TModeloComparacao::ColDiferenca);
}

const TComparacaoMenu *TfrmComparaMenu::Comparacao() const
{
    return m_modelo->Comparacao();
}

void TfrmComparaMenu::ckbSomenteDiferencasClick()
{
    static_cast<TFiltroDiferencas *>(m_filtro)->SetSomenteDiferencas(ckbSomenteDiferencas->isChecked());
    // Rows brought back by the filter appear collapsed, so the tree is expanded again.
    tvwComparacao->expandAll();
}

void TfrmComparaMenu::btnAdotarClick()
{
    // Checked items come first; the selection is used only when nothing is checked, as the
    // button's tip says.
    std::vector<int> nos = m_modelo->Marcados();
    if (nos.empty()) {
        for (const QModelIndex &linha : tvwComparacao->selectionModel()->selectedRows())
            nos.push_back(m_modelo->NoDe(m_filtro->mapToSource(linha)));
    }
    if (nos.empty())
        return;
    // Takes every aspect of each item, unlike AdotaTipo; the singular or plural text names the
    // step handed to adota.
    AdotaNos(nos, Aspecto::Todos,
             nos.size() == 1
                 ? TradTexto(QStringLiteral("Adotar uma diferença de %1")).arg(m_nomeOutra)
                 : TradTexto(QStringLiteral("Adotar %1 diferenças de %2")).arg(nos.size()).arg(m_nomeOutra));
}

void TfrmComparaMenu::AdotaTipo(TDiferenca tipo)
{
    const TComparacaoMenu *c = Comparacao();
    if (!c)
        return;
    // DoTipo lists every node of that kind, and AspectoDe limits the step to that kind's aspect.
    AdotaNos(c->DoTipo(tipo), AspectoDe(tipo),
             TradTexto(QStringLiteral("Adotar de %1 todos os itens \"%2\""))
                 .arg(m_nomeOutra, TModeloComparacao::Texto(tipo)));
}

void TfrmComparaMenu::AdotaNos(const std::vector<int> &nos, unsigned aspectos, const QString &nome)
{
    const TComparacaoMenu *c = Comparacao();
    if (!c || nos.empty())
        return;
    // Adota is called on the const comparison and returns the whole resulting plan.
    const TMenuPlano resultado = c->Adota(nos, aspectos);
    // After the change, Atualiza recompares against the same other menu; checks follow items by
    // identity, so those on items that still differ stay set.
    m_servicos.adota(resultado, nome);
    // The editor's stack tells the change; a step that changed nothing tells nothing.
    Atualiza();
}
