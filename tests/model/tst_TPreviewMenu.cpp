/*
 * Tests two models: TPreviewMenu, a tree of entries hung with AddEntry and ordered by menu index,
 * with a listener told of changes and destructions; and TToolBarModel, a row of buttons and
 * separators whose positions follow moves and removals.
 */
#include "TPreviewMenu.h"
#include "TToolBarModel.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList entradas(const std::vector<TPreviewEntry *> &lista)
{
    QStringList nomes;
    for (const TPreviewEntry *e : lista)
        nomes << e->Caption();
    return nomes;
}

// Creates an entry, gives it a caption through its attributes, then hangs it under pai, or at the
// top when pai is null.
TPreviewEntry *cria(TPreviewMenu &menu, TPreviewEntry *pai, const QString &caption)
{
    TPreviewEntry *e = menu.CreateEntry();
    TPreviewAttributes a;
    a.caption = caption;
    menu.SetAttributes(e, a);
    menu.AddEntry(pai, e);
    return e;
}

class Ouvinte final : public IPreviewMenuListener
{
public:
    QStringList ouvido;
    void entriesChanged(TPreviewEntry *parent) override { ouvido << (parent ? parent->Caption() : "topo"); }
    void entryDestroyed(TPreviewEntry *entry) override { ouvido << "fim " + entry->Caption(); }
    void imagesChanged() override { ouvido << "imagens"; }
};

TEST(TPreviewMenu, EntriesHangPlaceAndGo)
{
    TPreviewMenu menu;
    TPreviewEntry *arquivo = cria(menu, nullptr, "Arquivo");
    TPreviewEntry *abrir = cria(menu, arquivo, "Abrir");
    TPreviewEntry *sair = cria(menu, arquivo, "Sair");
    TPreviewEntry *gravar = cria(menu, arquivo, "Gravar");
    // Gravar moves to index 1, and Sair, after it, shifts to 2.
    menu.SetMenuIndex(gravar, 1);
    EXPECT_EQ(entradas(arquivo->Entries()), QStringList({"Abrir", "Gravar", "Sair"}));
    EXPECT_EQ(sair->MenuIndex(), 2);
    EXPECT_EQ(abrir->Parent(), arquivo);
    EXPECT_EQ(arquivo->Parent(), nullptr);

    menu.AddEntry(nullptr, gravar); // moves it to the top level
    EXPECT_EQ(entradas(menu.Entries()), QStringList({"Arquivo", "Gravar"}));
    EXPECT_EQ(sair->MenuIndex(), 1);

    Ouvinte ouvinte;
    menu.SetListener(&ouvinte);
    // One change at the top is reported first, then Arquivo's children are destroyed last first,
    // then Arquivo itself.
    menu.DestroyEntry(arquivo);
    EXPECT_EQ(entradas(menu.Entries()), QStringList({"Gravar"}));
    EXPECT_EQ(menu.EntryCount(), 1);
    EXPECT_EQ(ouvinte.ouvido, QStringList({"topo", "fim Sair", "fim Abrir", "fim Arquivo"}));
}

TEST(TToolBarModel, PositionsFollowThePlaceOfEachControl)
{
    TToolBarModel barra;
    TToolControl *a = barra.AddButton(3, 10);
    TToolControl *s = barra.AddSeparator();
    TToolControl *b = barra.AddButton(-1, 12);
    EXPECT_EQ(barra.GetPosIndex(b), 2);
    EXPECT_EQ(a->Tag(), 10);
    EXPECT_EQ(a->ImageIndex(), 3);
    EXPECT_TRUE(s->IsSeparator());
    // Moves the control at position 2, b, to the front, pushing a to 1.
    barra.MoveControl(2, 0);
    EXPECT_EQ(barra.GetPosIndex(b), 0);
    EXPECT_EQ(barra.GetPosIndex(a), 1);
    // With a gone, the order is b, s.
    barra.DestroyButton(a);
    EXPECT_EQ(barra.GetPosIndex(s), 1);
    EXPECT_EQ(barra.ControlCount(), 2);
    barra.Clear();
    EXPECT_EQ(barra.ControlCount(), 0);
}

} // namespace
