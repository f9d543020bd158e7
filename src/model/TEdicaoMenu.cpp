/*
 * Carries out the configured tree's editing commands (enabling, including, altering, dragging,
 * copying from the default tree, deleting) and takes each of them back: every command returns a
 * record of what it changed, and the matching Desfaz overload replays that record. Records find
 * their nodes by index paths from the top level, because the nodes they name may be deleted and
 * made again; a path that no longer resolves makes Desfaz do nothing. Paths are taken from the
 * tree as the command left it, so a record fits only while the tree stands that way, which taking
 * back the latest change first keeps. The toolbar is described and rebuilt as a whole through the
 * same paths, and Retrato and Restaura do this for the entire configuration.
 */
#include "TEdicaoMenu.h"

#include "TConfigMenuModel.h"
#include "TPreviewEntry.h"
#include "TToolControl.h"
#include "TipoMenu.h"

#include <algorithm>

// Prepends each node's index while climbing, so the path reads from the top level down: the second
// child of the third top-level item gives [2, 1]. A null node gives an empty path.
TCaminhoNo CaminhoDoNo(const TMenuNode *node)
{
    TCaminhoNo caminho;
    for (const TMenuNode *atual = node; atual; atual = atual->Parent())
        caminho.prepend(atual->Index());
    return caminho;
}

// Each index is checked against the child count at its level, so a stale path yields null instead
// of a wrong node. An empty path also yields null, since the loop never runs.
TMenuNode *NoDoCaminho(const TMenuTree &tree, const TCaminhoNo &caminho)
{
    TMenuNode *node = nullptr;
    for (int indice : caminho) {
        const int quantidade = node ? node->Count() : tree.TopLevelCount();
        if (indice < 0 || indice >= quantidade)
            return nullptr;
        node = node ? node->Item(indice) : tree.TopLevel(indice);
    }
    return node;
}

// ---------------------------------------------------------------------------------------------
// Enabling and disabling

TEstadoNo TEdicaoMenu::EstadoDe(const TMenuNode *node) const
{
    // The node must have a record: every caller checks Data() first or only passes nodes that have
    // one.
    const TDadosMenu &dados = *node->Data();
    TEstadoNo estado;
    estado.TipoMenu = dados.TipoMenu;
    estado.StateIndex = node->StateIndex();
    // A node with no preview entry or no button counts as not visible there.
    estado.EntradaVisivel = dados.MenuItem && dados.MenuItem->Visible();
    estado.BotaoVisivel = dados.Botao && dados.Botao->Visible();
    estado.Proprio = dados.Proprio;
    estado.Texto = node->Text();
    return estado;
}

// The subtree's states are kept in pre-order, skipping nodes without a record; Desfaz walks the
// same order and skips the same nodes, so the k-th state goes back to the k-th record.
THabilitacao TEdicaoMenu::Antes(TMenuNode *node, bool habilitar) const
{
    THabilitacao mudanca;
    mudanca.Alterou = true;
    mudanca.Habilitou = habilitar;
    mudanca.Caminho = CaminhoDoNo(node);
    node->Owner()->ForEachPreOrder(node, [&](TMenuNode *atual) {
        if (atual->Data())
            mudanca.Subarvore.push_back(EstadoDe(atual));
    });
    if (!habilitar)
        return mudanca;
    // The distance upward: 1 is the parent, 2 the grandparent. Only hidden ancestors are kept,
    // because those are the ones enabling also changes.
    int acima = 1;
    for (TMenuNode *pai = node->Parent(); pai; pai = pai->Parent(), ++acima)
        if (pai->Data() && TConfigMenuModel::Oculto(*pai->Data()))
            mudanca.Ancestrais.emplace_back(acima, EstadoDe(pai));
    return mudanca;
}

THabilitacao TEdicaoMenu::AlternaHabilitacao(TMenuNode *node)
{
    if (!node || !node->Data())
        return {};
    // A non-negative kind is enabled; a disabled one is stored as its complement, so kind 3
    // disabled is ~3 = -4.
    return node->Data()->TipoMenu >= 0 ? Desabilita(node) : Habilita(node);
}

THabilitacao TEdicaoMenu::Desabilita(TMenuNode *node)
{
    if (!node || !node->Data())
        return {};
    // Taken before the model acts, since it must hold the states as they were.
    THabilitacao mudanca = Antes(node, false);
    m_model.DesabilitaNo(node);
    return mudanca;
}

THabilitacao TEdicaoMenu::Habilita(TMenuNode *node)
{
    if (!node || !node->Data())
        return {};
    // As in Desabilita, the states are kept before HabilitaNo changes them.
    THabilitacao mudanca = Antes(node, true);
    m_model.HabilitaNo(node);
    return mudanca;
}

// ---------------------------------------------------------------------------------------------
// Include and alter

QString TEdicaoMenu::TextoInclusao(const TValoresItem &valores)
{
    // A new item has no screen code, so its text never shows one in parentheses.
    if (valores.Caption == SeparadorCaption())
        return TextoSeparador();
    return TextoItem(valores.Caption, valores.Atalho, QString(), false);
}

QString TEdicaoMenu::TextoAlteracao(const TValoresItem &valores, const QString &bpl, qint32 tipoMenu)
{
    return TextoItem(valores.Caption, valores.Atalho, bpl, tipoMenu == TipoMenu::Normal);
}

// As a child, the node goes last under the target. Otherwise Add places it among the target's
// siblings, and the move puts it right after the target unless it already stands there.
TMenuNode *TEdicaoMenu::NovoNo(TMenuNode *alvo, bool comoFilho, std::unique_ptr<TDadosMenu> dados)
{
    TMenuTree &tree = m_model.tvwConfigMenu();
    if (comoFilho)
        return tree.AddChild(alvo, std::move(dados));
    TMenuNode *node = tree.Add(alvo, std::move(dados));
    // Just after the target under the same parent.
    if (alvo) {
        TMenuNode *seguinte = alvo->GetNextSibling();
        if (seguinte && seguinte != node)
            tree.MoveTo(node, seguinte, TNodeAttachMode::naInsert);
    }
    return node;
}

// A submenu that had nothing to show has an entry now: the path down to it shows, except
// where an item is hidden from the operator.
void TEdicaoMenu::MostraCaminho(TMenuNode *node)
{
    // Climbing stops at the first ancestor without a record or entry, or hidden from the operator,
    // so a hidden submenu keeps everything above it as it was.
    for (TMenuNode *pai = node->Parent(); pai; pai = pai->Parent()) {
        TDadosMenu *dados = pai->Data();
        if (!dados || !dados->MenuItem || TConfigMenuModel::Oculto(*dados))
            return;
        if (!dados->MenuItem->Visible())
            m_model.mnuMenus().SetVisible(dados->MenuItem, true);
    }
}

int TEdicaoMenu::AdicionaImagem(const QImage &imagem)
{
    // Appends the image masked by its own transparent colour and returns the new slot's index.
    return m_model.imlImagens().AddMasked(imagem, TImageList::TransparentColor(imagem));
}

TInclusao TEdicaoMenu::Inclui(TMenuNode *selecionado, bool comoFilho, const TValoresItem &valores)
{
    auto dados = std::make_unique<TDadosMenu>();
    dados->Caption = valores.Caption;
    dados->TipoMenu = TipoMenu::CriadoPeloUsuario;
    dados->Atalho = valores.Atalho;
    dados->Grupo = valores.FixarNoFim ? 9 : 0;
    dados->Proprio = true;

    TInclusao inclusao;
    TMenuNode *node = NovoNo(selecionado, comoFilho, std::move(dados));
    // Kept before MostraCaminho makes ancestors' entries visible, so taking the inclusion back
    // restores their earlier visibility.
    inclusao.Ancestrais = EstadosAcima(node);
    node->SetText(TextoInclusao(valores));
    if (!valores.Imagem.isNull())
        inclusao.ImagemNova = AdicionaImagem(valores.Imagem);
    node->SetImageIndex(inclusao.ImagemNova);
    m_model.CriaItemMenu(node);
    MostraCaminho(node);
    node->Changed();

    TMenuTree &tree = m_model.tvwConfigMenu();
    // Including as a child leaves the parent selected and expanded; otherwise the new node is
    // selected.
    if (comoFilho && selecionado) {
        selecionado->Expand();
        tree.Select(selecionado);
    } else {
        tree.Select(node);
    }
    inclusao.No = node;
    inclusao.Caminho = CaminhoDoNo(node);
    return inclusao;
}

// Returns an empty record, which Desfaz ignores, when there is no node or record. Everything it
// will overwrite is kept first.
TAlteracao TEdicaoMenu::Altera(TMenuNode *node, const TValoresItem &valores)
{
    TAlteracao alteracao;
    if (!node || !node->Data())
        return alteracao;
    TDadosMenu &dados = *node->Data();
    alteracao.Caminho = CaminhoDoNo(node);
    alteracao.CaptionAntes = dados.Caption;
    alteracao.AtalhoAntes = dados.Atalho;
    alteracao.GrupoAntes = dados.Grupo;
    alteracao.TextoAntes = node->Text();
    alteracao.ImagemAntes = node->ImageIndex();
    alteracao.EntradaVisivelAntes = dados.MenuItem && dados.MenuItem->Visible();
    alteracao.ImagemBotaoAntes = dados.Botao ? dados.Botao->ImageIndex() : -1;

    // The text uses the node's own screen code and kind, so a Normal item keeps its code in
    // parentheses.
    node->SetText(TextoAlteracao(valores, dados.Bpl, dados.TipoMenu));
    dados.Caption = valores.Caption;
    dados.Atalho = valores.Atalho;
    dados.Grupo = valores.FixarNoFim ? 9 : 0;

    TImageList &imagens = m_model.imlImagens();
    int imagem = -1;
    // With a new image and a valid slot, the slot is overwritten and its old bitmap and mask are
    // kept for Desfaz; with no slot, a new one is appended. Without a new image, imagem stays -1,
    // and the node and its button get that.
    if (!valores.Imagem.isNull() && imagens.IsValidIndex(node->ImageIndex())) {
        // Overwritten in place: every node, entry and button showing the slot shows the new one.
        imagem = node->ImageIndex();
        alteracao.SlotAntes.emplace(imagens.GetBitmap(imagem), imagens.MaskColor(imagem));
        imagens.ReplaceMasked(imagem, valores.Imagem, TImageList::TransparentColor(valores.Imagem));
    } else if (!valores.Imagem.isNull()) {
        imagem = alteracao.ImagemNova = AdicionaImagem(valores.Imagem);
    }
    node->SetImageIndex(imagem);
    m_model.AtualizaItemMenu(node);
    if (dados.Botao)
        m_model.tobMenus().SetButtonImage(dados.Botao, imagem);
    node->Changed();
    return alteracao;
}

// ---------------------------------------------------------------------------------------------
// Dragging

TMovimento TEdicaoMenu::Move(TMenuNode *node, TMenuNode *alvo, bool comoFilho)
{
    // Both the node and the target are needed; a missing one returns a record with no paths, which
    // Desfaz ignores.
    TMovimento movimento;
    if (!node || !alvo)
        return movimento;
    TMenuTree &tree = m_model.tvwConfigMenu();
    movimento.De = CaminhoDoNo(node);
    if (const TDadosMenu *dados = node->Data(); dados && dados->Botao)
        movimento.TagAntes = dados->Botao->Tag();
    TMenuNode *paiAntes = node->Parent();
    movimento.Moveu =
        tree.MoveTo(node, alvo, comoFilho ? TNodeAttachMode::naAddChild : TNodeAttachMode::naInsert);
    tree.Select(node);
    m_model.PosicionaItemMenu(node);
    // The tag follows the node's new absolute index, since NoDoBotao looks buttons up by tag
    // first.
    if (TDadosMenu *dados = node->Data(); dados && dados->Botao)
        m_model.tobMenus().SetButtonTag(dados->Botao, node->AbsoluteIndex());
    movimento.Para = CaminhoDoNo(node);
    // The old parent's path is taken after the move, so it finds the parent in the tree as the
    // move left it, which is the tree Desfaz starts from. A top-level node gives an empty path.
    movimento.PaiAntes = CaminhoDoNo(paiAntes);
    // Dropping a node onto its own place gives the same path, and this counts as no move.
    movimento.Moveu = movimento.Moveu && movimento.Para != movimento.De;
    return movimento;
}

TCopia TEdicaoMenu::CopiaItemPadrao(TMenuNode *origem, TMenuNode *alvo, bool comoFilho)
{
    TCopia copia;
    TDadosMenu *fonte = origem ? origem->Data() : nullptr;
    if (!fonte || !alvo)
        return copia;

    auto dados = std::make_unique<TDadosMenu>();
    dados->Caption = fonte->Caption;
    dados->Bpl = fonte->Bpl;
    dados->TipoMenu = TipoMenu::Tipo(fonte->TipoMenu);
    dados->Proprio = true;
    dados->Atalho = fonte->Atalho;
    dados->Grupo = fonte->Grupo;
    TMenuNode *node = NovoNo(alvo, comoFilho, std::move(dados));
    // Kept before MostraCaminho and CanBeChanged change the ancestors, so Desfaz can restore them.
    copia.Ancestrais = EstadosAcima(node);
    // The default node's kind before the copy, which Desfaz writes back.
    copia.TipoOrigemAntes = fonte->TipoMenu;
    node->SetText(TextoDoNo(*node->Data()));
    node->SetImageIndex(origem->ImageIndex());
    m_model.CriaItemMenu(node);
    MostraCaminho(node);
    m_model.CanBeChanged(node);
    node->Changed();

    TMenuTree &tree = m_model.tvwConfigMenu();
    if (comoFilho) {
        alvo->Expand();
        tree.Select(alvo);
    } else {
        tree.Select(node);
    }

    // The default item now counts as part of the configuration.
    if (fonte->TipoMenu < 0)
        fonte->TipoMenu = TipoMenu::Complemento(fonte->TipoMenu);
    origem->Changed();

    copia.No = node;
    copia.Caminho = CaminhoDoNo(node);
    copia.Origem = CaminhoDoNo(origem);
    return copia;
}

// ---------------------------------------------------------------------------------------------
// Delete

TExclusao TEdicaoMenu::Exclui(TMenuNode *node)
{
    // Items are taken in pre-order with levels relative to the node, which is 0, before LiberaNo
    // destroys the nodes and their mirrors.
    TExclusao exclusao;
    if (!node)
        return exclusao;
    exclusao.Caminho = CaminhoDoNo(node);
    const int nivelBase = node->Level();
    node->Owner()->ForEachPreOrder(
        node, [&](TMenuNode *atual) { exclusao.Itens.push_back(ItemDe(atual, nivelBase)); });
    m_model.LiberaNo(node);
    return exclusao;
}

// Nivel is relative to nivelBase: a grandchild of the deleted node gets 2. The mirror pointers are
// cleared because the mirrors die with the node and Reinsere makes new ones.
TItemExcluido TEdicaoMenu::ItemDe(const TMenuNode *node, int nivelBase) const
{
    TItemExcluido item;
    item.Nivel = node->Level() - nivelBase;
    if (const TDadosMenu *dados = node->Data()) {
        item.Dados = *dados;
        item.Dados.MenuItem = nullptr;
        item.Dados.Botao = nullptr;
        item.EntradaVisivel = dados->MenuItem && dados->MenuItem->Visible();
        if (const TToolControl *botao = dados->Botao) {
            item.PosicaoBotao = m_model.tobMenus().GetPosIndex(botao);
            item.TagBotao = botao->Tag();
            item.ImagemBotao = botao->ImageIndex();
            item.BotaoVisivel = botao->Visible();
        }
    }
    item.Texto = node->Text();
    item.ImageIndex = node->ImageIndex();
    item.StateIndex = node->StateIndex();
    item.Expandido = node->Expanded();
    return item;
}

// ---------------------------------------------------------------------------------------------
// Taking changes back

namespace {

// Keeps a tree's observer to one reset while many nodes come back, whichever way it ends.
class TAtualizacaoArvore final
{
public:
    // EndUpdate runs in the destructor, so the tree leaves update mode even if an exception is
    // thrown.
    explicit TAtualizacaoArvore(TMenuTree &tree) : m_tree(tree) { m_tree.BeginUpdate(); }
    ~TAtualizacaoArvore() { m_tree.EndUpdate(); }
    TAtualizacaoArvore(const TAtualizacaoArvore &) = delete;
    TAtualizacaoArvore &operator=(const TAtualizacaoArvore &) = delete;

private:
    TMenuTree &m_tree;
};

// Drops the last index: a top-level path [4] gives the empty path, which callers read as the top
// level.
TCaminhoNo CaminhoDoPai(TCaminhoNo caminho)
{
    if (!caminho.isEmpty())
        caminho.removeLast();
    return caminho;
}

} // namespace

// Nearest ancestor first, stopping at the first one without a record; AplicaEstadosAcima climbs in
// the same order.
std::vector<TEstadoNo> TEdicaoMenu::EstadosAcima(const TMenuNode *node) const
{
    std::vector<TEstadoNo> estados;
    for (const TMenuNode *pai = node->Parent(); pai && pai->Data(); pai = pai->Parent())
        estados.push_back(EstadoDe(pai));
    return estados;
}

// Node and record must exist. Visibility is set on the mirrors directly instead of being worked
// out from the record.
void TEdicaoMenu::AplicaEstado(TMenuNode *node, const TEstadoNo &estado)
{
    TDadosMenu &dados = *node->Data();
    dados.TipoMenu = estado.TipoMenu;
    dados.Proprio = estado.Proprio;
    node->SetStateIndex(estado.StateIndex);
    node->SetText(estado.Texto);
    if (dados.MenuItem)
        m_model.mnuMenus().SetVisible(dados.MenuItem, estado.EntradaVisivel);
    if (dados.Botao)
        m_model.tobMenus().SetButtonVisible(dados.Botao, estado.BotaoVisivel);
    node->Changed();
}

// Stops when the climb runs out of nodes or reaches one without a record, even if states remain.
void TEdicaoMenu::AplicaEstadosAcima(TMenuNode *pai, const std::vector<TEstadoNo> &estados)
{
    for (const TEstadoNo &estado : estados) {
        if (!pai || !pai->Data())
            return;
        AplicaEstado(pai, estado);
        pai = pai->Parent();
    }
}

// A record from a null node has Alterou false and does nothing. Once the saved states run out,
// further record nodes of the subtree are left as they are.
void TEdicaoMenu::Desfaz(const THabilitacao &mudanca)
{
    TMenuNode *node = NoDoCaminho(m_model.tvwConfigMenu(), mudanca.Caminho);
    if (!mudanca.Alterou || !node)
        return;
    std::size_t proximo = 0;
    node->Owner()->ForEachPreOrder(node, [&](TMenuNode *atual) {
        if (atual->Data() && proximo < mudanca.Subarvore.size())
            AplicaEstado(atual, mudanca.Subarvore[proximo++]);
    });
    for (const auto &[acima, estado] : mudanca.Ancestrais) {
        TMenuNode *pai = node;
        // Climbs as many steps as Antes counted from the node to the hidden ancestor.
        for (int i = 0; i < acima && pai; ++i)
            pai = pai->Parent();
        if (pai && pai->Data())
            AplicaEstado(pai, estado);
    }
}

// The included node goes with its subtree and mirrors, then its ancestors get back the states kept
// before the inclusion.
void TEdicaoMenu::Desfaz(const TInclusao &inclusao)
{
    TMenuTree &tree = m_model.tvwConfigMenu();
    TMenuNode *node = NoDoCaminho(tree, inclusao.Caminho);
    if (!node)
        return;
    TMenuNode *pai = node->Parent();
    m_model.LiberaNo(node);
    AplicaEstadosAcima(pai, inclusao.Ancestrais);
    // Truncating at the index that the inclusion appended takes its image back.
    if (inclusao.ImagemNova >= 0)
        m_model.imlImagens().Truncate(inclusao.ImagemNova);
    tree.Select(pai);
}

void TEdicaoMenu::Desfaz(const TAlteracao &alteracao)
{
    TMenuNode *node = NoDoCaminho(m_model.tvwConfigMenu(), alteracao.Caminho);
    if (!node || !node->Data())
        return;
    TDadosMenu &dados = *node->Data();
    dados.Caption = alteracao.CaptionAntes;
    dados.Atalho = alteracao.AtalhoAntes;
    dados.Grupo = alteracao.GrupoAntes;
    node->SetText(alteracao.TextoAntes);
    TImageList &imagens = m_model.imlImagens();
    // The old bitmap goes back into the slot only if that slot still exists.
    if (alteracao.SlotAntes && imagens.IsValidIndex(alteracao.ImagemAntes))
        imagens.ReplaceMasked(alteracao.ImagemAntes, alteracao.SlotAntes->first, alteracao.SlotAntes->second);
    if (alteracao.ImagemNova >= 0)
        imagens.Truncate(alteracao.ImagemNova);
    node->SetImageIndex(alteracao.ImagemAntes);
    // AtualizaItemMenu sets the entry's visibility from the record, so the visibility kept before
    // the change is applied after it.
    m_model.AtualizaItemMenu(node);
    if (dados.MenuItem)
        m_model.mnuMenus().SetVisible(dados.MenuItem, alteracao.EntradaVisivelAntes);
    if (dados.Botao)
        m_model.tobMenus().SetButtonImage(dados.Botao, alteracao.ImagemBotaoAntes);
    node->Changed();
    m_model.tvwConfigMenu().Select(node);
}

// Places the node under pai (null: top level) at indice among the other children, doing nothing if
// it is already there.
void TEdicaoMenu::ColocaEm(TMenuNode *node, TMenuNode *pai, int indice)
{
    TMenuTree &tree = *node->Owner();
    const int quantidade = pai ? pai->Count() : tree.TopLevelCount();
    const auto filho = [&](int i) { return pai ? pai->Item(i) : tree.TopLevel(i); };
    const bool jaFilho = node->Parent() == pai;
    if (jaFilho && node->Index() == indice)
        return;
    // The number of siblings other than the node, the range that indice is measured in.
    const int outros = jaFilho ? quantidade - 1 : quantidade;
    if (indice < outros) {
        // When the node is already a child in front of the target, it still fills a slot, so the
        // anchor is one further. With children [a,N,b,c,d], N to 3: anchor 4 (d), result
        // [a,b,c,N,d].
        const int antesDe = jaFilho && node->Index() <= indice ? indice + 1 : indice;
        tree.MoveTo(node, filho(antesDe), TNodeAttachMode::naInsert);
        return;
    }
    // An index at or past the other children means last place, which a parent gives by adding the
    // node as its child.
    if (pai) {
        tree.MoveTo(node, pai, TNodeAttachMode::naAddChild);
        return;
    }
    // The tree adds at the end only below a node: the last top-level item steps in front.
    TMenuNode *ultimo = filho(quantidade - 1);
    if (ultimo == node)
        return;
    tree.MoveTo(node, ultimo, TNodeAttachMode::naInsert);
    tree.MoveTo(ultimo, node, TNodeAttachMode::naInsert);
}

// The node is found where the move left it, at Para.
void TEdicaoMenu::Desfaz(const TMovimento &movimento)
{
    TMenuTree &tree = m_model.tvwConfigMenu();
    TMenuNode *node = NoDoCaminho(tree, movimento.Para);
    if (!node)
        return;
    // A refused move still gave the button a new tag: that is taken back too.
    if (movimento.Moveu && !movimento.De.isEmpty()) {
        // An empty PaiAntes means the node was at the top level.
        TMenuNode *pai = movimento.PaiAntes.isEmpty() ? nullptr : NoDoCaminho(tree, movimento.PaiAntes);
        ColocaEm(node, pai, movimento.De.last());
        m_model.PosicionaItemMenu(node);
    }
    if (TDadosMenu *dados = node->Data(); dados && dados->Botao)
        m_model.tobMenus().SetButtonTag(dados->Botao, movimento.TagAntes);
    tree.Select(node);
}

void TEdicaoMenu::Desfaz(const TCopia &copia)
{
    TMenuTree &tree = m_model.tvwConfigMenu();
    TMenuNode *node = NoDoCaminho(tree, copia.Caminho);
    if (!node)
        return;
    TMenuNode *pai = node->Parent();
    m_model.LiberaNo(node);
    AplicaEstadosAcima(pai, copia.Ancestrais);
    if (TMenuNode *origem = NoDoCaminho(m_model.tvwPadrao(), copia.Origem); origem && origem->Data()) {
        origem->Data()->TipoMenu = copia.TipoOrigemAntes;
        origem->Changed();
    }
    tree.Select(pai);
}

// Rebuilds items listed in pre-order with relative levels. Level-0 items go under pai, moved to
// indice when it is not negative.
std::vector<TMenuNode *> TEdicaoMenu::Reinsere(TMenuNode *pai, int indice,
                                               const std::vector<TItemExcluido> &itens)
{
    TMenuTree &tree = m_model.tvwConfigMenu();
    std::vector<TMenuNode *> nos;
    nos.reserve(itens.size());
    std::vector<TMenuNode *> acima; // the last node made at each level
    for (const TItemExcluido &item : itens) {
        TMenuNode *node = nullptr;
        if (item.Nivel <= 0) {
            node = tree.AddChild(pai, std::make_unique<TDadosMenu>(item.Dados), item.Texto);
            if (indice >= 0)
                ColocaEm(node, pai, indice);
            acima.assign(1, node);
        } else {
            // Cutting the list to Nivel entries leaves the last node made one level up at the
            // back: with levels 0,1,2,1, the second level-1 item goes under the level-0 node.
            acima.resize(std::size_t(item.Nivel));
            node = tree.AddChild(acima.back(), std::make_unique<TDadosMenu>(item.Dados), item.Texto);
            acima.push_back(node);
        }
        node->SetImageIndex(item.ImageIndex);
        node->SetStateIndex(item.StateIndex);
        nos.push_back(node);
    }
    // Entries are made once the nodes stand, each below its parent's, in the nodes' order.
    for (std::size_t i = 0; i < nos.size(); ++i) {
        TMenuNode *node = nos[i];
        m_model.CriaItemMenu(node);
        // The entry's visibility is set from the saved item, whatever creating the entry gave it.
        if (TPreviewEntry *entrada = node->Data()->MenuItem)
            m_model.mnuMenus().SetVisible(entrada, itens[i].EntradaVisivel);
        if (itens[i].Expandido)
            node->Expand();
    }
    return nos;
}

void TEdicaoMenu::Desfaz(const TExclusao &exclusao)
{
    TMenuTree &tree = m_model.tvwConfigMenu();
    if (exclusao.Itens.empty() || exclusao.Caminho.isEmpty())
        return;
    // The parent is found from the deleted node's path without its last index; an empty result
    // means the top level.
    const TCaminhoNo caminhoPai = CaminhoDoPai(exclusao.Caminho);
    TMenuNode *pai = caminhoPai.isEmpty() ? nullptr : NoDoCaminho(tree, caminhoPai);
    const std::vector<TMenuNode *> nos = Reinsere(pai, exclusao.Caminho.last(), exclusao.Itens);

    // The buttons go back to their places, from the leftmost, among the controls that stayed.
    std::vector<std::pair<int, TControleBarra>> botoes;
    // Only items that had a button take part; their new nodes' paths tie the buttons to them.
    for (std::size_t i = 0; i < nos.size(); ++i) {
        const TItemExcluido &item = exclusao.Itens[i];
        if (item.PosicaoBotao >= 0)
            botoes.push_back(
                {item.PosicaoBotao,
                 {false, CaminhoDoNo(nos[i]), item.TagBotao, item.ImagemBotao, item.BotaoVisivel}});
    }
    if (!botoes.empty()) {
        // Inserting from the lowest position up lets each insertion shift the later ones as before
        // the deletion. A position past the end goes last: buttons at 2 and 5 in a 4-control bar
        // land at 2 and then 5, the new end.
        std::sort(botoes.begin(), botoes.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        TLayoutBarra layout = DescreveBarra();
        for (const auto &[posicao, controle] : botoes)
            layout.insert(layout.begin() + std::min<std::ptrdiff_t>(posicao, std::ptrdiff_t(layout.size())),
                          controle);
        AplicaBarra(layout);
    }
    tree.Select(nos.front());
}

// ---------------------------------------------------------------------------------------------
// The toolbar and the whole configuration

TMenuNode *TEdicaoMenu::NoDoBotao(const TToolControl *botao) const
{
    // The tag is the node's absolute index when the button was made or its node last moved.
    TMenuTree &tree = m_model.tvwConfigMenu();
    // The tag lookup is trusted only if the node's record points back at this button; otherwise
    // all nodes are searched. No match gives null.
    if (TMenuNode *node = tree.Item(botao->Tag()); node && node->Data() && node->Data()->Botao == botao)
        return node;
    for (TMenuNode *node : tree.Nodes())
        if (node->Data() && node->Data()->Botao == botao)
            return node;
    return nullptr;
}

// Describes every control in order, a button by its node's path, so the layout outlives the node
// pointers.
TLayoutBarra TEdicaoMenu::DescreveBarra() const
{
    IToolBarMirror &barra = m_model.tobMenus();
    TLayoutBarra layout;
    layout.reserve(std::size_t(barra.ControlCount()));
    for (int i = 0; i < barra.ControlCount(); ++i) {
        const TToolControl *controle = barra.Controls(i);
        TControleBarra descricao{
            controle->IsSeparator(), {}, controle->Tag(), controle->ImageIndex(), controle->Visible()};
        if (!controle->IsSeparator())
            if (const TMenuNode *node = NoDoBotao(controle))
                descricao.Caminho = CaminhoDoNo(node);
        layout.push_back(std::move(descricao));
    }
    return layout;
}

void TEdicaoMenu::AplicaBarra(const TLayoutBarra &layout)
{
    TMenuTree &tree = m_model.tvwConfigMenu();
    IToolBarMirror &barra = m_model.tobMenus();
    // The bar is cleared next, so no record may keep a pointer to one of its old controls.
    for (TMenuNode *node : tree.Nodes())
        if (node->Data())
            node->Data()->Botao = nullptr;
    barra.Clear();
    for (const TControleBarra &descricao : layout) {
        if (descricao.Separador) {
            barra.SetButtonVisible(barra.AddSeparator(), descricao.Visivel);
            continue;
        }
        TToolControl *botao = barra.AddButton(descricao.Imagem, descricao.Tag);
        barra.SetButtonVisible(botao, descricao.Visivel);
        // A button whose path no longer resolves is still added, but no node gets it.
        TMenuNode *node = descricao.Caminho.isEmpty() ? nullptr : NoDoCaminho(tree, descricao.Caminho);
        if (node && node->Data())
            node->Data()->Botao = botao;
    }
    barra.RefreshButtons();
}

// Snapshots every node of the configured tree with absolute levels, the separators' positions, the
// bar's visibility, the image count, and the default nodes marked by a negative kind.
TRetratoConfiguracao TEdicaoMenu::Retrato() const
{
    TRetratoConfiguracao retrato;
    TMenuTree &tree = m_model.tvwConfigMenu();
    retrato.Itens.reserve(std::size_t(tree.Count()));
    for (const TMenuNode *node : tree.Nodes())
        retrato.Itens.push_back(ItemDe(node, 0));
    IToolBarMirror &barra = m_model.tobMenus();
    for (int i = 0; i < barra.ControlCount(); ++i)
        if (barra.Controls(i)->IsSeparator())
            retrato.Separadores.push_back(i);
    retrato.BarraVisivel = barra.Visible();
    retrato.QuantidadeImagens = m_model.imlImagens().Count();
    const auto &padrao = m_model.tvwPadrao().Nodes();
    for (std::size_t i = 0; i < padrao.size(); ++i)
        if (padrao[i]->Data() && padrao[i]->Data()->TipoMenu < 0)
            retrato.MarcasPadrao.push_back(int(i));
    return retrato;
}

void TEdicaoMenu::Restaura(const TRetratoConfiguracao &retrato)
{
    TMenuTree &tree = m_model.tvwConfigMenu();
    IToolBarMirror &barra = m_model.tobMenus();
    // The old tree and its buttons are cleared before the snapshot's nodes come back at the top
    // level, in order.
    m_model.ClearTree(tree, true);
    std::vector<TMenuNode *> nos;
    {
        TAtualizacaoArvore atualizacao(tree);
        nos = Reinsere(nullptr, -1, retrato.Itens);
    }

    // Buttons and separators in the order of their positions.
    std::vector<std::pair<int, std::size_t>> controles; // position, item (or npos: a separator)
    // The npos entries are separators. Sorting by position puts buttons and separators back in
    // their order on the bar.
    for (int posicao : retrato.Separadores)
        controles.emplace_back(posicao, std::string::npos);
    for (std::size_t i = 0; i < retrato.Itens.size(); ++i)
        if (retrato.Itens[i].PosicaoBotao >= 0)
            controles.emplace_back(retrato.Itens[i].PosicaoBotao, i);
    std::sort(controles.begin(), controles.end());
    for (const auto &[posicao, indice] : controles) {
        if (indice == std::string::npos) {
            barra.AddSeparator();
            continue;
        }
        const TItemExcluido &item = retrato.Itens[indice];
        TToolControl *botao = barra.AddButton(item.ImagemBotao, item.TagBotao);
        barra.SetButtonVisible(botao, item.BotaoVisivel);
        nos[indice]->Data()->Botao = botao;
    }
    barra.SetVisible(retrato.BarraVisivel);
    barra.RefreshButtons();

    const auto &padrao = m_model.tvwPadrao().Nodes();
    std::vector<bool> marcado(padrao.size(), false);
    // Marks outside the default tree's range are ignored.
    for (int i : retrato.MarcasPadrao)
        if (i >= 0 && std::size_t(i) < marcado.size())
            marcado[std::size_t(i)] = true;
    for (std::size_t i = 0; i < padrao.size(); ++i) {
        TDadosMenu *dados = padrao[i]->Data();
        // Only default nodes whose mark differs from the snapshot are complemented, so a node
        // already in that state is left alone.
        if (!dados || (dados->TipoMenu < 0) == marcado[i])
            continue;
        dados->TipoMenu = TipoMenu::Complemento(dados->TipoMenu);
        padrao[i]->Changed();
    }
    if (!tree.IsEmpty())
        tree.Select(tree.GetFirstNode());
}
