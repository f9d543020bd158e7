#pragma once

#include <QJsonObject>

class TClientDataSet;
class TConfigMenuModel;
class TMenuNode;
class TMenuPlano;

// The configurations the editor builds by itself: from the default menu with every option
// enabled or disabled, one more screen added to the configuration last fetched, a stored
// configuration imported whole, and the composite product's access control taken from a
// group's menus of the systems that make it up.
class TCargaAutomatica final
{
public:
    explicit TCargaAutomatica(TConfigMenuModel &model) : m_model(model) {}

    // Every item of the default menu counts as part of the configuration: none stays red.
    void MarcaPadraoComoUsado();

    // The configured tree becomes the whole default menu; for an operator, screens that no group
    // of his grants are disabled and the granted ones are group-enabled.
    void OpcoesHabilitadas(TClientDataSet &cdsConfigPadrao);
    // The same, then every top-level item toggled: the default menu with everything disabled.
    void OpcoesDesabilitadas(TClientDataSet &cdsConfigPadrao);

    // The configuration last fetched plus one screen of the default menu (the default tree's
    // node), keeping the disabled states of the current tree; cdsConfigMenu receives the result
    // and the configured tree is loaded from it. Answers the result's packet, which becomes the
    // configuration that the next use builds on.
    QJsonObject HabilitaTela(TClientDataSet &cdsConfigMenu, const QJsonObject &configuracaoBuscada,
                             TClientDataSet &cdsConfigPadrao, const TMenuNode *telaPadrao);
    // Disables in cdsConfigMenu every screen that the current tree holds disabled or does not
    // hold, except the screen named by manter.
    void MesclaEstados(TClientDataSet &cdsConfigMenu, const QString &manter = {});

    // A stored configuration in place of the configured tree; the default tree's marks are then
    // those of the imported configuration.
    void ImportaConfiguracao(TClientDataSet &cdsConfigMenu);
    // A menu put together elsewhere (a comparison's adoption) in place of the configured tree,
    // through cdsConfigMenu; the default items it lacks are marked as for a stored one.
    void CarregaPlano(TClientDataSet &cdsConfigMenu, const TMenuPlano &plano);

    // The composite product's menu loaded into the configured tree, each item enabled when the
    // group's menus (column DSBPLGRUP) hold its screen.
    void CarregaMenuComposto(TClientDataSet &menuComposto);
    void FiltraPorGrupos(TClientDataSet &menusGrupo);

private:
    // The default menu's row of a screen (and of the menus above it that the configuration
    // lacks) into the configuration; answers the screen code, empty when nothing was found.
    QString AdicionaTela(TClientDataSet &cdsConfigMenu, TClientDataSet &cdsConfigPadrao,
                         const TMenuNode *telaPadrao);

    TConfigMenuModel &m_model;
};
