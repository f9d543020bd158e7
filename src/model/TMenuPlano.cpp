/*
 * Converts menus from a dataset or from the editor's tree into one flat pre-order list of items
 * with levels, and writes that list back as a menu dataset. DoDataset and DaArvore give the same
 * shape, so menus from different sources can be compared item by item. GravaMenu derives each
 * item's parent from the levels through Pais, numbers fresh codes with CodigosNovos, and then
 * appends toolbar separator rows and marking rows after the items.
 */
#include "TMenuPlano.h"

#include "IToolBarMirror.h"
#include "LayoutsMenu.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "TImageList.h"
#include "TMenuTree.h"
#include "TToolControl.h"

#include <QHash>
#include <algorithm>

namespace {

constexpr int TamanhoCodigo = 20; // the record keeps no more; a longer code names no node

// Dotted codes as the writer makes them; when one of them would not fit, plain numbers in tree
// order, which sort the same way and never need more than a few characters.
QStringList CodigosNovos(const TMenuPlano &plano, const std::vector<int> &pais)
{
    const int n = plano.Quantidade();
    // First pass: records each item's position among its siblings and counts the children of each
    // parent. For example, three top-level items get indices 0, 1 and 2, and filhos[n] becomes 3.
    std::vector<int> filhos(std::size_t(n) + 1, 0); // the last slot counts the top level
    std::vector<int> indice(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const std::size_t pai = pais[std::size_t(i)] < 0 ? std::size_t(n) : std::size_t(pais[std::size_t(i)]);
        indice[std::size_t(i)] = filhos[pai]++;
    }
    QStringList codigos;
    codigos.reserve(n);
    bool cabem = true;
    for (int i = 0; i < n && cabem; ++i) {
        const int pai = pais[std::size_t(i)];
        const int irmaos = filhos[pai < 0 ? std::size_t(n) : std::size_t(pai)];
        // Each number is made to the width LarguraCodigo gives for its sibling count, so all
        // siblings share one width.
        const QString numero = CompletaZeros(QString::number(indice[std::size_t(i)] + 1),
                                             TConfigMenuModel::LarguraCodigo(irmaos));
        // A parent always comes before its children in pre-order, so codigos.at(pai) already
        // exists. For example, the fourth child of "01" becomes "01.04" when the width is 2.
        codigos << (pai < 0 ? numero : codigos.at(pai) + QLatin1Char('.') + numero);
        // The loop stops at the first code longer than TamanhoCodigo. The partial list is then
        // thrown away.
        cabem = codigos.constLast().size() <= TamanhoCodigo;
    }
    if (cabem)
        return codigos;
    codigos.clear();
    // The width is the digit count of n. For example, 150 items give codes 001 to 150.
    const int largura = int(QString::number(n).size());
    for (int i = 0; i < n; ++i)
        codigos << CompletaZeros(QString::number(i + 1), largura);
    return codigos;
}

} // namespace

std::vector<int> TMenuPlano::Pais() const
{
    std::vector<int> pais(Itens.size(), -1);
    // A level of k pops the stack down to k entries, so its top is the last item at level k-1. For
    // example, levels 0,1,2,1 give parents -1,0,1,0.
    std::vector<int> pilha; // the open ancestors of the current item, one per level
    for (std::size_t i = 0; i < Itens.size(); ++i) {
        const int nivel = Itens[i].Nivel;
        while (int(pilha.size()) > nivel)
            pilha.pop_back();
        pais[i] = pilha.empty() ? -1 : pilha.back();
        pilha.push_back(int(i));
    }
    return pais;
}

TMenuPlano TMenuPlano::DoDataset(TClientDataSet &dataset)
{
    TMenuPlano plano;
    // An inactive dataset gives an empty plan.
    if (!dataset.active())
        return plano;
    // Orders the rows by item code before reading, so that levels and parents follow that order.
    dataset.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    TField codigo = dataset.fieldByName(QStringLiteral("CDMENUITEM"));
    TField caption = dataset.fieldByName(QStringLiteral("DSCAPTION"));
    TField bpl = dataset.fieldByName(QStringLiteral("DSBPL"));
    TField tipo = dataset.fieldByName(QStringLiteral("NRTIPOMENU"));
    TField atalho = dataset.fieldByName(QStringLiteral("NRATALHO"));
    TField grupo = dataset.fieldByName(QStringLiteral("NRGRUPO"));
    TField nivel = dataset.fieldByName(QStringLiteral("NRNIVEL"));
    TField imagem = dataset.fieldByName(QStringLiteral("FGIMAGEM"));
    TField posicao = dataset.fieldByName(QStringLiteral("NRBUTTONLEFT"));
    // The level each item gets in the tree: a jump down of more than one level nests one step.
    int nivelAnterior = -1;
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        const QString cod = codigo.asString();
        const QString cap = caption.asString();
        // Special rows make no item. A SEP row that has a position only adds that position to the
        // toolbar separators.
        if (TConfigMenuModel::EhLinhaEspecial(cod, cap)) {
            if (cod.startsWith(QLatin1String("SEP")) && !posicao.isNull())
                plano.SeparadoresBarra.push_back(posicao.asInteger());
            continue;
        }
        TItemPlano item;
        item.Codigo = cod;
        // A leading marker flags an own caption, and the marker is stripped from Caption.
        item.CaptionPropria = !cap.isEmpty() && cap.front() == MarcaCaptionPropria;
        item.Caption = item.CaptionPropria ? cap.mid(1) : cap;
        item.Bpl = bpl.asString();
        item.TipoMenu = tipo.asInteger();
        // Only the low 16 bits of the shortcut are kept.
        item.Atalho = quint16(atalho.asInteger() & 0xffff);
        item.Grupo = grupo.asInteger();
        item.Imagem = imagem.isNull() ? QByteArray() : imagem.asBitmap();
        item.PosicaoBotao = posicao.isNull() ? -1 : posicao.asInteger();
        // Clamped to no more than one below the previous item and never below zero, so the first
        // item is always at level 0. For example, stored levels 0,3,1 become 0,1,1.
        item.Nivel = std::clamp(nivel.asInteger(), 0, nivelAnterior + 1);
        nivelAnterior = item.Nivel;
        plano.Itens.push_back(std::move(item));
    }
    // Sorted, so the separator list does not depend on the order of their rows.
    std::sort(plano.SeparadoresBarra.begin(), plano.SeparadoresBarra.end());
    return plano;
}

TMenuPlano TMenuPlano::DaArvore(const TMenuTree &tree, const TImageList &imagens, const IToolBarMirror &barra)
{
    TMenuPlano plano;
    plano.Itens.reserve(std::size_t(tree.Count()));
    QHash<int, QByteArray> bitmaps; // each image encoded once
    for (const TMenuNode *node : tree.Nodes()) {
        TItemPlano item;
        // The level comes from the node. A node without a record gives an item with only its level
        // and its image.
        item.Nivel = node->Level();
        if (const TDadosMenu *dados = node->Data()) {
            item.Codigo = dados->Codigo;
            item.Caption = dados->Caption;
            // What the writer stores as an own caption comes back behind the marker.
            item.CaptionPropria =
                dados->Caption.text() != dados->CaptionPadrao.text() || dados->Bpl.isEmpty();
            item.Bpl = dados->Bpl;
            item.TipoMenu = dados->TipoMenu;
            item.Grupo = dados->Grupo;
            item.Atalho = dados->Atalho;
            if (dados->Botao)
                item.PosicaoBotao = barra.GetPosIndex(dados->Botao);
        }
        const int imagem = node->ImageIndex();
        // An index the image list does not hold leaves Imagem empty.
        if (imagens.IsValidIndex(imagem)) {
            auto it = bitmaps.find(imagem);
            if (it == bitmaps.end())
                it = bitmaps.insert(imagem, imagens.BitmapBytes(imagem));
            item.Imagem = *it;
        }
        plano.Itens.push_back(std::move(item));
    }
    // Separators come from the toolbar's controls, not from the tree. Null controls are skipped.
    for (int i = 0; i < barra.ControlCount(); ++i) {
        const TToolControl *controle = barra.Controls(i);
        if (controle && controle->IsSeparator())
            plano.SeparadoresBarra.push_back(barra.GetPosIndex(controle));
    }
    std::sort(plano.SeparadoresBarra.begin(), plano.SeparadoresBarra.end());
    return plano;
}

void TMenuPlano::GravaMenu(TClientDataSet &dataset, const QStringList &marcas) const
{
    // The items' own Codigo values are not written: every code is made afresh from the tree order.
    const QStringList codigos = CodigosNovos(*this, Pais());
    // The code field is created TamanhoCodigo wide, the same limit CodigosNovos keeps to.
    dataset.createDataSet(LayoutsMenu::CamposMenu(TamanhoCodigo));
    // An empty screen, an empty image and a negative button position are each written as null.
    const auto nulo = [](bool vazio, const QVariant &valor) { return vazio ? QVariant() : valor; };
    for (std::size_t i = 0; i < Itens.size(); ++i) {
        const TItemPlano &item = Itens[i];
        const QString caption =
            item.CaptionPropria ? QString(MarcaCaptionPropria) + item.Caption : item.Caption;
        dataset.appendRecord({codigos.at(qsizetype(i)), caption, nulo(item.Bpl.isEmpty(), item.Bpl),
                              item.TipoMenu, int(item.Atalho), item.Grupo, item.Nivel,
                              nulo(item.Imagem.isEmpty(), item.Imagem),
                              nulo(item.PosicaoBotao < 0, item.PosicaoBotao)});
    }
    // One row per separator, coded SEP0, SEP1 and so on in sorted order, with only the position in
    // the last field.
    for (std::size_t i = 0; i < SeparadoresBarra.size(); ++i)
        dataset.appendRecord({QStringLiteral("SEP%1").arg(i), QVariant(), QVariant(), QVariant(), QVariant(),
                              QVariant(), QVariant(), QVariant(), SeparadoresBarra[i]});
    // One marking row per screen in marcas, coded "XXX_" followed by the screen code, with every
    // other field null.
    for (const QString &bpl : marcas)
        dataset.appendRecord({QString(QStringLiteral("XXX_") + bpl), QVariant(), QVariant(), QVariant(),
                              QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
}
