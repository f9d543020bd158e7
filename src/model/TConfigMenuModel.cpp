#include "TConfigMenuModel.h"

#include "EMenuError.h"
#include "TClientDataSet.h"
#include "TFiltroResumos.h"
#include "TPedeMemoria.h"
#include "TToolControl.h"
#include "TipoMenu.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace {

const QString cdMenuItem = QStringLiteral("CDMENUITEM");

// Keeps a tree's observer to one reset for a whole load, whatever way the load ends.
class TAtualizacao
{
public:
    explicit TAtualizacao(TMenuTree &tree) : m_tree(tree) { m_tree.BeginUpdate(); }
    ~TAtualizacao() { m_tree.EndUpdate(); }
    TAtualizacao(const TAtualizacao &) = delete;
    TAtualizacao &operator=(const TAtualizacao &) = delete;

private:
    TMenuTree &m_tree;
};

bool EhSeparador(const TMenuNode *node)
{
    return node->PeekData() && node->PeekData()->Caption == SeparadorCaption();
}

// A node without children has content when it opens a screen or is a command of the host.
bool TemConteudoProprio(const TMenuNode *node)
{
    const TDadosMenu *dados = node->PeekData();
    return dados && (!dados->Bpl.isEmpty() || TipoMenu::EhComando(dados->TipoMenu));
}

QString CaptionSemAceleradores(const TDadosMenu &dados)
{
    QString caption = dados.Caption;
    return caption.remove(QLatin1Char('&'));
}

const QString nrButtonLeft = QStringLiteral("NRBUTTONLEFT");

// Whether the pruning could take anything, settled as the nodes come in pre-order: each node is
// judged when the next row leaves its subtree. It says yes for any node without content that is
// no separator, and for any separator first, last or next to another among a submenu's children;
// otherwise the pruning has nothing to do. Stored menus were saved pruned, so a load nearly
// always spares the walk over the whole tree.
class TVigiaPoda
{
public:
    void Entra(const TMenuNode *node)
    {
        const auto nivel = std::size_t(std::max(node->Level(), 0));
        Fecha(nivel);
        const bool separador = EhSeparador(node);
        if (nivel > 0) {
            TAberto &pai = m_abertos[nivel - 1];
            m_poda = m_poda || (separador && (!pai.temFilhos || pai.ultimoSeparador));
            pai.temFilhos = true;
            pai.ultimoSeparador = separador;
        }
        m_abertos.push_back({TemConteudoProprio(node), separador});
    }

    bool PodeHaverPoda()
    {
        Fecha(0);
        return m_poda;
    }

private:
    struct TAberto
    {
        bool conteudoProprio;
        bool separador;
        bool temFilhos = false;
        bool conteudoFilhos = false;
        bool ultimoSeparador = false;
    };

    // The open nodes at this level and below are complete.
    void Fecha(std::size_t nivel)
    {
        while (m_abertos.size() > nivel) {
            const TAberto no = m_abertos.back();
            m_abertos.pop_back();
            const bool conteudo = no.temFilhos ? no.conteudoFilhos : no.conteudoProprio;
            m_poda = m_poda || (!conteudo && !no.separador) || (no.temFilhos && no.ultimoSeparador);
            if (!m_abertos.empty())
                m_abertos.back().conteudoFilhos = m_abertos.back().conteudoFilhos || conteudo;
        }
    }

    std::vector<TAberto> m_abertos; // the node open at each level, the top first
    bool m_poda = false;
};

// The columns of a menu dataset, found once for the whole load.
struct TCamposMenu
{
    explicit TCamposMenu(TClientDataSet &dataset)
        : codigo(dataset.fieldByName(cdMenuItem)), caption(dataset.fieldByName(QStringLiteral("DSCAPTION"))),
          bpl(dataset.fieldByName(QStringLiteral("DSBPL"))),
          tipo(dataset.fieldByName(QStringLiteral("NRTIPOMENU"))),
          atalho(dataset.fieldByName(QStringLiteral("NRATALHO"))),
          grupo(dataset.fieldByName(QStringLiteral("NRGRUPO"))),
          nivel(dataset.fieldByName(QStringLiteral("NRNIVEL"))),
          imagem(dataset.fieldByName(QStringLiteral("FGIMAGEM")))
    {
    }
    TField codigo, caption, bpl, tipo, atalho, grupo, nivel, imagem;
};

// A cell's text as TField::asString gives it, without copying a text cell (nearly all of them).
const QString &TextoCelula(const TCell &cell, const TField &campo, QString &rascunho)
{
    if (const auto *texto = std::get_if<QString>(&cell))
        return *texto;
    rascunho = campo.asString();
    return rascunho;
}

int InteiroCelula(const TCell &cell, const TField &campo)
{
    if (const auto *numero = std::get_if<qint32>(&cell))
        return *numero;
    return campo.asInteger(); // a text column, null or an error: as the field says
}

bool EhNula(const TCell &cell)
{
    return std::holds_alternative<std::monostate>(cell);
}

// Each row's texts miss the cache, and the load waits for them one at a time: the memory is asked
// for the cells of a row further ahead, and for the texts of a row nearer, while this one loads.
void PedeLinhasAdiante(const TClientDataSet &dataset, const TCamposMenu &campos)
{
    constexpr int Adiante = 6;
    const std::span<const TCell> longe = dataset.cellsAhead(2 * Adiante);
    PedeLinhas(longe.data(), longe.size_bytes());
    const std::span<const TCell> perto = dataset.cellsAhead(Adiante);
    if (perto.empty())
        return;
    for (const TField *campo : {&campos.codigo, &campos.caption, &campos.bpl})
        if (const auto *texto = std::get_if<QString>(&perto[std::size_t(campo->index())]))
            PedeContagem(*texto); // written as the record takes the text
}

} // namespace

// A load reads the group grants afresh and decodes each distinct image once.
class TConfigMenuModel::TConcessoesDaCarga
{
public:
    explicit TConcessoesDaCarga(TConfigMenuModel &model) : m_model(model)
    {
        m_model.m_concessoes.reset();
        m_model.m_imagensLidas.clear();
    }
    ~TConcessoesDaCarga() { m_model.m_imagensLidas.clear(); }
    TConcessoesDaCarga(const TConcessoesDaCarga &) = delete;
    TConcessoesDaCarga &operator=(const TConcessoesDaCarga &) = delete;

private:
    TConfigMenuModel &m_model;
};

struct TConfigMenuModel::TCamposGravacao
{
    explicit TCamposGravacao(TClientDataSet &dataset)
        : dataset(dataset), campos{dataset.fields(0), dataset.fields(1), dataset.fields(2), dataset.fields(3),
                                   dataset.fields(4), dataset.fields(5), dataset.fields(6), dataset.fields(7),
                                   dataset.fields(8), dataset.fields(9), dataset.fields(10)}
    {
    }
    TClientDataSet &dataset;
    std::array<TField, 11> campos;
    QHash<int, QByteArray> bitmaps; // each image is encoded once per save
};

TConfigMenuModel::TConfigMenuModel(IMenuMirror &mnuMenus, IToolBarMirror &tobMenus)
    : m_mnuMenus(mnuMenus), m_tobMenus(tobMenus)
{
}

bool TConfigMenuModel::EhLinhaEspecial(const QString &codigo, const QString &caption)
{
    // Every row of a load comes through here: the first letter rules out nearly all of them.
    const char16_t inicial = codigo.isEmpty() ? u'\0' : codigo.front().unicode();
    if ((inicial == u'S' && codigo.startsWith(QLatin1String("SEP"))) ||
        (inicial == u'X' && codigo.startsWith(QLatin1String("XXX"))) ||
        (inicial == u'V' && codigo == QLatin1String("VERSAO")))
        return true;
    return caption.size() == 8 && caption.at(1) == QLatin1Char('.') && caption.at(4) == QLatin1Char('.');
}

void TConfigMenuModel::LoadTree(TMenuTree &tree, TClientDataSet &dataset, bool MontaMenu, bool ValidaGrupo)
{
    m_mnuMenus.SetImages(nullptr);
    ClearTree(tree, MontaMenu);
    TConcessoesDaCarga concessoes(*this);
    TCargaBotoes botoes;
    {
        TAtualizacao atualizacao(tree);
        try {
            CarregaItens(tree, dataset, ValidaGrupo, MontaMenu, botoes);
            MarcaItensPadrao(botoes.marcas);
        } catch (...) {
            // The nodes made so far stay, each with its preview entry, as everywhere else, and
            // the marks read so far are made.
            MarcaItensPadrao(botoes.marcas);
            if (MontaMenu)
                for (TMenuNode *node : tree.Nodes())
                    CriaItemMenu(node);
            throw;
        }

        if (botoes.podaPossivel) {
            m_podados = &botoes.podados;
            RemoveItensVazios(tree);
            m_podados = nullptr;
        }
        if (MontaMenu) {
            // Preview entries are placed once the pruning has settled which nodes stay, so that
            // it never has to take entries out of the middle of a menu.
            for (TMenuNode *node : tree.Nodes())
                ColocaItemMenu(node);
            AjustaMenuVisivelDaCarga(tree);
            MontaBarraBotoes(tree, botoes);
            m_tobMenus.RefreshButtons();
            // The dataset is left ordered by toolbar position, its cursor after the last row.
            dataset.setIndexFieldNames(nrButtonLeft);
            dataset.last();
            dataset.next();
        }
    }
    if (MontaMenu)
        m_mnuMenus.SetImages(&m_imlImagens);
    if (!tree.IsEmpty())
        tree.Select(tree.GetFirstNode());
}

// One node per item row, in the text order of the item codes, nested by level. The toolbar
// rows are noted on the way, each with the node its item made.
void TConfigMenuModel::CarregaItens(TMenuTree &tree, TClientDataSet &dataset, bool ValidaGrupo,
                                    bool MontaMenu, TCargaBotoes &botoes)
{
    dataset.setIndexFieldNames(cdMenuItem);
    TCamposMenu campos(dataset);
    TField posicao = dataset.fieldByName(nrButtonLeft);
    // The grants are looked up once for the load; none when the groups grant nothing.
    const TConcessoesGrupo *concessoes = Concessoes();
    const bool validaGrupo = ValidaGrupo && concessoes;
    const bool operador = m_contexto.FTipoOperGrup == QLatin1String("O");
    TMenuNode *atual = nullptr;
    QString rascunhoCodigo;
    QString rascunhoCaption;
    QString rascunhoBpl;
    const QString nenhumCodigo;
    const QString *codigoAnterior = &nenhumCodigo; // then the last node's, alive for the whole load
    TVigiaPoda poda;
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        PedeLinhasAdiante(dataset, campos);
        const std::span<const TCell> linha = dataset.currentCells();
        const auto celula = [&linha](const TField &campo) -> const TCell & {
            return linha[std::size_t(campo.index())];
        };
        const QString &codigo = TextoCelula(celula(campos.codigo), campos.codigo, rascunhoCodigo);
        const QString &caption = TextoCelula(celula(campos.caption), campos.caption, rascunhoCaption);
        const bool temPosicao = !EhNula(celula(posicao));
        if (EhLinhaEspecial(codigo, caption)) {
            if (codigo.startsWith(QLatin1String("XXX"))) {
                // The default tree does not change while another tree loads: its marks are
                // applied together at the end, in the same order.
                if (&tree == &m_tvwPadrao)
                    MarcaItemPadrao(codigo.mid(4));
                else
                    botoes.marcas.push_back(codigo.mid(4));
            }
            if (temPosicao)
                botoes.linhas.push_back({InteiroCelula(celula(posicao), posicao), codigo, nullptr});
            continue;
        }

        TDadosMenu dados;
        dados.Codigo = codigo;
        if (!caption.isEmpty() && caption.front() == MarcaCaptionPropria) {
            // The marker is taken off before the cut, so an own caption of full length
            // keeps its last character.
            dados.Caption = caption.mid(1);
        } else {
            dados.Caption = caption;
            dados.CaptionPadrao = caption;
        }
        dados.Bpl = TextoCelula(celula(campos.bpl), campos.bpl, rascunhoBpl);
        dados.TipoMenu = InteiroCelula(celula(campos.tipo), campos.tipo);
        const bool temBpl = !dados.Bpl.isEmpty();
        const bool concedido = temBpl && concessoes && concessoes->Contem(dados.Bpl, dados.Bpl.resumo());
        if (validaGrupo && temBpl && !concedido)
            dados.TipoMenu = TipoMenu::Complemento(dados.TipoMenu);
        dados.Atalho = quint16(InteiroCelula(celula(campos.atalho), campos.atalho) & 0xffff);
        dados.Grupo = InteiroCelula(celula(campos.grupo), campos.grupo);

        // Levels nest one step at a time; a level above the top (negative) counts as the top.
        const int nivel = InteiroCelula(celula(campos.nivel), campos.nivel);
        if (!atual || nivel > atual->Level()) {
            atual = tree.AddChildFromRecord(atual, std::move(dados));
        } else {
            while (nivel < atual->Level() && atual->Parent())
                atual = atual->Parent();
            atual = tree.AddFromRecord(atual, std::move(dados));
        }
        poda.Entra(atual);
        // Rows come in code order, so a repeated code follows its first row. A code cut to the
        // record's length names no node.
        const QString &guardado = atual->PeekData()->Codigo;
        botoes.codigosRepetidos = botoes.codigosRepetidos || guardado == *codigoAnterior;
        codigoAnterior = &guardado;
        if (temPosicao)
            botoes.linhas.push_back(
                {InteiroCelula(celula(posicao), posicao), codigo, guardado == codigo ? atual : nullptr});

        if (operador && concedido)
            MarcaConcedido(atual, true);
        if (!EhNula(celula(campos.imagem)))
            atual->SetImageIndex(AdicionaImagem(campos.imagem.asBitmap(), codigo));
        atual->SetStateIndex(IndiceEstado(*atual->PeekData()));
        if (MontaMenu) {
            // The entry takes the record's texts now, while they are at hand; it is placed
            // once the pruning is done.
            atual->PeekData()->MenuItem = m_mnuMenus.CreateEntry();
            AtualizaItemMenu(atual);
        }
    }
    botoes.podaPossivel = poda.PodeHaverPoda();
}

int TConfigMenuModel::AdicionaImagem(const QByteArray &bitmap, const QString &codigo)
{
    // The same bitmap on many items is read and masked once per load; the others share it.
    auto lida = m_imagensLidas.constFind(bitmap);
    if (lida != m_imagensLidas.constEnd() && m_imlImagens.IsValidIndex(*lida))
        return m_imlImagens.AddCopy(*lida);
    const QImage imagem = TImageList::LoadBitmap(bitmap);
    if (imagem.isNull())
        throw EMenuError(QStringLiteral("A imagem do item %1 do menu não é um bitmap válido; o menu não "
                                        "foi carregado por inteiro.")
                             .arg(codigo));
    const int indice = m_imlImagens.AddMasked(imagem, TImageList::TransparentColor(imagem));
    m_imagensLidas.insert(bitmap, indice);
    return indice;
}

void TConfigMenuModel::ClearTree(TMenuTree &tree, bool LimpaBotoes)
{
    TAtualizacao atualizacao(tree);
    // Each node's mirrors go right before the node: their texts are the node's, still at hand.
    tree.Clear([this, LimpaBotoes](TMenuNode *node) {
        TDadosMenu *dados = node->PeekData();
        if (!dados)
            return;
        if (dados->MenuItem)
            m_mnuMenus.DestroyEntry(std::exchange(dados->MenuItem, nullptr));
        TToolControl *botao = std::exchange(dados->Botao, nullptr);
        if (botao && !LimpaBotoes) // otherwise the Clear below takes it with all the others
            m_tobMenus.DestroyButton(botao);
    });
    if (LimpaBotoes) {
        m_tobMenus.Clear();
        m_tobMenus.SetVisible(false);
    }
}

// The first default node of each marked screen, found in one walk over the default tree
// without an index of all its items.
void TConfigMenuModel::MarcaItensPadrao(const std::vector<QString> &marcas)
{
    QHash<QString, TMenuNode *> primeiro;
    primeiro.reserve(qsizetype(marcas.size()));
    // The screens' digests rule out nearly every default node without reading its screen code.
    TFiltroResumos resumos(marcas.size());
    for (const QString &bpl : marcas) {
        if (bpl.isEmpty()) // a mark without a screen code names no item
            continue;
        primeiro.insert(bpl, nullptr);
        resumos.Marca(ResumoDobrado(bpl));
    }
    if (primeiro.isEmpty())
        return;
    qsizetype faltam = primeiro.size();
    const auto &nodes = m_tvwPadrao.Nodes();
    // The nodes themselves are read only for the few whose digest may be marked, and each of
    // them is asked of the memory some steps before it is read.
    const auto &resumosBpl = m_tvwPadrao.BplDigests();
    std::vector<TMenuNode *> candidatos;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (resumos.Pode(resumosBpl[i]))
            candidatos.push_back(nodes[i]);
    constexpr std::size_t Adiante = 4;
    for (std::size_t c = 0; c < candidatos.size(); ++c) {
        if (c + 2 * Adiante < candidatos.size())
            PedeLinhas(candidatos[c + 2 * Adiante], 128); // its links and the start of its record
        if (c + Adiante < candidatos.size())
            if (const TDadosMenu *adiante = candidatos[c + Adiante]->PeekData())
                PedeLinhas(adiante->Bpl.text().constData());
        TMenuNode *node = candidatos[c];
        const TDadosMenu *dados = node->PeekData();
        if (!dados || dados->Bpl.isEmpty())
            continue;
        const auto it = primeiro.find(dados->Bpl);
        if (it == primeiro.end() || *it)
            continue;
        *it = node;
        if (--faltam == 0)
            break;
    }
    for (const QString &bpl : marcas) {
        TMenuNode *node = primeiro.value(bpl, nullptr);
        if (!node)
            continue;
        node->Data()->TipoMenu = TipoMenu::Complemento(node->Data()->TipoMenu);
        node->Changed();
        node->MakeVisible();
    }
}

void TConfigMenuModel::MarcaItemPadrao(const QString &bpl)
{
    if (bpl.isEmpty()) // a mark without a screen code names no item
        return;
    TMenuNode *node = m_tvwPadrao.FindByBpl(bpl);
    if (!node)
        return;
    node->Data()->TipoMenu = TipoMenu::Complemento(node->Data()->TipoMenu);
    node->Changed();
    node->MakeVisible();
}

// Nodes without content go, and separators at the start or the end of a submenu or next to
// another one; top-level commands keep their subtrees, and top-level separators stay. Whether a
// node has content depends only on its subtree as it stands, so every flag is settled first, in
// one backward walk over the pre-order list (children before their parents), and the nodes go
// afterwards.
void TConfigMenuModel::RemoveItensVazios(TMenuTree &tree)
{
    TAtualizacao atualizacao(tree);
    const std::vector<TMenuNode *> nodes = tree.Nodes(); // a copy: the removals change the tree's
    const std::size_t total = nodes.size();
    std::vector<char> conteudo(total, 0);
    std::vector<std::size_t> fim(total, 0); // one past the last node of each subtree
    for (std::size_t i = total; i-- > 0;) {
        const TMenuNode *node = nodes[i];
        if (!node->HasChildren()) {
            conteudo[i] = TemConteudoProprio(node);
            fim[i] = i + 1;
            continue;
        }
        bool tem = false;
        for (int c = 0; c < node->Count() && !tem; ++c)
            tem = conteudo[std::size_t(node->Item(c)->AbsoluteIndex())] != 0;
        conteudo[i] = tem;
        fim[i] = fim[std::size_t(node->GetLastChild()->AbsoluteIndex())];
    }

    // The children each submenu loses, noted before anything goes: absolute indexes hold while
    // the tree is unchanged.
    std::vector<std::pair<TMenuNode *, std::vector<bool>>> remocoes;
    std::vector<int> ficam;
    const auto marcaFilhos = [&](TMenuNode *pai) {
        std::vector<bool> remover(std::size_t(pai->Count()), false);
        bool algum = false;
        ficam.clear();
        for (int c = 0; c < pai->Count(); ++c) {
            const TMenuNode *filho = pai->Item(c);
            if (!conteudo[std::size_t(filho->AbsoluteIndex())] && !EhSeparador(filho)) {
                remover[std::size_t(c)] = algum = true;
                continue;
            }
            ficam.push_back(c);
        }
        // Separators are examined from the last to the first, against the children still there.
        int seguinte = -1;
        for (int k = int(ficam.size()) - 1; k >= 0; --k) {
            const int i = ficam[std::size_t(k)];
            if (EhSeparador(pai->Item(i))) {
                const bool ultimo = seguinte < 0;
                const bool juntoAoSeguinte = !ultimo && EhSeparador(pai->Item(seguinte));
                const bool primeiro = k == 0;
                const bool juntoAoAnterior = !primeiro && EhSeparador(pai->Item(ficam[std::size_t(k - 1)]));
                if (ultimo || juntoAoSeguinte || primeiro || juntoAoAnterior) {
                    remover[std::size_t(i)] = algum = true;
                    continue;
                }
            }
            seguinte = i;
        }
        if (algum)
            remocoes.emplace_back(pai, std::move(remover));
    };

    std::vector<bool> removerTopo(std::size_t(tree.TopLevelCount()), false);
    for (int t = 0; t < tree.TopLevelCount(); ++t) {
        const TMenuNode *topo = tree.TopLevel(t);
        if (!topo->PeekData() || TipoMenu::EhComando(topo->PeekData()->TipoMenu))
            continue;
        const auto indice = std::size_t(topo->AbsoluteIndex());
        if (!conteudo[indice] && !EhSeparador(topo))
            removerTopo[std::size_t(t)] = true;
        for (std::size_t i = indice; i < fim[indice]; ++i)
            if (nodes[i]->HasChildren())
                marcaFilhos(nodes[i]);
    }

    // Deepest submenus first, as the flags were noted in pre-order: a submenu's removals only
    // touch nodes below it, so every submenu still to be done is alive.
    for (auto it = remocoes.rbegin(); it != remocoes.rend(); ++it)
        RemoveFilhos(tree, it->first, it->second);
    RemoveFilhos(tree, nullptr, removerTopo);
}

void TConfigMenuModel::RemoveFilhos(TMenuTree &tree, TMenuNode *parent, const std::vector<bool> &remover)
{
    bool algum = false;
    for (std::size_t i = 0; i < remover.size(); ++i) {
        if (!remover[i])
            continue;
        algum = true;
        LiberaEspelhos(tree, parent ? parent->Item(int(i)) : tree.TopLevel(int(i)));
    }
    if (algum)
        tree.DeleteChildren(parent, remover);
}

void TConfigMenuModel::LiberaEspelhos(TMenuTree &tree, TMenuNode *node)
{
    tree.ForEachPostOrderReverse(node, [this](TMenuNode *current) {
        if (m_podados)
            m_podados->insert(current);
        TDadosMenu *dados = current->PeekData();
        if (!dados)
            return;
        if (dados->MenuItem)
            m_mnuMenus.DestroyEntry(std::exchange(dados->MenuItem, nullptr));
        if (dados->Botao)
            m_tobMenus.DestroyButton(std::exchange(dados->Botao, nullptr));
    });
}

void TConfigMenuModel::LiberaNo(TMenuNode *node)
{
    if (!node)
        return;
    TMenuTree &tree = *node->Owner();
    LiberaEspelhos(tree, node);
    tree.Delete(node);
}

void TConfigMenuModel::AjustaMenuVisivel()
{
    AjustaMenuVisivel(m_tvwConfigMenu);
}

void TConfigMenuModel::AjustaMenuVisivel(TMenuTree &tree)
{
    AjustaMenuVisivel(tree, 0, tree.Nodes().size());
}

// The entries of the nodes between two positions of the pre-order list, which hold whole
// subtrees: visible with content (or as separators) unless hidden.
void TConfigMenuModel::AjustaMenuVisivel(TMenuTree &tree, std::size_t inicio, std::size_t fim)
{
    // Children come before their parent when the pre-order list is walked backwards.
    const auto &nodes = tree.Nodes();
    std::vector<char> conteudo(fim - inicio, 0);
    for (std::size_t i = fim; i-- > inicio;) {
        TMenuNode *node = nodes[i];
        bool tem = false;
        if (!node->HasChildren()) {
            tem = TemConteudoProprio(node);
        } else {
            for (int c = 0; c < node->Count() && !tem; ++c)
                tem = conteudo[std::size_t(node->Item(c)->AbsoluteIndex()) - inicio] != 0;
        }
        conteudo[i - inicio] = tem;
        const TDadosMenu *dados = node->PeekData();
        if (!dados || !dados->MenuItem)
            continue;
        const bool visivel = (tem || dados->Caption == SeparadorCaption()) && !Oculto(*dados);
        m_mnuMenus.SetVisible(dados->MenuItem, visivel);
    }
}

// After a load's pruning every node left has content or is a separator, and the entries were
// made visible unless hidden: only the subtrees that the pruning leaves alone need the walk.
void TConfigMenuModel::AjustaMenuVisivelDaCarga(TMenuTree &tree)
{
    const auto &nodes = tree.Nodes();
    for (int t = 0; t < tree.TopLevelCount(); ++t) {
        const TMenuNode *topo = tree.TopLevel(t);
        if (topo->PeekData() && !TipoMenu::EhComando(topo->PeekData()->TipoMenu))
            continue;
        const auto inicio = std::size_t(topo->AbsoluteIndex());
        const std::size_t fim =
            t + 1 < tree.TopLevelCount() ? std::size_t(tree.TopLevel(t + 1)->AbsoluteIndex()) : nodes.size();
        AjustaMenuVisivel(tree, inicio, fim);
    }
}

void TConfigMenuModel::MontaBarraBotoes(TMenuTree &tree, TCargaBotoes &botoes)
{
    // Rows of equal position keep the order of their item codes, whatever order they came in.
    std::stable_sort(botoes.linhas.begin(), botoes.linhas.end(),
                     [](const TLinhaBotao &a, const TLinhaBotao &b) {
                         return a.posicao != b.posicao ? a.posicao < b.posicao : a.codigo < b.codigo;
                     });

    for (const TLinhaBotao &linha : botoes.linhas) {
        if (linha.codigo.startsWith(QLatin1String("SEP"))) {
            m_tobMenus.AddSeparator();
            continue;
        }
        // The first node with the row's code: the row's own node unless a code repeats or the
        // row made none, and none at all when the pruning took it.
        TMenuNode *node = linha.node;
        if (!node || botoes.codigosRepetidos)
            node = tree.FindByCodigo(linha.codigo);
        else if (botoes.podados.contains(node))
            node = nullptr;
        if (!node || node->PeekData()->Botao) // a second row for the same item adds no second button
            continue;
        TDadosMenu *dados = node->PeekData();
        dados->Botao = m_tobMenus.AddButton(node->ImageIndex(), node->AbsoluteIndex());
        m_tobMenus.SetButtonVisible(dados->Botao, !Oculto(*dados));
    }
    m_tobMenus.SetVisible(true);
}

bool TConfigMenuModel::TemConcessoesGrupo() const
{
    const TClientDataSet *grupo = m_contexto.cdsConfigGrupo;
    return grupo && grupo->active() && grupo->recordCount() > 0;
}

TConcessoesGrupo TConfigMenuModel::LeConcessoes() const
{
    TClientDataSet &grupo = *m_contexto.cdsConfigGrupo;
    TConcessoesGrupo concessoes(grupo.recordCount());
    const int posicao = grupo.recNo();
    TField bpl = grupo.fieldByName(QStringLiteral("DSBPL"));
    for (grupo.first(); !grupo.eof(); grupo.next())
        concessoes.Insere(bpl.asString());
    if (posicao > 0)
        grupo.setRecNo(posicao);
    return concessoes;
}

const TConcessoesGrupo *TConfigMenuModel::Concessoes()
{
    if (!TemConcessoesGrupo())
        return nullptr;
    // The grants are read into an index once and kept while the editor holds the same dataset
    // with the same rows: a drop looks up one screen, not the whole table.
    TClientDataSet *grupo = m_contexto.cdsConfigGrupo;
    if (!m_concessoes || m_concessoesDe != grupo || m_concessoesLinhas != grupo->recordCount()) {
        m_concessoes = LeConcessoes();
        m_concessoesDe = grupo;
        m_concessoesLinhas = grupo->recordCount();
    }
    return &*m_concessoes;
}

bool TConfigMenuModel::GrupoConcede(const QString &bpl)
{
    const TConcessoesGrupo *concessoes = Concessoes();
    return concessoes && concessoes->Contem(bpl);
}

void TConfigMenuModel::CanBeChanged(TMenuNode *node)
{
    if (!node || !node->Data() || node->Data()->Bpl.isEmpty() || !GrupoConcede(node->Data()->Bpl))
        return;
    MarcaConcedido(node, false);
}

// The granted node and its ancestors are no longer the operator's own. While a tree loads, an
// ancestor already marked had its own ancestors marked with it, so the walk stops there.
void TConfigMenuModel::MarcaConcedido(TMenuNode *node, bool carga)
{
    for (TMenuNode *atual = node; atual && atual->PeekData(); atual = atual->Parent()) {
        TDadosMenu *dados = atual->PeekData();
        if (carga && atual != node && !dados->Proprio)
            break;
        dados->Proprio = false;
        if (dados->TipoMenu < 0) {
            atual->SetStateIndex(-1);
            if (dados->MenuItem)
                m_mnuMenus.SetVisible(dados->MenuItem, true);
        }
        atual->Changed();
    }
}

void TConfigMenuModel::MostraNo(TMenuNode *node, bool visivel)
{
    TDadosMenu &dados = *node->Data();
    if (dados.MenuItem)
        m_mnuMenus.SetVisible(dados.MenuItem, visivel);
    if (dados.Botao)
        m_tobMenus.SetButtonVisible(dados.Botao, visivel);
    node->SetStateIndex(visivel ? -1 : 1);
    // A Normal item shows its screen code only while it is enabled.
    if (!dados.Bpl.isEmpty() && TipoMenu::Tipo(dados.TipoMenu) == TipoMenu::Normal)
        node->SetText(TextoDoNo(dados));
    node->Changed();
}

void TConfigMenuModel::MostraEstado(TMenuNode *node)
{
    if (node && node->Data())
        MostraNo(node, !Oculto(*node->Data()));
}

void TConfigMenuModel::DesabilitaNo(TMenuNode *node)
{
    if (!node)
        return;
    node->Owner()->ForEachPreOrder(node, [this](TMenuNode *atual) {
        TDadosMenu *dados = atual->Data();
        if (!dados)
            return;
        if (dados->TipoMenu >= 0)
            dados->TipoMenu = TipoMenu::Complemento(dados->TipoMenu);
        MostraNo(atual, false);
    });
}

void TConfigMenuModel::HabilitaNo(TMenuNode *node)
{
    if (!node)
        return;
    node->Owner()->ForEachPreOrder(node, [this](TMenuNode *atual) {
        TDadosMenu *dados = atual->Data();
        if (!dados)
            return;
        if (dados->TipoMenu < 0)
            dados->TipoMenu = TipoMenu::Complemento(dados->TipoMenu);
        MostraNo(atual, true);
    });
    for (TMenuNode *pai = node->Parent(); pai; pai = pai->Parent()) {
        TDadosMenu *dados = pai->Data();
        if (!dados || !Oculto(*dados))
            continue;
        dados->TipoMenu = TipoMenu::Complemento(dados->TipoMenu);
        MostraNo(pai, true);
    }
}

void TConfigMenuModel::CriaItemMenu(TMenuNode *node)
{
    TDadosMenu *dados = node ? node->PeekData() : nullptr;
    if (!dados)
        return;
    if (!dados->MenuItem)
        dados->MenuItem = m_mnuMenus.CreateEntry();
    AtualizaItemMenu(node);
    PosicionaItemMenu(node);
}

// A loaded node's entry, made while the node was: shown as its record says and placed.
void TConfigMenuModel::ColocaItemMenu(TMenuNode *node)
{
    TDadosMenu *dados = node->PeekData();
    if (!dados || !dados->MenuItem) {
        CriaItemMenu(node);
        return;
    }
    m_mnuMenus.SetVisible(dados->MenuItem, !Oculto(*dados));
    PosicionaItemMenu(node);
}

void TConfigMenuModel::AtualizaItemMenu(TMenuNode *node)
{
    TDadosMenu *dados = node ? node->PeekData() : nullptr;
    if (!dados || !dados->MenuItem)
        return;
    TPreviewAttributes atributos;
    atributos.caption = dados->Caption;
    atributos.shortcut = dados->Atalho;
    atributos.groupIndex = dados->Grupo & 0xff;
    atributos.imageIndex = node->ImageIndex();
    atributos.hint = dados->Bpl;
    atributos.checked = TipoMenu::TemMarca(dados->TipoMenu);
    m_mnuMenus.SetAttributes(dados->MenuItem, std::move(atributos));
    m_mnuMenus.SetVisible(dados->MenuItem, !Oculto(*dados));
}

void TConfigMenuModel::PosicionaItemMenu(TMenuNode *node)
{
    TDadosMenu *dados = node ? node->PeekData() : nullptr;
    if (!dados || !dados->MenuItem)
        return;
    TMenuNode *pai = node->Parent();
    TPreviewEntry *entradaPai = pai && pai->PeekData() ? pai->PeekData()->MenuItem : nullptr;
    const bool jaNoLugar = dados->MenuItem->Attached() && dados->MenuItem->Parent() == entradaPai;
    if (!jaNoLugar)
        m_mnuMenus.AddEntry(entradaPai, dados->MenuItem);
    m_mnuMenus.SetMenuIndex(dados->MenuItem, node->Index());
}

int TConfigMenuModel::LarguraCodigo(int quantidadeFilhos)
{
    // Two digits as always while they suffice; more for every child of a larger parent, so
    // that the codes of siblings keep one width and their text order stays their tree order.
    int largura = 2;
    for (qint64 limite = 100; quantidadeFilhos >= limite; limite *= 10)
        ++largura;
    return largura;
}

void TConfigMenuModel::ValidaCodigos(TClientDataSet &dataset)
{
    const int limite = dataset.fields(2).size();
    if (limite <= 0)
        return;
    TMenuTree &tree = m_tvwConfigMenu;
    const auto &nodes = tree.Nodes();
    std::vector<int> tamanho(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        TMenuNode *node = nodes[i];
        TMenuNode *pai = node->Parent();
        const int irmaos = pai ? pai->Count() : tree.TopLevelCount();
        const int base = pai ? tamanho[std::size_t(pai->AbsoluteIndex())] + 1 : 0;
        tamanho[i] = base + LarguraCodigo(irmaos);
        if (tamanho[i] <= limite)
            continue;
        const QString caption = node->Data() ? CaptionSemAceleradores(*node->Data()) : node->Text();
        throw EMenuError(
            QStringLiteral("O menu não foi salvo: o item \"%1\" está no nível %2 e o código dele "
                           "teria %3 caracteres, mas a coluna de códigos guarda no máximo %4. "
                           "Leve esse item para um nível mais acima e salve de novo.")
                .arg(caption)
                .arg(node->Level() + 1)
                .arg(tamanho[i])
                .arg(limite));
    }
}

void TConfigMenuModel::SaveToCDS(TClientDataSet &dataset)
{
    if (m_tvwConfigMenu.IsEmpty())
        return;
    ValidaCodigos(dataset);
    TCamposGravacao campos(dataset);
    for (int i = 0; i < m_tvwConfigMenu.TopLevelCount(); ++i)
        GravaNo(campos, m_tvwConfigMenu.TopLevel(i), QString());
    GravaSeparadores(campos);
}

// Writes a node and then its whole subtree in pre-order, each with a fresh item code.
void TConfigMenuModel::GravaNo(TCamposGravacao &campos, TMenuNode *node, const QString &codigoPai)
{
    auto &f = campos.campos;
    const TDadosMenu vazio;
    std::vector<std::pair<TMenuNode *, QString>> pilha{{node, codigoPai}};
    while (!pilha.empty()) {
        auto [atual, pai] = std::move(pilha.back());
        pilha.pop_back();
        const int irmaos = atual->Parent() ? atual->Parent()->Count() : m_tvwConfigMenu.TopLevelCount();
        const QString numero = CompletaZeros(QString::number(atual->Index() + 1), LarguraCodigo(irmaos));
        const QString codigo = pai.isEmpty() ? numero : pai + QLatin1Char('.') + numero;

        const TDadosMenu &dados = atual->PeekData() ? *atual->PeekData() : vazio;
        campos.dataset.append();
        f[0].setString(m_contexto.FCodOperGrup);
        f[1].setString(m_contexto.Sistema);
        f[2].setString(codigo);
        if (dados.Caption.text() != dados.CaptionPadrao.text() || dados.Bpl.isEmpty())
            f[3].setString(dados.Caption);
        if (!dados.Bpl.isEmpty())
            f[4].setString(dados.Bpl);
        f[5].setInteger(dados.TipoMenu);
        f[6].setInteger(int(dados.Atalho));
        f[7].setInteger(atual->Level());
        if (dados.Botao)
            f[8].setInteger(m_tobMenus.GetPosIndex(dados.Botao));
        f[9].setInteger(dados.Grupo);
        const int imagem = atual->ImageIndex();
        if (imagem != -1 && m_imlImagens.IsValidIndex(imagem)) {
            auto bitmap = campos.bitmaps.constFind(imagem);
            if (bitmap == campos.bitmaps.constEnd())
                bitmap = campos.bitmaps.insert(imagem, m_imlImagens.BitmapBytes(imagem));
            f[10].setBitmap(*bitmap);
        }
        campos.dataset.post();

        for (int c = atual->Count() - 1; c >= 0; --c)
            pilha.emplace_back(atual->Item(c), codigo);
    }
}

void TConfigMenuModel::GravaSeparadores(TCamposGravacao &campos)
{
    auto &f = campos.campos;
    for (int i = 0; i < m_tobMenus.ControlCount(); ++i) {
        const TToolControl *controle = m_tobMenus.Controls(i);
        if (!controle->IsSeparator())
            continue;
        campos.dataset.append();
        f[0].setString(m_contexto.FCodOperGrup);
        f[1].setString(m_contexto.Sistema);
        f[2].setString(QStringLiteral("SEP") + QString::number(i));
        f[8].setInteger(m_tobMenus.GetPosIndex(controle));
        campos.dataset.post();
    }
}

QString CompletaZeros(const QString &texto, int largura)
{
    QString resultado = texto;
    while (resultado.size() < largura)
        resultado.prepend(QLatin1Char('0'));
    return resultado;
}

void cdsConfigPadraoAfterOpen(TClientDataSet &cdsConfigPadrao, TClientDataSet *sender)
{
    Q_UNUSED(sender);
    cdsConfigPadrao.setLogChanges(false);
}
