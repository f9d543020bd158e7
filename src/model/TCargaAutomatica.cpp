#include "TCargaAutomatica.h"

#include "LayoutsMenu.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "TEdicaoMenu.h"
#include "TMenuPlano.h"
#include "TipoMenu.h"

#include <QSet>

namespace {

const QString cdMenuItem = QStringLiteral("CDMENUITEM");
const QString dsBpl = QStringLiteral("DSBPL");
const QString nrTipoMenu = QStringLiteral("NRTIPOMENU");

// The columns that a screen added to the configuration copies from the default menu.
const QStringList ColunasCopiadas = {cdMenuItem,
                                     QStringLiteral("DSCAPTION"),
                                     dsBpl,
                                     nrTipoMenu,
                                     QStringLiteral("NRATALHO"),
                                     QStringLiteral("NRGRUPO"),
                                     QStringLiteral("NRNIVEL")};

// Screen codes compare without regard to letter case.
QString Chave(const QString &bpl)
{
    return bpl.toCaseFolded();
}

// Switches a dataset's filter off when the walk over it ends, whichever way.
class TGuardaFiltro final
{
public:
    explicit TGuardaFiltro(TClientDataSet &dataset) : m_dataset(dataset) {}
    ~TGuardaFiltro() { m_dataset.setFiltered(false); }
    TGuardaFiltro(const TGuardaFiltro &) = delete;
    TGuardaFiltro &operator=(const TGuardaFiltro &) = delete;

private:
    TClientDataSet &m_dataset;
};

// Copies one row of the default menu into the configuration, as the default menu has it.
void CopiaLinha(TClientDataSet &cdsConfigMenu, TClientDataSet &cdsConfigPadrao)
{
    cdsConfigMenu.append();
    for (const QString &coluna : ColunasCopiadas)
        cdsConfigMenu.fieldByName(coluna).setValue(cdsConfigPadrao.fieldByName(coluna).value());
    cdsConfigMenu.post();
}

} // namespace

void TCargaAutomatica::MarcaPadraoComoUsado()
{
    for (TMenuNode *node : m_model.tvwPadrao().Nodes()) {
        TDadosMenu *dados = node->Data();
        if (!dados || dados->TipoMenu >= 0)
            continue;
        dados->TipoMenu = TipoMenu::Complemento(dados->TipoMenu);
        node->Changed();
    }
}

void TCargaAutomatica::OpcoesHabilitadas(TClientDataSet &cdsConfigPadrao)
{
    MarcaPadraoComoUsado();
    m_model.LoadTree(m_model.tvwConfigMenu(), cdsConfigPadrao, true, true);
}

void TCargaAutomatica::OpcoesDesabilitadas(TClientDataSet &cdsConfigPadrao)
{
    OpcoesHabilitadas(cdsConfigPadrao);
    TMenuTree &tree = m_model.tvwConfigMenu();
    TEdicaoMenu edicao(m_model);
    // The toggle takes each top-level item with its whole subtree, whoever grants it.
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        TMenuNode *topo = tree.TopLevel(i);
        tree.Select(topo);
        edicao.AlternaHabilitacao(topo);
    }
}

QString TCargaAutomatica::AdicionaTela(TClientDataSet &cdsConfigMenu, TClientDataSet &cdsConfigPadrao,
                                       const TMenuNode *telaPadrao)
{
    const TDadosMenu *padrao = telaPadrao ? telaPadrao->Data() : nullptr;
    if (!padrao || !cdsConfigPadrao.locate(cdMenuItem, padrao->Codigo.text(), true))
        return {};
    const QString tela = cdsConfigPadrao.fieldByName(dsBpl).asString();

    // A configuration that holds the screen already keeps its own row, enabled: the screen is
    // never there twice.
    if (!tela.isEmpty() && cdsConfigMenu.locate(dsBpl, tela, true)) {
        TField tipo = cdsConfigMenu.fieldByName(nrTipoMenu);
        if (tipo.asInteger() < 0) {
            cdsConfigMenu.edit();
            tipo.setInteger(TipoMenu::Complemento(tipo.asInteger()));
            cdsConfigMenu.post();
        }
        return tela;
    }
    // The menus above the screen that the configuration lacks come with it, so that the screen
    // stands where the default menu has it and not under whatever menu sorts before its code.
    std::vector<const TMenuNode *> caminho;
    for (const TMenuNode *node = telaPadrao; node && node->Data(); node = node->Parent())
        caminho.insert(caminho.begin(), node);
    for (const TMenuNode *node : caminho) {
        const QString codigo = node->Data()->Codigo;
        if (cdsConfigMenu.locate(cdMenuItem, codigo, true))
            continue;
        if (cdsConfigPadrao.locate(cdMenuItem, codigo, true))
            CopiaLinha(cdsConfigMenu, cdsConfigPadrao);
    }
    // The mark that said the configuration lacks the screen no longer holds.
    if (!tela.isEmpty() && cdsConfigMenu.locate(cdMenuItem, QString(QStringLiteral("XXX.") + tela), true))
        cdsConfigMenu.deleteRecord();
    return tela;
}

QJsonObject TCargaAutomatica::HabilitaTela(TClientDataSet &cdsConfigMenu,
                                           const QJsonObject &configuracaoBuscada,
                                           TClientDataSet &cdsConfigPadrao, const TMenuNode *telaPadrao)
{
    if (configuracaoBuscada.isEmpty())
        cdsConfigMenu.createDataSet(LayoutsMenu::CamposMenu());
    else
        cdsConfigMenu.setData(configuracaoBuscada);
    cdsConfigMenu.setLogChanges(false);

    const QString tela = AdicionaTela(cdsConfigMenu, cdsConfigPadrao, telaPadrao);
    cdsConfigMenu.setIndexFieldNames(cdMenuItem);

    if (!m_model.tvwConfigMenu().IsEmpty())
        MesclaEstados(cdsConfigMenu, tela);
    MarcaPadraoComoUsado();
    const QJsonObject resultado = cdsConfigMenu.data();
    m_model.LoadTree(m_model.tvwConfigMenu(), cdsConfigMenu, true, true);
    return resultado;
}

void TCargaAutomatica::MesclaEstados(TClientDataSet &cdsConfigMenu, const QString &manter)
{
    TClientDataSet atual;
    atual.createDataSet(LayoutsMenu::CamposMenuOper());
    m_model.SaveToCDS(atual);
    TField bplAtual = atual.fields(4);
    TField tipoAtual = atual.fields(5);
    const QString chaveManter = Chave(manter);

    TField bpl = cdsConfigMenu.fieldByName(dsBpl);
    TField tipo = cdsConfigMenu.fieldByName(nrTipoMenu);
    {
        // What the current tree holds disabled stays disabled. An item without a screen has no
        // identity by screen code and is left to the rows themselves.
        const TGuardaFiltro guarda(atual);
        atual.setFilter(tipoAtual.fieldName() + QStringLiteral(" < 0"));
        atual.setFiltered(true);
        for (atual.first(); !atual.eof(); atual.next()) {
            const QString tela = bplAtual.asString();
            if (tela.isEmpty() || Chave(tela) == chaveManter || !cdsConfigMenu.locate(dsBpl, tela, true))
                continue;
            cdsConfigMenu.edit();
            tipo.setInteger(tipoAtual.asInteger());
            cdsConfigMenu.post();
        }
    }

    // A screen that the current tree no longer holds is disabled.
    QSet<QString> telasAtuais;
    for (atual.first(); !atual.eof(); atual.next())
        telasAtuais.insert(Chave(bplAtual.asString()));
    for (cdsConfigMenu.first(); !cdsConfigMenu.eof(); cdsConfigMenu.next()) {
        const QString tela = bpl.asString();
        if (tela.isEmpty() || telasAtuais.contains(Chave(tela)) || Chave(tela) == chaveManter)
            continue;
        if (tipo.asInteger() < 0)
            continue;
        cdsConfigMenu.edit();
        tipo.setInteger(TipoMenu::Complemento(tipo.asInteger()));
        cdsConfigMenu.post();
    }
}

void TCargaAutomatica::ImportaConfiguracao(TClientDataSet &cdsConfigMenu)
{
    m_model.ClearTree(m_model.tvwConfigMenu(), true);
    // The marking rows of the imported configuration start from a clean default tree.
    MarcaPadraoComoUsado();
    m_model.LoadTree(m_model.tvwConfigMenu(), cdsConfigMenu, true, false);
}

void TCargaAutomatica::CarregaPlano(TClientDataSet &cdsConfigMenu, const TMenuPlano &plano)
{
    QSet<QString> telas;
    for (const TItemPlano &item : plano.Itens)
        if (!item.Bpl.isEmpty())
            telas.insert(item.Bpl);
    QStringList marcas;
    for (const TMenuNode *node : m_model.tvwPadrao().Nodes()) {
        const TDadosMenu *dados = node->Data();
        // One mark per screen: a second one would take the first one back.
        if (dados && !dados->Bpl.isEmpty() && !telas.contains(dados->Bpl)) {
            telas.insert(dados->Bpl);
            marcas << dados->Bpl;
        }
    }
    plano.GravaMenu(cdsConfigMenu, marcas);
    cdsConfigMenu.setLogChanges(false);
    ImportaConfiguracao(cdsConfigMenu);
}

void TCargaAutomatica::CarregaMenuComposto(TClientDataSet &menuComposto)
{
    m_model.ClearTree(m_model.tvwConfigMenu(), false);
    m_model.LoadTree(m_model.tvwConfigMenu(), menuComposto, true, true);
}

void TCargaAutomatica::FiltraPorGrupos(TClientDataSet &menusGrupo)
{
    QSet<QString> telasDoGrupo;
    TField bplGrupo = menusGrupo.fieldByName(QStringLiteral("DSBPLGRUP"));
    for (menusGrupo.first(); !menusGrupo.eof(); menusGrupo.next())
        telasDoGrupo.insert(Chave(bplGrupo.asString()));

    // The state images, preview entries and buttons follow at once, so that what the editor
    // shows is what the save that follows stores.
    const auto desabilita = [this](TMenuNode *node) {
        TDadosMenu *dados = node->Data();
        if (dados && dados->TipoMenu >= 0) {
            dados->TipoMenu = TipoMenu::Complemento(dados->TipoMenu);
            m_model.MostraEstado(node);
        }
    };
    // A screen the group holds shows its whole path: every disabled menu above it is enabled.
    const auto habilitaCaminho = [this](TMenuNode *node) {
        for (TMenuNode *pai = node->Parent(); pai; pai = pai->Parent()) {
            TDadosMenu *dados = pai->Data();
            if (dados && dados->TipoMenu < 0) {
                dados->TipoMenu = TipoMenu::Complemento(dados->TipoMenu);
                m_model.MostraEstado(pai);
            }
        }
    };

    // Submenus come before their items in pre-order: each is disabled first and enabled again by
    // a screen below it that the group holds.
    for (TMenuNode *node : m_model.tvwConfigMenu().Nodes()) {
        const TDadosMenu *dados = node->Data();
        if (!dados)
            continue;
        QString chave;
        if (TipoMenu::EhComando(dados->TipoMenu)) {
            // The item's own screen code: pairing nodes with rows by position would give a
            // command item the screen of another item as soon as the load pruned one before it.
            chave = dados->Bpl;
        } else if (!node->HasChildren()) {
            // The screen code as an enabled Normal item shows it at the end of its text.
            const QString &texto = node->Text();
            chave = texto.size() >= 9 ? texto.mid(texto.size() - 9, 8) : texto.left(texto.size() - 1);
        } else {
            desabilita(node);
            continue;
        }
        if (chave.isEmpty() || !telasDoGrupo.contains(Chave(chave))) {
            desabilita(node);
            continue;
        }
        habilitaCaminho(node);
    }
}
