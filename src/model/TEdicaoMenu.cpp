#include "TEdicaoMenu.h"

#include "TConfigMenuModel.h"
#include "TPreviewEntry.h"
#include "TToolControl.h"
#include "TipoMenu.h"

#include <algorithm>

TCaminhoNo CaminhoDoNo(const TMenuNode *node)
{
    TCaminhoNo caminho;
    for (const TMenuNode *atual = node; atual; atual = atual->Parent())
        caminho.prepend(atual->Index());
    return caminho;
}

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
    const TDadosMenu &dados = *node->Data();
    TEstadoNo estado;
    estado.TipoMenu = dados.TipoMenu;
    estado.StateIndex = node->StateIndex();
    estado.EntradaVisivel = dados.MenuItem && dados.MenuItem->Visible();
    estado.BotaoVisivel = dados.Botao && dados.Botao->Visible();
    return estado;
}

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
    return node->Data()->TipoMenu >= 0 ? Desabilita(node) : Habilita(node);
}

THabilitacao TEdicaoMenu::Desabilita(TMenuNode *node)
{
    if (!node || !node->Data())
        return {};
    THabilitacao mudanca = Antes(node, false);
    m_model.DesabilitaNo(node);
    return mudanca;
}

THabilitacao TEdicaoMenu::Habilita(TMenuNode *node)
{
    if (!node || !node->Data())
        return {};
    THabilitacao mudanca = Antes(node, true);
    m_model.HabilitaNo(node);
    return mudanca;
}

// ---------------------------------------------------------------------------------------------
// Include and alter

QString TEdicaoMenu::TextoInclusao(const TValoresItem &valores)
{
    if (valores.Caption == SeparadorCaption())
        return TextoSeparador();
    return TextoItem(valores.Caption, valores.Atalho, QString(), false);
}

QString TEdicaoMenu::TextoAlteracao(const TValoresItem &valores, const QString &bpl, qint32 tipoMenu)
{
    return TextoItem(valores.Caption, valores.Atalho, bpl, tipoMenu == TipoMenu::Normal);
}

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
    node->SetText(TextoInclusao(valores));
    if (!valores.Imagem.isNull())
        inclusao.ImagemNova = AdicionaImagem(valores.Imagem);
    node->SetImageIndex(inclusao.ImagemNova);
    m_model.CriaItemMenu(node);
    MostraCaminho(node);
    node->Changed();

    TMenuTree &tree = m_model.tvwConfigMenu();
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

    node->SetText(TextoAlteracao(valores, dados.Bpl, dados.TipoMenu));
    dados.Caption = valores.Caption;
    dados.Atalho = valores.Atalho;
    dados.Grupo = valores.FixarNoFim ? 9 : 0;

    TImageList &imagens = m_model.imlImagens();
    int imagem = -1;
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
    TMovimento movimento;
    if (!node || !alvo)
        return movimento;
    TMenuTree &tree = m_model.tvwConfigMenu();
    movimento.De = CaminhoDoNo(node);
    movimento.Moveu =
        tree.MoveTo(node, alvo, comoFilho ? TNodeAttachMode::naAddChild : TNodeAttachMode::naInsert);
    tree.Select(node);
    m_model.PosicionaItemMenu(node);
    if (TDadosMenu *dados = node->Data(); dados && dados->Botao)
        m_model.tobMenus().SetButtonTag(dados->Botao, node->AbsoluteIndex());
    movimento.Para = CaminhoDoNo(node);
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
    TExclusao exclusao;
    if (!node)
        return exclusao;
    exclusao.Caminho = CaminhoDoNo(node);
    const int nivelBase = node->Level();
    IToolBarMirror &toolbar = m_model.tobMenus();
    node->Owner()->ForEachPreOrder(node, [&](TMenuNode *atual) {
        TItemExcluido item;
        item.Nivel = atual->Level() - nivelBase;
        if (const TDadosMenu *dados = atual->Data()) {
            item.Dados = *dados;
            item.Dados.MenuItem = nullptr;
            item.Dados.Botao = nullptr;
            if (dados->Botao)
                item.PosicaoBotao = toolbar.GetPosIndex(dados->Botao);
        }
        item.Texto = atual->Text();
        item.ImageIndex = atual->ImageIndex();
        item.StateIndex = atual->StateIndex();
        item.Expandido = atual->Expanded();
        exclusao.Itens.push_back(std::move(item));
    });
    m_model.LiberaNo(node);
    return exclusao;
}
