/*
 * Compares two menu plans, "aqui" (A) and "la" (B), and builds one merged tree whose nodes are
 * marked as present only on one side, moved, changed or equal. The constructor runs four steps in
 * an order that matters. Casa pairs the items and names their identities. MarcaMovidos flags
 * paired items with another parent or broken sibling order. MarcaAlteracoes records a bitmask of
 * property differences. MontaArvore inserts the items found only in B into A's tree. The steps
 * share the parent and pair vectors that TLado fills in. The remaining methods read the merged
 * nodes as counts, paths, a text report or JSON.
 */
#include "TComparacaoMenu.h"

#include "ShortCut.h"
#include "TDadosMenu.h"
#include "TImageList.h"
#include "TPesquisaMenu.h"
#include "TipoMenu.h"

#include <QHash>
#include <QJsonArray>
#include <algorithm>
#include <map>
#include <utility>

namespace {

// -1 stands for the top level wherever a parent index is expected.
constexpr int Topo = -1;

bool EhSeparador(const TItemPlano &item)
{
    return item.Caption == SeparadorCaption();
}

// A command without a screen has no Bpl, is not a separator, and has a kind in the range from
// Calculadora up to, but not including, CriadoPeloUsuario.
bool EhComandoSemTela(const TItemPlano &item)
{
    const int tipo = TipoMenu::Tipo(item.TipoMenu);
    return item.Bpl.isEmpty() && !EhSeparador(item) && tipo >= TipoMenu::Calculadora &&
           tipo < TipoMenu::CriadoPeloUsuario;
}

// Screens and commands keep their identity wherever they stand.
bool TemChaveFixa(const TItemPlano &item)
{
    return !item.Bpl.isEmpty() || EhComandoSemTela(item);
}

// Captions are compared without accelerators and surrounding spaces, after TPesquisaMenu::Dobra,
// so "&Arquivo " and "Arquivo" compare equal.
QString CaptionComparada(const QString &caption)
{
    QString semAceleradores = caption;
    semAceleradores.remove(QLatin1Char('&'));
    return TPesquisaMenu::Dobra(semAceleradores.trimmed());
}

// The indexes of a longest increasing run (not necessarily contiguous) of values; the items
// outside it are the ones that changed their order.
std::vector<bool> NaSequenciaCrescente(const std::vector<int> &valores)
{
    std::vector<int> finais; // index into valores of the smallest tail of each length
    std::vector<int> anterior(valores.size(), -1);
    for (std::size_t i = 0; i < valores.size(); ++i) {
        const auto pos =
            std::lower_bound(finais.begin(), finais.end(), valores[i],
                             [&](int indice, int valor) { return valores[std::size_t(indice)] < valor; });
        if (pos != finais.begin())
            anterior[i] = *(pos - 1);
        if (pos == finais.end())
            finais.push_back(int(i));
        else
            *pos = int(i);
    }
    std::vector<bool> dentro(valores.size(), false);
    for (int i = finais.empty() ? -1 : finais.back(); i >= 0; i = anterior[std::size_t(i)])
        dentro[std::size_t(i)] = true;
    return dentro;
}

// The picture as the editor holds it once loaded: equal pictures stored in other bitmap forms
// compare equal.
QByteArray ChaveImagem(const QByteArray &bitmap, QHash<QByteArray, QByteArray> &cache)
{
    // An empty bitmap gives an empty key. Results are cached by raw bytes, so each distinct bitmap
    // is decoded once per cache.
    if (bitmap.isEmpty())
        return {};
    auto it = cache.constFind(bitmap);
    if (it != cache.constEnd())
        return *it;
    const QImage imagem = TImageList::LoadBitmap(bitmap);
    QByteArray chave = bitmap; // an unreadable bitmap is its bytes
    if (!imagem.isNull()) {
        TImageList lista;
        // The picture goes through a fresh TImageList with its transparent colour, and the key is
        // the raw pixel bytes the list gives back.
        const QImage pronta = lista.GetBitmap(lista.AddMasked(imagem, TImageList::TransparentColor(imagem)));
        chave = QByteArray(reinterpret_cast<const char *>(pronta.constBits()), pronta.sizeInBytes());
    }
    cache.insert(bitmap, chave);
    return chave;
}

} // namespace

// The checks run in priority order: one-sided first, then moved, then changed. A moved item that
// also changed reports Movido.
TDiferenca TNoComparacao::Diferenca() const
{
    if (La < 0)
        return TDiferenca::SoAqui;
    if (Aqui < 0)
        return TDiferenca::SoLa;
    if (Movido)
        return TDiferenca::Movido;
    return Alteracoes ? TDiferenca::Alterado : TDiferenca::Igual;
}

// One side of the comparison: its items, their parents and children, and which are matched.
struct TComparacaoMenu::TLado
{
    // TLado fills the vectors the comparison owns through references, so pais and par outlive it.
    // filhos has one slot more than the items, for the top level. Children are pushed in index
    // order, so each list keeps the plan's sibling order.
    TLado(const TMenuPlano &plano, std::vector<int> &pais, std::vector<int> &par)
        : plano(plano), pais(pais), par(par)
    {
        pais = plano.Pais();
        par.assign(plano.Itens.size(), -1);
        filhos.resize(plano.Itens.size() + 1);
        for (std::size_t i = 0; i < pais.size(); ++i)
            filhos[Slot(pais[i])].push_back(int(i));
        captions.reserve(plano.Itens.size());
        for (const TItemPlano &item : plano.Itens)
            captions.push_back(CaptionComparada(item.Caption));
    }
    // A negative parent maps to the last slot, the top level.
    std::size_t Slot(int pai) const { return pai < 0 ? plano.Itens.size() : std::size_t(pai); }
    const std::vector<int> &Filhos(int pai) const { return filhos[Slot(pai)]; }
    const TItemPlano &Item(int i) const { return plano.Itens[std::size_t(i)]; }
    bool Livre(int i) const { return par[std::size_t(i)] < 0; }

    const TMenuPlano &plano;
    std::vector<int> &pais;
    std::vector<int> &par;
    std::vector<std::vector<int>> filhos; // the last slot holds the top level
    std::vector<QString> captions;
};

TComparacaoMenu::TComparacaoMenu(TMenuPlano aqui, TMenuPlano la)
    : m_aqui(std::move(aqui)), m_la(std::move(la))
{
    // The constructor steps depend on each other in this order. MarcaMovidos reads the pairs, and
    // MontaArvore reads the moved flags, the change masks and the identities.
    TLado ladoAqui(m_aqui, m_paisAqui, m_parDeAqui);
    TLado ladoLa(m_la, m_paisLa, m_parDeLa);
    Casa(ladoAqui, ladoLa);
    MarcaMovidos(ladoAqui, ladoLa);
    MarcaAlteracoes();
    MontaArvore(ladoAqui, ladoLa);
}

void TComparacaoMenu::Casa(TLado &aqui, TLado &la)
{
    // Pairs are always written on both sides at once, so par here and par there stay mirror
    // images.
    const auto casa = [&](int a, int b) {
        aqui.par[std::size_t(a)] = b;
        la.par[std::size_t(b)] = a;
    };
    // Keys that an item keeps wherever it stands: its screen, or its kind for a command. The
    // n-th occurrence of a key here matches the n-th there.
    const auto chaveFixa = [](const TItemPlano &item) -> QString {
        if (!item.Bpl.isEmpty())
            return QStringLiteral("tela:") + item.Bpl.toUpper();
        if (EhComandoSemTela(item))
            return QStringLiteral("comando:") + QString::number(TipoMenu::Tipo(item.TipoMenu));
        return {};
    };
    // Each key gets an occurrence counter. A second item with the same screen X becomes "tela:X#2"
    // and pairs with the second such item on the other side. Menus take a caption-based key, and
    // separators get none here.
    const auto identifica = [&](TLado &lado, std::vector<QString> &identidades) {
        identidades.assign(lado.plano.Itens.size(), QString());
        QHash<QString, int> vezes;
        for (std::size_t i = 0; i < identidades.size(); ++i) {
            const TItemPlano &item = lado.plano.Itens[i];
            QString chave = chaveFixa(item);
            if (chave.isEmpty() && !EhSeparador(item))
                chave = QStringLiteral("menu:") + lado.captions[i];
            if (chave.isEmpty())
                continue; // separators are named once their neighbours are matched
            const int vez = ++vezes[chave];
            identidades[i] = vez == 1 ? chave : chave + QLatin1Char('#') + QString::number(vez);
        }
    };
    identifica(aqui, m_identidadeAqui);
    identifica(la, m_identidadeLa);

    // Only items with a fixed key take part in this step. Identities are unique within a side, so
    // each one is paired at most once.
    QHash<QString, int> fixasLa;
    for (int b = 0; b < la.plano.Quantidade(); ++b)
        if (!chaveFixa(la.Item(b)).isEmpty())
            fixasLa.insert(m_identidadeLa[std::size_t(b)], b);
    for (int a = 0; a < aqui.plano.Quantidade(); ++a) {
        if (chaveFixa(aqui.Item(a)).isEmpty())
            continue;
        const auto it = fixasLa.constFind(m_identidadeAqui[std::size_t(a)]);
        if (it != fixasLa.constEnd())
            casa(a, *it);
    }

    // The other items, by rules that survive a rename or a move as well as they can.
    const auto candidato = [](const TLado &lado, int i) {
        const TItemPlano &item = lado.Item(i);
        return lado.Livre(i) && item.Bpl.isEmpty() && !EhSeparador(item);
    };
    // An item at the top level, or whose parent is already paired, looks among the children of the
    // parent's partner for a free candidate with the same compared caption, and the first one
    // found is taken. Items whose parent is still free wait for a later round.
    const auto mesmoCaptionNoPai = [&] {
        bool casou = false;
        for (int a = 0; a < aqui.plano.Quantidade(); ++a) {
            if (!candidato(aqui, a))
                continue;
            const int paiA = aqui.pais[std::size_t(a)];
            const int paiB = paiA < 0 ? Topo : aqui.par[std::size_t(paiA)];
            if (paiA >= 0 && paiB < 0)
                continue;
            for (int b : la.Filhos(paiB)) {
                if (candidato(la, b) && la.captions[std::size_t(b)] == aqui.captions[std::size_t(a)]) {
                    casa(a, b);
                    casou = true;
                    break;
                }
            }
        }
        return casou;
    };
    // A caption held by exactly one candidate on each side pairs those two wherever they stand. A
    // caption seen twice is set to -1, and the check against a on this side ensures it is unique
    // here too.
    const auto captionUnico = [&] {
        QHash<QString, int> soUmAqui;
        QHash<QString, int> soUmLa;
        const auto conta = [&](const TLado &lado, QHash<QString, int> &unicos) {
            for (int i = 0; i < lado.plano.Quantidade(); ++i)
                if (candidato(lado, i)) {
                    auto it = unicos.find(lado.captions[std::size_t(i)]);
                    if (it == unicos.end())
                        unicos.insert(lado.captions[std::size_t(i)], i);
                    else
                        *it = -1;
                }
        };
        conta(aqui, soUmAqui);
        conta(la, soUmLa);
        bool casou = false;
        for (int a = 0; a < aqui.plano.Quantidade(); ++a) {
            if (!candidato(aqui, a))
                continue;
            const int b = soUmLa.value(aqui.captions[std::size_t(a)], -1);
            if (b >= 0 && soUmAqui.value(aqui.captions[std::size_t(a)]) == a) {
                casa(a, b);
                casou = true;
            }
        }
        return casou;
    };
    // Two submenus holding mostly the same matched items are the same submenu: each counts the
    // matched items below it that the other holds below it too.
    const auto mesmoConteudo = [&] {
        std::map<std::pair<int, int>, int> comuns;
        std::vector<int> abaixoAqui(aqui.plano.Itens.size(), 0);
        std::vector<int> abaixoLa(la.plano.Itens.size(), 0);
        // Despite its name, the walk visits every ancestor. The candidate checks are made by its
        // callers.
        const auto acimaLivres = [](const TLado &lado, int i, const auto &visita) {
            for (int p = lado.pais[std::size_t(i)]; p >= 0; p = lado.pais[std::size_t(p)])
                visita(p);
        };
        // For each pair of free submenus it counts the paired fixed-key items that both hold below
        // them. The abaixo vectors count all fixed-key items below each submenu.
        for (int a = 0; a < aqui.plano.Quantidade(); ++a) {
            if (!TemChaveFixa(aqui.Item(a)))
                continue;
            acimaLivres(aqui, a, [&](int p) { ++abaixoAqui[std::size_t(p)]; });
            const int b = aqui.par[std::size_t(a)];
            if (b < 0)
                continue;
            acimaLivres(aqui, a, [&](int pa) {
                if (candidato(aqui, pa))
                    acimaLivres(la, b, [&](int pb) {
                        if (candidato(la, pb))
                            ++comuns[{pa, pb}];
                    });
            });
        }
        for (int b = 0; b < la.plano.Quantidade(); ++b)
            if (TemChaveFixa(la.Item(b)))
                acimaLivres(la, b, [&](int p) { ++abaixoLa[std::size_t(p)]; });
        // Each submenu's best partner, taken only when both choose each other.
        std::map<int, std::pair<int, int>> melhorAqui; // a -> (count, b)
        std::map<int, std::pair<int, int>> melhorLa;   // b -> (count, a)
        for (const auto &[par, n] : comuns) {
            const auto [a, b] = par;
            // A pair counts only when the shared items are more than half of the larger side. For
            // example, 4 below here and 5 below there with 3 shared gives 6 > 5, so it counts;
            // with 2 shared it does not.
            if (2 * n <= std::max(abaixoAqui[std::size_t(a)], abaixoLa[std::size_t(b)]))
                continue;
            auto &ma = melhorAqui[a];
            if (n > ma.first)
                ma = {n, b};
            auto &mb = melhorLa[b];
            if (n > mb.first)
                mb = {n, a};
        }
        bool casou = false;
        for (const auto &[a, melhor] : melhorAqui) {
            const int b = melhor.second;
            if (melhorLa[b].second == a && aqui.Livre(a) && la.Livre(b)) {
                casa(a, b);
                casou = true;
            }
        }
        return casou;
    };
    // Pairs candidates with the same non-empty Codigo when both have children or both have none.
    // If several items there share a code, QHash::insert keeps the last one.
    const auto mesmoCodigo = [&] {
        QHash<QString, int> porCodigo;
        for (int b = 0; b < la.plano.Quantidade(); ++b)
            if (candidato(la, b) && !la.Item(b).Codigo.isEmpty())
                porCodigo.insert(la.Item(b).Codigo, b);
        bool casou = false;
        for (int a = 0; a < aqui.plano.Quantidade(); ++a) {
            if (!candidato(aqui, a) || aqui.Item(a).Codigo.isEmpty())
                continue;
            const int b = porCodigo.value(aqui.Item(a).Codigo, -1);
            if (b >= 0 && la.Livre(b) && aqui.Filhos(a).empty() == la.Filhos(b).empty()) {
                casa(a, b);
                casou = true;
            }
        }
        return casou;
    };
    // A match may let a rule before it match more (children of a newly matched submenu).
    for (int volta = 0; volta < 8; ++volta) {
        bool casou = mesmoCaptionNoPai();
        casou = captionUnico() || casou;
        casou = mesmoConteudo() || casou;
        casou = mesmoCodigo() || casou;
        if (!casou)
            break;
    }

    // Separators: the n-th after the same matched item (or at the start) of the same parent.
    const auto chaveSeparador = [&](const TLado &lado, int i, bool ehAqui) -> QString {
        const auto nome = [&](int item) -> QString {
            if (item < 0)
                return QStringLiteral("^");
            const int emAqui = ehAqui ? item : lado.par[std::size_t(item)];
            return emAqui < 0 ? QString() : QString::number(emAqui);
        };
        const int pai = lado.pais[std::size_t(i)];
        const QString nomePai = nome(pai);
        if (nomePai.isEmpty())
            return {};
        const std::vector<int> &irmaos = lado.Filhos(pai);
        const auto pos = std::find(irmaos.begin(), irmaos.end(), i);
        int seguidos = 0;
        int antes = -1;
        for (auto it = pos; it != irmaos.begin();) {
            --it;
            if (!EhSeparador(lado.Item(*it))) {
                antes = *it;
                break;
            }
            ++seguidos;
        }
        const QString nomeAntes = nome(antes);
        if (nomeAntes.isEmpty())
            return {};
        return nomePai + QLatin1Char('/') + nomeAntes + QLatin1Char('/') + QString::number(seguidos);
    };
    QHash<QString, int> separadoresLa;
    for (int b = 0; b < la.plano.Quantidade(); ++b)
        if (EhSeparador(la.Item(b))) {
            const QString chave = chaveSeparador(la, b, false);
            if (!chave.isEmpty())
                separadoresLa.insert(chave, b);
        }
    for (int a = 0; a < aqui.plano.Quantidade(); ++a) {
        if (!EhSeparador(aqui.Item(a)))
            continue;
        const int b = separadoresLa.value(chaveSeparador(aqui, a, true), -1);
        // The Livre check stops one separator there from being taken twice when keys repeat here.
        if (b >= 0 && la.Livre(b))
            casa(a, b);
    }
    // Separators are named by what they follow.
    const auto nomeiaSeparadores = [](const TLado &lado, std::vector<QString> &identidades) {
        for (int i = 0; i < lado.plano.Quantidade(); ++i) {
            if (!EhSeparador(lado.Item(i)))
                continue;
            const std::vector<int> &irmaos = lado.Filhos(lado.pais[std::size_t(i)]);
            const auto pos = std::find(irmaos.begin(), irmaos.end(), i);
            const int pai = lado.pais[std::size_t(i)];
            QString depois = pos == irmaos.begin()
                                 ? QStringLiteral("início de ") +
                                       (pai < 0 ? QStringLiteral("menu") : identidades[std::size_t(pai)])
                                 : identidades[std::size_t(*(pos - 1))];
            identidades[std::size_t(i)] = QStringLiteral("separador após ") + depois;
        }
    };
    nomeiaSeparadores(aqui, m_identidadeAqui);
    nomeiaSeparadores(la, m_identidadeLa);
}

// Walks every parent slot here, with the last index standing for the top level. A paired child
// moves when its partner has another parent, or when its own parent here is unpaired.
void TComparacaoMenu::MarcaMovidos(const TLado &aqui, const TLado &la)
{
    m_noDeAqui.assign(m_aqui.Itens.size(), -1);
    m_noDeLa.assign(m_la.Itens.size(), -1);
    // Marked on the items here for now; the merged tree takes it over.
    std::vector<bool> movido(m_aqui.Itens.size(), false);
    for (std::size_t pai = 0; pai <= m_aqui.Itens.size(); ++pai) {
        const int paiAqui = pai == m_aqui.Itens.size() ? Topo : int(pai);
        const int paiLa = paiAqui < 0 ? Topo : m_parDeAqui[std::size_t(paiAqui)];
        std::vector<int> ficaram;
        std::vector<int> ordemLa;
        for (int a : aqui.Filhos(paiAqui)) {
            const int b = m_parDeAqui[std::size_t(a)];
            if (b < 0)
                continue;
            if ((paiAqui >= 0 && paiLa < 0) || m_paisLa[std::size_t(b)] != paiLa) {
                movido[std::size_t(a)] = true; // another parent
                continue;
            }
            ficaram.push_back(a);
            // Plan indices follow tree order, so comparing partner indices compares sibling
            // positions. For children paired to 5, 3 and 7, the increasing run keeps the last two
            // and the first is marked moved.
            ordemLa.push_back(b); // tree order there is sibling order there
        }
        const std::vector<bool> naOrdem = NaSequenciaCrescente(ordemLa);
        for (std::size_t i = 0; i < ficaram.size(); ++i)
            if (!naOrdem[i])
                movido[std::size_t(ficaram[i])] = true;
    }
    (void)la;
    m_movidoAqui = std::move(movido);
}

void TComparacaoMenu::MarcaAlteracoes()
{
    m_alteracoesAqui.assign(m_aqui.Itens.size(), 0);
    QHash<QByteArray, QByteArray> imagens;
    std::vector<std::pair<int, int>> botoes; // (position here, item here) of buttons on both sides
    // Only paired items are compared, and each difference sets its own bit in the item's mask.
    for (std::size_t a = 0; a < m_aqui.Itens.size(); ++a) {
        const int b = m_parDeAqui[a];
        if (b < 0)
            continue;
        const TItemPlano &x = m_aqui.Itens[a];
        const TItemPlano &y = m_la.Itens[std::size_t(b)];
        unsigned mudou = 0;
        if (x.Caption != y.Caption)
            mudou |= Alteracao::Caption;
        if (x.Atalho != y.Atalho)
            mudou |= Alteracao::Atalho;
        if (TipoMenu::Tipo(x.TipoMenu) != TipoMenu::Tipo(y.TipoMenu))
            mudou |= Alteracao::Tipo;
        if (TipoMenu::Desabilitado(x.TipoMenu) != TipoMenu::Desabilitado(y.TipoMenu))
            mudou |= Alteracao::Estado;
        if (x.Grupo != y.Grupo)
            mudou |= Alteracao::Grupo;
        // The decoded image key is worked out only when the raw bytes differ, so identical bitmaps
        // skip decoding.
        if (x.Imagem != y.Imagem && ChaveImagem(x.Imagem, imagens) != ChaveImagem(y.Imagem, imagens))
            mudou |= Alteracao::Imagem;
        // Gaining or losing a button sets Botao. Buttons on both sides are kept to compare their
        // order below.
        if ((x.PosicaoBotao < 0) != (y.PosicaoBotao < 0))
            mudou |= Alteracao::Botao;
        else if (x.PosicaoBotao >= 0)
            botoes.emplace_back(x.PosicaoBotao, int(a));
        m_alteracoesAqui[a] = mudou;
    }
    // Buttons both toolbars hold, out of the other toolbar's order.
    std::stable_sort(botoes.begin(), botoes.end());
    std::vector<int> ordemLa;
    ordemLa.reserve(botoes.size());
    for (const auto &[posicao, a] : botoes)
        ordemLa.push_back(m_la.Itens[std::size_t(m_parDeAqui[std::size_t(a)])].PosicaoBotao);
    const std::vector<bool> naOrdem = NaSequenciaCrescente(ordemLa);
    for (std::size_t i = 0; i < botoes.size(); ++i)
        if (!naOrdem[i])
            m_alteracoesAqui[std::size_t(botoes[i].second)] |= Alteracao::Botao;
}

void TComparacaoMenu::MontaArvore(const TLado &aqui, const TLado &la)
{
    struct TProvisorio
    {
        int aqui = -1;
        int la = -1;
        int pai = -1;
        std::vector<int> filhos;
    };
    // Node 0 is the root. This loop relies on a parent's index being lower than its children's, so
    // deAqui of the parent is already set. A paired item's node is reachable from both sides
    // through deAqui and deLa.
    std::vector<TProvisorio> nos(1); // 0 is the root
    std::vector<int> deAqui(m_aqui.Itens.size(), -1);
    std::vector<int> deLa(m_la.Itens.size(), -1);
    for (int a = 0; a < m_aqui.Quantidade(); ++a) {
        const int pai = m_paisAqui[std::size_t(a)] < 0 ? 0 : deAqui[std::size_t(m_paisAqui[std::size_t(a)])];
        const int no = int(nos.size());
        nos.push_back({a, m_parDeAqui[std::size_t(a)], pai, {}});
        nos[std::size_t(pai)].filhos.push_back(no);
        deAqui[std::size_t(a)] = no;
        if (m_parDeAqui[std::size_t(a)] >= 0)
            deLa[std::size_t(m_parDeAqui[std::size_t(a)])] = no;
    }
    // Items only there: under their parent there, after the nearest previous sibling there that
    // stands under that parent here too.
    for (int b = 0; b < m_la.Quantidade(); ++b) {
        if (m_parDeLa[std::size_t(b)] >= 0)
            continue;
        const int paiLa = m_paisLa[std::size_t(b)];
        // The parent there maps to a node already built, either through its partner here or as an
        // earlier item found only there, because parents come first in index order.
        const int pai = paiLa < 0 ? 0 : deLa[std::size_t(paiLa)];
        std::vector<int> &filhos = nos[std::size_t(pai)].filhos;
        const std::vector<int> &irmaos = la.Filhos(paiLa);
        std::size_t onde = 0;
        // Looks backward among the siblings there for the nearest one whose node has the same
        // merged parent, and inserts right after it. If there is none, onde stays 0 and the item
        // goes first.
        for (auto it = std::find(irmaos.begin(), irmaos.end(), b); it != irmaos.begin();) {
            --it;
            const int anterior = deLa[std::size_t(*it)];
            if (anterior >= 0 && nos[std::size_t(anterior)].pai == pai) {
                onde = std::size_t(std::find(filhos.begin(), filhos.end(), anterior) - filhos.begin()) + 1;
                break;
            }
        }
        const int no = int(nos.size());
        filhos.insert(filhos.begin() + std::ptrdiff_t(onde), no);
        nos.push_back({-1, b, pai, {}});
        deLa[std::size_t(b)] = no;
    }
    (void)aqui;

    m_nos.clear();
    m_nos.reserve(nos.size() - 1);
    m_noDeAqui.assign(m_aqui.Itens.size(), -1);
    m_noDeLa.assign(m_la.Itens.size(), -1);
    // Pre-order without recursion: (provisional node, its index in m_nos) pairs.
    std::vector<std::pair<int, int>> pilha;
    for (auto it = nos[0].filhos.rbegin(); it != nos[0].filhos.rend(); ++it)
        pilha.emplace_back(*it, -1);
    while (!pilha.empty()) {
        const auto [provisorio, pai] = pilha.back();
        pilha.pop_back();
        const TProvisorio &p = nos[std::size_t(provisorio)];
        TNoComparacao no;
        no.Pai = pai;
        no.Nivel = pai < 0 ? 0 : m_nos[std::size_t(pai)].Nivel + 1;
        no.Aqui = p.aqui;
        no.La = p.la;
        if (p.aqui >= 0) {
            // Only paired items can be moved; an item found only there has no flags.
            no.Movido = p.la >= 0 && m_movidoAqui[std::size_t(p.aqui)];
            no.Alteracoes = m_alteracoesAqui[std::size_t(p.aqui)];
            no.Identidade = m_identidadeAqui[std::size_t(p.aqui)];
        } else {
            no.Identidade = m_identidadeLa[std::size_t(p.la)];
        }
        const int indice = int(m_nos.size());
        if (p.aqui >= 0)
            m_noDeAqui[std::size_t(p.aqui)] = indice;
        if (p.la >= 0)
            m_noDeLa[std::size_t(p.la)] = indice;
        m_nos.push_back(std::move(no));
        for (auto it = p.filhos.rbegin(); it != p.filhos.rend(); ++it)
            pilha.emplace_back(*it, indice);
    }
}

bool TComparacaoMenu::Iguais() const
{
    return std::none_of(m_nos.begin(), m_nos.end(), [](const TNoComparacao &no) { return no.Difere(); });
}

std::vector<int> TComparacaoMenu::DoTipo(TDiferenca diferenca) const
{
    std::vector<int> nos;
    for (std::size_t i = 0; i < m_nos.size(); ++i) {
        const TNoComparacao &no = m_nos[i];
        bool entra = false;
        switch (diferenca) {
        case TDiferenca::SoAqui:
            entra = no.La < 0;
            break;
        case TDiferenca::SoLa:
            entra = no.Aqui < 0;
            break;
        case TDiferenca::Movido:
            entra = no.Movido;
            break;
        case TDiferenca::Alterado: // moved items that changed too
            entra = no.Alteracoes != 0;
            break;
        case TDiferenca::Igual:
            entra = !no.Difere();
            break;
        }
        if (entra)
            nos.push_back(int(i));
    }
    return nos;
}

// The categories overlap: a moved item that also changed counts both as moved and as changed.
int TComparacaoMenu::Quantidade(TDiferenca diferenca) const
{
    return int(DoTipo(diferenca).size());
}

const TItemPlano &TComparacaoMenu::Item(int no) const
{
    const TNoComparacao &c = m_nos.at(std::size_t(no));
    // When both sides hold the item, the one from "aqui" is shown.
    return c.Aqui >= 0 ? m_aqui.Itens[std::size_t(c.Aqui)] : m_la.Itens[std::size_t(c.La)];
}

namespace {

QString CaptionVisivel(const TItemPlano &item)
{
    QString caption = item.Caption;
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// Walks up the Pai links to the top, so the result reads from top-level caption down to the node,
// without accelerators.
QString TComparacaoMenu::Caminho(int no) const
{
    QStringList partes;
    for (int p = no; p >= 0; p = m_nos[std::size_t(p)].Pai)
        partes.prepend(CaptionVisivel(Item(p)));
    return partes.join(QStringLiteral(" > "));
}

// Paths within one plan; a top-level item's parent reads "(topo)".
QString TComparacaoMenu::CaminhoDoPai(const TMenuPlano &plano, const std::vector<int> &pais, int item) const
{
    QStringList partes;
    for (int p = pais[std::size_t(item)]; p >= 0; p = pais[std::size_t(p)])
        partes.prepend(CaptionVisivel(plano.Itens[std::size_t(p)]));
    return partes.isEmpty() ? QStringLiteral("(topo)") : partes.join(QStringLiteral(" > "));
}

// The result is 1-based. It counts the earlier items with the same parent that lie after the
// parent's index. For parents [-1,0,1,0], item 3 finds item 1 and gets 2.
int TComparacaoMenu::PosicaoEntreIrmaos(const std::vector<int> &pais, int item) const
{
    int posicao = 1;
    const int pai = pais[std::size_t(item)];
    for (int j = item - 1; j > pai; --j)
        if (pais[std::size_t(j)] == pai)
            ++posicao;
    return posicao;
}

QString TextoDiferenca(TDiferenca diferenca)
{
    switch (diferenca) {
    case TDiferenca::SoAqui:
        return QStringLiteral("Só aqui");
    case TDiferenca::SoLa:
        return QStringLiteral("Só na outra");
    case TDiferenca::Movido:
        return QStringLiteral("Movido");
    case TDiferenca::Alterado:
        return QStringLiteral("Alterado");
    case TDiferenca::Igual:
        break;
    }
    return QStringLiteral("Igual");
}

namespace {

QString TextoAtalho(quint16 atalho)
{
    const QString texto = ShortCutToText(atalho);
    return texto.isEmpty() ? QStringLiteral("nenhum") : texto;
}

QString TextoBotao(int posicao)
{
    return posicao < 0 ? QStringLiteral("sem botão") : QStringLiteral("botão %1").arg(posicao);
}

QString TextoEstado(qint32 tipoMenu)
{
    return TipoMenu::Desabilitado(tipoMenu) ? QStringLiteral("desabilitado") : QStringLiteral("habilitado");
}

// These keys match the ones under "counts" in ComoJson.
const char *ChaveDiferenca(TDiferenca diferenca)
{
    switch (diferenca) {
    case TDiferenca::SoAqui:
        return "only_a";
    case TDiferenca::SoLa:
        return "only_b";
    case TDiferenca::Movido:
        return "moved";
    case TDiferenca::Alterado:
        return "changed";
    case TDiferenca::Igual:
        break;
    }
    return "same";
}

// The screen and button are null when absent, and the image appears only as a flag saying whether
// one is present.
QJsonValue JsonItem(const TItemPlano &item)
{
    QJsonObject json{
        {QStringLiteral("code"), item.Codigo},
        {QStringLiteral("caption"), item.Caption},
        {QStringLiteral("own_caption"), item.CaptionPropria},
        {QStringLiteral("screen"), item.Bpl.isEmpty() ? QJsonValue() : QJsonValue(item.Bpl)},
        {QStringLiteral("kind"), TipoMenu::Tipo(item.TipoMenu)},
        {QStringLiteral("enabled"), !TipoMenu::Desabilitado(item.TipoMenu)},
        {QStringLiteral("shortcut"), ShortCutToText(item.Atalho)},
        {QStringLiteral("group"), item.Grupo},
        {QStringLiteral("image"), !item.Imagem.isEmpty()},
        {QStringLiteral("button"), item.PosicaoBotao < 0 ? QJsonValue() : QJsonValue(item.PosicaoBotao)}};
    return json;
}

} // namespace

// Empty for an item on one side only. The parts appear in a fixed order, joined with "; ".
QString TComparacaoMenu::DescreveAlteracoes(int no) const
{
    const TNoComparacao &c = m_nos.at(std::size_t(no));
    if (c.Aqui < 0 || c.La < 0)
        return {};
    const TItemPlano &x = m_aqui.Itens[std::size_t(c.Aqui)];
    const TItemPlano &y = m_la.Itens[std::size_t(c.La)];
    QStringList partes;
    if (c.Alteracoes & Alteracao::Caption)
        partes << QStringLiteral("título \"%1\" -> \"%2\"").arg(x.Caption, y.Caption);
    if (c.Alteracoes & Alteracao::Atalho)
        partes << QStringLiteral("atalho %1 -> %2").arg(TextoAtalho(x.Atalho), TextoAtalho(y.Atalho));
    if (c.Alteracoes & Alteracao::Imagem)
        partes << QStringLiteral("imagem %1")
                      .arg(x.Imagem.isEmpty()   ? QStringLiteral("nenhuma -> outra")
                           : y.Imagem.isEmpty() ? QStringLiteral("-> nenhuma")
                                                : QStringLiteral("diferente"));
    if (c.Alteracoes & Alteracao::Tipo)
        partes
            << QStringLiteral("tipo %1 -> %2").arg(TipoMenu::Texto(x.TipoMenu), TipoMenu::Texto(y.TipoMenu));
    if (c.Alteracoes & Alteracao::Estado)
        partes << QStringLiteral("%1 -> %2").arg(TextoEstado(x.TipoMenu), TextoEstado(y.TipoMenu));
    if (c.Alteracoes & Alteracao::Grupo)
        partes << QStringLiteral("grupo %1 -> %2").arg(x.Grupo).arg(y.Grupo);
    if (c.Alteracoes & Alteracao::Botao)
        partes
            << QStringLiteral("barra: %1 -> %2").arg(TextoBotao(x.PosicaoBotao), TextoBotao(y.PosicaoBotao));
    return partes.join(QStringLiteral("; "));
}

// Describes where the item stood in "aqui" (A) and where it stands in "la" (B). Empty when the
// item has not moved.
QString TComparacaoMenu::DescreveMovimento(int no) const
{
    const TNoComparacao &c = m_nos.at(std::size_t(no));
    if (!c.Movido)
        return {};
    return QStringLiteral("de \"%1\", posição %2, para \"%3\", posição %4")
        .arg(CaminhoDoPai(m_aqui, m_paisAqui, c.Aqui))
        .arg(PosicaoEntreIrmaos(m_paisAqui, c.Aqui))
        .arg(CaminhoDoPai(m_la, m_paisLa, c.La))
        .arg(PosicaoEntreIrmaos(m_paisLa, c.La));
}

// Each line is marked "-" for only in A, "+" for only in B, ">" for moved and "~" for changed
// only. A moved item that also changed gets ">" followed by both descriptions.
QString TComparacaoMenu::ComoTexto(const QString &nomeAqui, const QString &nomeLa) const
{
    QStringList linhas{QStringLiteral("A: ") + nomeAqui, QStringLiteral("B: ") + nomeLa};
    if (Iguais()) {
        linhas << QStringLiteral("Sem diferenças.");
        return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    linhas << QStringLiteral("Diferenças: %1 só em A, %2 só em B, %3 movidos, %4 alterados.")
                  .arg(Quantidade(TDiferenca::SoAqui))
                  .arg(Quantidade(TDiferenca::SoLa))
                  .arg(Quantidade(TDiferenca::Movido))
                  .arg(Quantidade(TDiferenca::Alterado));
    for (int i = 0; i < int(m_nos.size()); ++i) {
        const TNoComparacao &no = m_nos[std::size_t(i)];
        const TDiferenca diferenca = no.Diferenca();
        if (diferenca == TDiferenca::Igual)
            continue;
        QString linha = Caminho(i);
        if (!Item(i).Bpl.isEmpty())
            linha += QStringLiteral(" (") + Item(i).Bpl + QLatin1Char(')');
        QStringList descricao;
        switch (diferenca) {
        case TDiferenca::SoAqui:
            linha.prepend(QStringLiteral("- "));
            descricao << QStringLiteral("só em A");
            break;
        case TDiferenca::SoLa:
            linha.prepend(QStringLiteral("+ "));
            descricao << QStringLiteral("só em B");
            break;
        case TDiferenca::Movido:
            linha.prepend(QStringLiteral("> "));
            descricao << QStringLiteral("movido ") + DescreveMovimento(i);
            break;
        default:
            linha.prepend(QStringLiteral("~ "));
            break;
        }
        if (no.Alteracoes)
            descricao << DescreveAlteracoes(i);
        linhas << linha + QStringLiteral(": ") + descricao.join(QStringLiteral("; "));
    }
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QJsonObject TComparacaoMenu::ComoJson(const QString &nomeAqui, const QString &nomeLa) const
{
    static const std::pair<unsigned, const char *> nomesAlteracoes[] = {
        {Alteracao::Caption, "caption"}, {Alteracao::Atalho, "shortcut"}, {Alteracao::Imagem, "image"},
        {Alteracao::Tipo, "kind"},       {Alteracao::Estado, "state"},    {Alteracao::Grupo, "group"},
        {Alteracao::Botao, "button"}};
    QJsonArray diferencas;
    for (int i = 0; i < int(m_nos.size()); ++i) {
        const TNoComparacao &no = m_nos[std::size_t(i)];
        if (!no.Difere())
            continue;
        QJsonArray alteracoes;
        for (const auto &[bit, nome] : nomesAlteracoes)
            if (no.Alteracoes & bit)
                alteracoes.append(QLatin1String(nome));
        QJsonObject json{
            {QStringLiteral("difference"), QLatin1String(ChaveDiferenca(no.Diferenca()))},
            {QStringLiteral("identity"), no.Identidade},
            {QStringLiteral("path"), Caminho(i)},
            {QStringLiteral("moved"), no.Movido},
            {QStringLiteral("changes"), alteracoes},
            {QStringLiteral("a"), no.Aqui < 0 ? QJsonValue() : JsonItem(m_aqui.Itens[std::size_t(no.Aqui)])},
            {QStringLiteral("b"), no.La < 0 ? QJsonValue() : JsonItem(m_la.Itens[std::size_t(no.La)])}};
        if (no.Movido) {
            json.insert(QStringLiteral("from"),
                        QJsonObject{{QStringLiteral("parent"), CaminhoDoPai(m_aqui, m_paisAqui, no.Aqui)},
                                    {QStringLiteral("position"), PosicaoEntreIrmaos(m_paisAqui, no.Aqui)}});
            json.insert(QStringLiteral("to"),
                        QJsonObject{{QStringLiteral("parent"), CaminhoDoPai(m_la, m_paisLa, no.La)},
                                    {QStringLiteral("position"), PosicaoEntreIrmaos(m_paisLa, no.La)}});
        }
        diferencas.append(json);
    }
    // "identical" is true exactly when no node differs, the same test Iguais uses.
    return {{QStringLiteral("a"), nomeAqui},
            {QStringLiteral("b"), nomeLa},
            {QStringLiteral("identical"), diferencas.isEmpty()},
            {QStringLiteral("counts"),
             QJsonObject{{QStringLiteral("only_a"), Quantidade(TDiferenca::SoAqui)},
                         {QStringLiteral("only_b"), Quantidade(TDiferenca::SoLa)},
                         {QStringLiteral("moved"), Quantidade(TDiferenca::Movido)},
                         {QStringLiteral("changed"), Quantidade(TDiferenca::Alterado)}}},
            {QStringLiteral("differences"), diferencas}};
}
