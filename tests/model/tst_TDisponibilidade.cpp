/*
 * Checks DisponibilidadeComandos, which sets the editor's seven toolbar commands from the selected
 * node's record and the editing state, and MarcaModificado. Each case runs with every command
 * first on and then first off, so where a record is selected the expected flags must not depend on
 * the earlier ones.
 */
#include "TDisponibilidade.h"
#include "TMenuTree.h"

#include <gtest/gtest.h>

namespace {

// Builds a record with only the menu kind set; the unique_ptr is handed to the tree by AddChild.
std::unique_ptr<TDadosMenu> registro(int tipo)
{
    auto dados = std::make_unique<TDadosMenu>();
    dados->TipoMenu = tipo;
    return dados;
}

TComandosEditor todos(bool valor)
{
    // Brace order follows the seven fields of TComandosEditor, listed in the comment below.
    return {valor, valor, valor, valor, valor, valor, valor};
}

TEST(Disponibilidade, FollowsTheSelectionAndTheEditingState)
{
    // Fields in order: ResetPadrao, Importar, Salvar, LimpaMenu, Alterar, Excluir, Incluir.
    struct Caso
    {
        const char *nome;
        int tipo;
        TEstadoEdicao estado;
        TComandosEditor esperado;
    };
    // Delete is on only for kind 15; a negative, disabled kind turns off alter, delete and
    // include; Salvar follows the third state flag; while including or altering every command is
    // off.
    const std::vector<Caso> casos = {
        {"enabled normal item", 0, {}, {true, true, false, true, true, false, true}},
        {"enabled user item", 15, {}, {true, true, false, true, true, true, true}},
        {"modified", 0, {false, false, true}, {true, true, true, true, true, false, true}},
        {"disabled item", -1, {false, false, true}, {true, true, true, true, false, false, false}},
        {"disabled user item", -16, {}, {true, true, false, true, false, false, false}},
        {"including", 15, {true, false, true}, todos(false)},
        {"altering", 0, {false, true, false}, todos(false)},
    };
    for (const Caso &caso : casos) {
        for (bool antes : {false, true}) {
            TMenuTree tree;
            tree.Select(tree.AddChild(nullptr, registro(caso.tipo)));
            EXPECT_EQ(DisponibilidadeComandos(todos(antes), tree, caso.estado), caso.esperado) << caso.nome;
        }
    }
}

TEST(Disponibilidade, WithoutSelectionOnlyChangeAndDeleteAreDisabled)
{
    // With nothing selected only alter and delete are forced off and the rest keep their earlier
    // values, whether or not the tree has nodes.
    TMenuTree tree;
    TComandosEditor antes = todos(true);
    TComandosEditor esperado = antes;
    esperado.tbtAlterar = false;
    esperado.tbtExcluir = false;
    EXPECT_EQ(DisponibilidadeComandos(antes, tree, {}), esperado);
    tree.AddChild(nullptr, registro(15));
    EXPECT_EQ(DisponibilidadeComandos(antes, tree, {}), esperado);
}

TEST(Disponibilidade, ASelectedNodeWithoutRecordChangesNothing)
{
    TMenuTree tree;
    // A node added with a null record leaves nothing to decide on, so the commands come back
    // unchanged even with the modified flag set.
    tree.Select(tree.AddChild(nullptr, nullptr));
    TComandosEditor antes = todos(false);
    antes.tbtSalvar = true;
    EXPECT_EQ(DisponibilidadeComandos(antes, tree, {false, false, true}), antes);
}

TEST(Disponibilidade, TheModificationMarkEnablesSavingEvenWithoutAChange)
{
    TEstadoEdicao estado;
    TComandosEditor comandos;
    // One call sets the state's modified flag and turns Salvar on.
    MarcaModificado(estado, comandos);
    EXPECT_TRUE(estado.FModificado);
    EXPECT_TRUE(comandos.tbtSalvar);
}

} // namespace
