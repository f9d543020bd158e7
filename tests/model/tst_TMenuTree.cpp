/*
 * Exercises TMenuTree through a fixed six-node tree and a recording observer. Arvore builds the
 * layout a(b(c, d), e), f afresh, and forma renders every node of Nodes() as indentation by level,
 * caption, index among siblings after "@" and absolute pre-order index after "#", so one list
 * comparison checks the whole structure. Espiao turns each observer callback into a line, so a
 * test can compare the exact sequence of announcements a view would receive. Table-driven cases
 * build a separate fresh tree for each case, so no case sees the effect of an earlier one.
 */
#include "IMenuTreeObserver.h"
#include "TMenuTree.h"

#include <QStringList>
#include <array>
#include <gtest/gtest.h>

namespace {

// Builds a record owned by the caller until the tree takes it; an omitted bpl leaves Bpl empty.
std::unique_ptr<TDadosMenu> registro(const QString &caption, const QString &bpl = {})
{
    auto dados = std::make_unique<TDadosMenu>();
    dados->Caption = caption;
    dados->Bpl = bpl;
    return dados;
}

// A null node stands for the top of the tree, since top-level nodes report a null parent.
QString nome(TMenuNode *node)
{
    return node ? node->Data()->Caption.text() : QStringLiteral("topo");
}

// Records what a view would hear, one line per announcement.
class Espiao final : public IMenuTreeObserver
{
public:
    QStringList ouvido;
    void nodeAboutToBeInserted(TMenuNode *parent, int row) override
    {
        ouvido << QStringLiteral("insere %1 %2").arg(nome(parent)).arg(row);
    }
    void nodeInserted(TMenuNode *node) override { ouvido << "inseriu " + nome(node); }
    void nodeAboutToBeRemoved(TMenuNode *node) override
    {
        // Read before the removal, so the line names the parent and index the node still has.
        ouvido
            << QStringLiteral("remove %1 de %2 %3").arg(nome(node), nome(node->Parent())).arg(node->Index());
    }
    void nodeRemoved(TMenuNode *parent, int row) override
    {
        ouvido << QStringLiteral("removeu de %1 %2").arg(nome(parent)).arg(row);
    }
    void nodeAboutToBeMoved(TMenuNode *node, TMenuNode *newParent, int row) override
    {
        // The node's current parent and index are read in the before-call, while the target parent
        // and row are those passed in, so one line shows both ends of a move.
        ouvido << QStringLiteral("move %1 de %2 %3 para %4 %5")
                      .arg(nome(node), nome(node->Parent()))
                      .arg(node->Index())
                      .arg(nome(newParent))
                      .arg(row);
    }
    void nodeMoved(TMenuNode *node) override { ouvido << "moveu " + nome(node); }
    void nodeChanged(TMenuNode *node) override { ouvido << "mudou " + nome(node); }
    void treeAboutToBeReset() override { ouvido << "recomeça"; }
    void treeReset() override { ouvido << "recomeçou"; }
    void selectionChanged(TMenuNode *node) override
    {
        // A null node means the selection was cleared.
        ouvido << "seleção " + (node ? nome(node) : "nenhuma");
    }
    void expansionChanged(TMenuNode *node) override { ouvido << "expande " + nome(node); }
};

// a(b(c, d), e), f
struct Arvore
{
    Arvore()
    {
        // AddChild hangs the record under the given node (null: the top) and Add makes it a
        // sibling of the given node; Add(c, ...) gives d the parent b at index 1, and Add(a, ...)
        // puts f at the top after a.
        a = tree.AddChild(nullptr, registro("a", "A"));
        b = tree.AddChild(a, registro("b", "B"));
        c = tree.AddChild(b, registro("c", "C"));
        d = tree.Add(c, registro("d", "B"));
        e = tree.Add(b, registro("e", "E"));
        f = tree.Add(a, registro("f", "F"));
    }
    QStringList forma() const
    {
        QStringList linhas;
        // For example d, at level 2, second child of b and fourth in pre-order, renders as "
        // d@1#3".
        for (TMenuNode *node : tree.Nodes())
            linhas << QStringLiteral("%1%2@%3#%4")
                          .arg(QString(node->Level() * 2, QLatin1Char(' ')), nome(node))
                          .arg(node->Index())
                          .arg(node->AbsoluteIndex());
        return linhas;
    }

    TMenuTree tree;
    TMenuNode *a, *b, *c, *d, *e, *f;
};

class MenuTree : public ::testing::Test, public Arvore
{
};

TEST_F(MenuTree, KnowsLevelsIndexesAndAbsoluteIndexes)
{
    EXPECT_EQ(tree.Count(), 6);
    EXPECT_EQ(forma(), QStringList({"a@0#0", "  b@0#1", "    c@0#2", "    d@1#3", "  e@1#4", "f@1#5"}));
    EXPECT_EQ(d->Parent(), b);
    EXPECT_EQ(a->Parent(), nullptr);
    // Item takes an absolute pre-order index; anything outside 0 to Count() - 1 gives null, as 6
    // and -1 do below.
    EXPECT_EQ(tree.Item(3), d);
    EXPECT_EQ(tree.Item(6), nullptr);
    EXPECT_EQ(tree.Item(-1), nullptr);
    EXPECT_EQ(c->GetNextSibling(), d);
    EXPECT_EQ(d->GetNextSibling(), nullptr);
    // a and f are both top-level nodes, so a is f's previous sibling.
    EXPECT_EQ(f->GetPrevSibling(), a);
    // HasAsParent follows the whole chain of ancestors, not only the direct parent: d sits under
    // b, which sits under a.
    EXPECT_TRUE(d->HasAsParent(a));
    EXPECT_FALSE(a->HasAsParent(d));
}

// Additions keep the pre-order list and the screen codes' digests right: a node added at the end
// extends them, one added anywhere else has them made again.
TEST(MenuTreeAdditions, PreOrderIsRightWhereverANodeIsAdded)
{
    // Each case names its target through a pointer to an Arvore member, so the same case can be
    // resolved in the fresh tree it builds.
    struct Caso
    {
        const char *nome;
        TMenuNode *Arvore::*sob; // null: the top
        bool comoFilho;
    };
    const std::vector<Caso> casos{{"child of the last node", &Arvore::f, true},
                                  {"sibling of the last node", &Arvore::f, false},
                                  {"child of a node with a later sibling", &Arvore::b, true},
                                  {"child of the first node, whose subtree ends early", &Arvore::a, true},
                                  {"child of a leaf in the middle", &Arvore::c, true},
                                  {"sibling in the middle", &Arvore::c, false},
                                  {"at the top", nullptr, true}};
    for (const Caso &caso : casos) {
        Arvore arvore;
        // Resolved against this case's own tree; a null member pointer means the top.
        TMenuNode *alvo = caso.sob ? arvore.*caso.sob : nullptr;
        for (int vez = 0; vez < 2; ++vez) // the second one after a node already there
            caso.comoFilho ? arvore.tree.AddChild(alvo, registro("novo", "NOVO"))
                           : arvore.tree.Add(alvo, registro("novo", "NOVO"));
        std::vector<TMenuNode *> percorridos;
        // A walk from null visits the whole tree, and Nodes() must list the same nodes in the same
        // order after any addition.
        arvore.tree.ForEachPreOrder(nullptr,
                                    [&percorridos](TMenuNode *node) { percorridos.push_back(node); });
        EXPECT_EQ(arvore.tree.Nodes(), percorridos) << caso.nome;
        for (std::size_t i = 0; i < percorridos.size(); ++i) {
            // Every node's absolute index and its entry in BplDigests must agree with its position
            // in that walk.
            EXPECT_EQ(percorridos[i]->AbsoluteIndex(), int(i)) << caso.nome;
            EXPECT_EQ(arvore.tree.BplDigests().at(i), ResumoDobrado(percorridos[i]->Data()->Bpl.text()))
                << caso.nome;
        }
    }
}

TEST_F(MenuTree, MovesKeepEverythingInStep)
{
    struct Caso
    {
        const char *nome;
        TMenuNode *Arvore::*no;
        TMenuNode *Arvore::*alvo;
        TNodeAttachMode modo;
        bool aceito;
        QStringList esperado;
    };
    // Worked cases: moving d before its uncle e makes d a child of a at index 1 and pushes e to 2.
    // Moving b under f carries c and d along and leaves e as a's only child. Moving c before d,
    // where it already is, changes nothing. Moves into the node's own subtree or onto itself are
    // refused and leave the tree as built.
    const std::vector<Caso> casos = {
        {"before an uncle",
         &Arvore::d,
         &Arvore::e,
         TNodeAttachMode::naInsert,
         true,
         {"a@0#0", "  b@0#1", "    c@0#2", "  d@1#3", "  e@2#4", "f@1#5"}},
        {"as last child of another top-level node",
         &Arvore::b,
         &Arvore::f,
         TNodeAttachMode::naAddChild,
         true,
         {"a@0#0", "  e@0#1", "f@1#2", "  b@0#3", "    c@0#4", "    d@1#5"}},
        {"before a later sibling",
         &Arvore::c,
         &Arvore::d,
         TNodeAttachMode::naInsert,
         true,
         {"a@0#0", "  b@0#1", "    c@0#2", "    d@1#3", "  e@1#4", "f@1#5"}},
        {"before an earlier sibling",
         &Arvore::f,
         &Arvore::a,
         TNodeAttachMode::naInsert,
         true,
         {"f@0#0", "a@1#1", "  b@0#2", "    c@0#3", "    d@1#4", "  e@1#5"}},
        {"into its own subtree",
         &Arvore::a,
         &Arvore::c,
         TNodeAttachMode::naAddChild,
         false,
         {"a@0#0", "  b@0#1", "    c@0#2", "    d@1#3", "  e@1#4", "f@1#5"}},
        {"onto itself",
         &Arvore::b,
         &Arvore::b,
         TNodeAttachMode::naInsert,
         false,
         {"a@0#0", "  b@0#1", "    c@0#2", "    d@1#3", "  e@1#4", "f@1#5"}},
    };
    for (const Caso &caso : casos) {
        Arvore fresca;
        // MoveTo returns whether the move was accepted, and a refused move must leave the layout
        // untouched.
        EXPECT_EQ(fresca.tree.MoveTo(fresca.*caso.no, fresca.*caso.alvo, caso.modo), caso.aceito)
            << caso.nome;
        EXPECT_EQ(fresca.forma(), caso.esperado) << caso.nome;
    }
}

// Trace: g goes in as f's first child. d leaves b at index 1 to become a's third child, and c then
// lands before e, at row 1 of a, whose children are b, e, d. The move of g onto itself is refused
// and heard by no one. Deleting b, now childless, gives one remove pair. Setting the same text
// twice is announced once, and MakeVisible on g expands its parent f.
TEST_F(MenuTree, AnnouncesEveryChangeSoAViewCanFollow)
{
    Espiao espiao;
    tree.SetObserver(&espiao);
    TMenuNode *g = tree.AddChild(f, registro("g"));
    tree.MoveTo(d, a, TNodeAttachMode::naAddChild);
    tree.MoveTo(c, e, TNodeAttachMode::naInsert);
    tree.MoveTo(g, g, TNodeAttachMode::naInsert);
    tree.Select(c);
    tree.Delete(b);
    g->SetText(QStringLiteral("G"));
    g->SetText(QStringLiteral("G"));
    g->MakeVisible();
    EXPECT_EQ(espiao.ouvido, QStringList({"insere f 0", "inseriu g", "move d de b 1 para a 2", "moveu d",
                                          "move c de b 0 para a 1", "moveu c", "seleção c", "remove b de a 0",
                                          "removeu de a 0", "mudou g", "expande f"}));
}

// Moving c before d, and d to the end of b, leaves each where it was and is not announced; only e,
// moved from row 1 of a to row 0, is heard.
TEST_F(MenuTree, NoOpMovesAreNotAnnounced)
{
    Espiao espiao;
    tree.SetObserver(&espiao);
    EXPECT_TRUE(tree.MoveTo(c, d, TNodeAttachMode::naInsert));
    EXPECT_TRUE(tree.MoveTo(e, b, TNodeAttachMode::naInsert) && e->Index() == 0);
    EXPECT_TRUE(tree.MoveTo(d, b, TNodeAttachMode::naAddChild));
    EXPECT_EQ(espiao.ouvido, QStringList({"move e de a 1 para a 0", "moveu e"}));
}

// The selection on d, under b, is announced cleared before the removal of b is announced. b goes
// with c and d, leaving three nodes.
TEST_F(MenuTree, DeletingTheSelectionOrAnAncestorOfItClearsIt)
{
    Espiao espiao;
    tree.SetObserver(&espiao);
    tree.Select(d);
    tree.Delete(b);
    EXPECT_EQ(tree.Selected(), nullptr);
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(forma(), QStringList({"a@0#0", "  e@0#1", "f@1#2"}));
    EXPECT_EQ(espiao.ouvido,
              QStringList({"seleção d", "seleção nenhuma", "remove b de a 0", "removeu de a 0"}));
}

// Between BeginUpdate and EndUpdate no single change is announced; the whole batch is heard as one
// reset pair. DeleteChildren here removes b with its subtree and keeps e, and the selection on e
// stays without a new announcement.
TEST_F(MenuTree, BulkChangesAreOneReset)
{
    Espiao espiao;
    tree.SetObserver(&espiao);
    tree.Select(e);
    tree.BeginUpdate();
    tree.AddChild(nullptr, registro("g"));
    tree.DeleteChildren(a, {true, false});
    tree.EndUpdate();
    EXPECT_EQ(espiao.ouvido, QStringList({"seleção e", "recomeça", "recomeçou"}));
    EXPECT_EQ(forma(), QStringList({"a@0#0", "  e@0#1", "f@1#2", "g@2#3"}));

    espiao.ouvido.clear();
    // Clear announces its own reset pair and then the cleared selection.
    tree.Clear();
    EXPECT_EQ(espiao.ouvido, QStringList({"recomeça", "recomeçou", "seleção nenhuma"}));
    EXPECT_TRUE(tree.IsEmpty());
}

// FindByBpl compares with letter case and returns the first match in pre-order: b before the move,
// and d once d is moved to the top ahead of a.
TEST_F(MenuTree, LookupsFindTheFirstNodeInPreOrderAndFollowMoves)
{
    EXPECT_EQ(tree.FindByBpl("B"), b);
    EXPECT_EQ(tree.FindByBpl("b"), nullptr);
    tree.MoveTo(d, a, TNodeAttachMode::naInsert);
    EXPECT_EQ(tree.FindByBpl("B"), d);
    EXPECT_EQ(tree.FindByCodigo("01.01"), nullptr);
    // Codigo is written straight into the record, and InvalidateIndexes is called before the
    // lookup that is expected to see it.
    c->Data()->Codigo = QStringLiteral("01.01");
    tree.InvalidateIndexes();
    EXPECT_EQ(tree.FindByCodigo("01.01"), c);
}

// A chain 200000 levels deep must be built, read and deleted whole; the deepest node's level and
// absolute index are both 199999.
TEST_F(MenuTree, AVeryDeepTreeIsBuiltWalkedAndFreedWithoutRecursion)
{
    TMenuTree profunda;
    TMenuNode *node = nullptr;
    for (int i = 0; i < 200000; ++i)
        node = profunda.AddChild(node, nullptr);
    EXPECT_EQ(node->Level(), 199999);
    EXPECT_EQ(node->AbsoluteIndex(), 199999);
    profunda.Delete(profunda.GetFirstNode());
    EXPECT_TRUE(profunda.IsEmpty());
}

} // namespace
