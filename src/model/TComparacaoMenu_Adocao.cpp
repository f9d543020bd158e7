// Taking differences over from the other menu: the menu compared, rebuilt with the chosen
// differences of the other one.
#include "TComparacaoMenu.h"

#include <algorithm>

namespace {

// The working tree of an adoption: every merged node that stays, under the node it stays under.
struct TArvoreAdocao
{
    explicit TArvoreAdocao(int quantidade)
        : raiz(quantidade), pai(std::size_t(quantidade) + 1, -1), filhos(std::size_t(quantidade) + 1)
    {
    }
    bool Dentro(int no, int ancestral) const
    {
        for (int p = no; p >= 0 && p != raiz; p = pai[std::size_t(p)])
            if (p == ancestral)
                return true;
        return false;
    }
    void Tira(int no)
    {
        auto &lista = filhos[std::size_t(pai[std::size_t(no)])];
        lista.erase(std::find(lista.begin(), lista.end(), no));
    }
    void Poe(int no, int novoPai, std::size_t onde)
    {
        auto &lista = filhos[std::size_t(novoPai)];
        lista.insert(lista.begin() + std::ptrdiff_t(std::min(onde, lista.size())), no);
        pai[std::size_t(no)] = novoPai;
    }

    int raiz;
    std::vector<int> pai;
    std::vector<std::vector<int>> filhos;
};

} // namespace

TMenuPlano TComparacaoMenu::Adota(const std::vector<int> &nos, unsigned aspectos) const
{
    const int n = int(m_nos.size());
    std::vector<char> fica(std::size_t(n), 0);
    std::vector<char> propriedades(std::size_t(n), 0);
    std::vector<char> move(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
        fica[std::size_t(i)] = m_nos[std::size_t(i)].Aqui >= 0;
    const auto fimDaSubarvore = [&](int no) {
        int j = no + 1;
        while (j < n && m_nos[std::size_t(j)].Nivel > m_nos[std::size_t(no)].Nivel)
            ++j;
        return j;
    };
    // An item coming in needs the menus above it that come from there too.
    const auto trazComAcima = [&](int no) {
        for (int p = no; p >= 0 && m_nos[std::size_t(p)].Aqui < 0; p = m_nos[std::size_t(p)].Pai)
            fica[std::size_t(p)] = 1;
    };
    for (int no : nos) {
        if (no < 0 || no >= n)
            continue;
        const TNoComparacao &c = m_nos[std::size_t(no)];
        if ((aspectos & Aspecto::Presenca) && c.Aqui < 0) {
            trazComAcima(no);
            // Below an item only there stand only items only there.
            for (int j = no; j < fimDaSubarvore(no); ++j)
                fica[std::size_t(j)] = 1;
        } else if ((aspectos & Aspecto::Presenca) && c.La < 0) {
            for (int j = no; j < fimDaSubarvore(no); ++j)
                if (m_nos[std::size_t(j)].La < 0)
                    fica[std::size_t(j)] = 0;
        }
        if ((aspectos & Aspecto::Lugar) && c.Movido) {
            move[std::size_t(no)] = 1;
            const int paiLa = m_paisLa[std::size_t(c.La)];
            if (paiLa >= 0)
                trazComAcima(m_noDeLa[std::size_t(paiLa)]);
        }
        if ((aspectos & Aspecto::Propriedades) && c.Alteracoes)
            propriedades[std::size_t(no)] = 1;
    }

    // What stays under the nearest ancestor that stays: the sub-items of a dropped item that the
    // other menu holds too take its place.
    TArvoreAdocao arvore(n);
    for (int i = 0; i < n; ++i) {
        if (!fica[std::size_t(i)])
            continue;
        int p = m_nos[std::size_t(i)].Pai;
        while (p >= 0 && !fica[std::size_t(p)])
            p = m_nos[std::size_t(p)].Pai;
        arvore.pai[std::size_t(i)] = p < 0 ? arvore.raiz : p;
        arvore.filhos[std::size_t(arvore.pai[std::size_t(i)])].push_back(i);
    }

    // Moves in the other menu's tree order, so that each finds its previous sibling placed.
    std::vector<int> movidos;
    for (int i = 0; i < n; ++i)
        if (move[std::size_t(i)] && fica[std::size_t(i)])
            movidos.push_back(i);
    std::sort(movidos.begin(), movidos.end(),
              [&](int x, int y) { return m_nos[std::size_t(x)].La < m_nos[std::size_t(y)].La; });
    for (int no : movidos) {
        const int b = m_nos[std::size_t(no)].La;
        const int paiLa = m_paisLa[std::size_t(b)];
        const int alvo = paiLa < 0 ? arvore.raiz : m_noDeLa[std::size_t(paiLa)];
        if (alvo != arvore.raiz && (!fica[std::size_t(alvo)] || arvore.Dentro(alvo, no)))
            continue;
        arvore.Tira(no);
        std::size_t onde = 0;
        for (int j = b - 1; j > paiLa; --j) {
            if (m_paisLa[std::size_t(j)] != paiLa)
                continue;
            const int irmao = m_noDeLa[std::size_t(j)];
            if (irmao >= 0 && fica[std::size_t(irmao)] && arvore.pai[std::size_t(irmao)] == alvo) {
                const auto &lista = arvore.filhos[std::size_t(alvo)];
                onde = std::size_t(std::find(lista.begin(), lista.end(), irmao) - lista.begin()) + 1;
                break;
            }
        }
        arvore.Poe(no, alvo, onde);
    }

    // The result in tree order, each item with its values here or, where taken over, there.
    TMenuPlano resultado;
    std::vector<int> itemDoNo(std::size_t(n), -1);
    std::vector<std::pair<int, int>> pilha; // (merged node, level)
    for (auto it = arvore.filhos[std::size_t(arvore.raiz)].rbegin();
         it != arvore.filhos[std::size_t(arvore.raiz)].rend(); ++it)
        pilha.emplace_back(*it, 0);
    while (!pilha.empty()) {
        const auto [no, nivel] = pilha.back();
        pilha.pop_back();
        const TNoComparacao &c = m_nos[std::size_t(no)];
        TItemPlano item = Item(no);
        if (propriedades[std::size_t(no)]) {
            const TItemPlano &la = m_la.Itens[std::size_t(c.La)];
            item.Caption = la.Caption;
            item.CaptionPropria = la.CaptionPropria;
            item.Atalho = la.Atalho;
            item.Imagem = la.Imagem;
            item.TipoMenu = la.TipoMenu;
            item.Grupo = la.Grupo;
        }
        item.Nivel = nivel;
        item.PosicaoBotao = -1;
        itemDoNo[std::size_t(no)] = resultado.Quantidade();
        resultado.Itens.push_back(std::move(item));
        const auto &filhos = arvore.filhos[std::size_t(no)];
        for (auto it = filhos.rbegin(); it != filhos.rend(); ++it)
            pilha.emplace_back(*it, nivel + 1);
    }

    // The toolbar: this one's buttons and separators in their order, without the buttons of the
    // items gone; the buttons taken over placed after the button they follow in the other one.
    const auto botaoDeLa = [&](int no) {
        const TNoComparacao &c = m_nos[std::size_t(no)];
        return fica[std::size_t(no)] &&
               (c.Aqui < 0 || (propriedades[std::size_t(no)] && (c.Alteracoes & Alteracao::Botao)));
    };
    std::vector<std::pair<int, int>> ordemAqui; // (position, merged node or -1 for a separator)
    for (int a = 0; a < m_aqui.Quantidade(); ++a)
        if (m_aqui.Itens[std::size_t(a)].PosicaoBotao >= 0)
            ordemAqui.emplace_back(m_aqui.Itens[std::size_t(a)].PosicaoBotao, m_noDeAqui[std::size_t(a)]);
    for (int posicao : m_aqui.SeparadoresBarra)
        ordemAqui.emplace_back(posicao, -1);
    std::stable_sort(ordemAqui.begin(), ordemAqui.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    std::vector<int> barra;
    for (const auto &[posicao, no] : ordemAqui)
        if (no < 0 || (fica[std::size_t(no)] && !botaoDeLa(no)))
            barra.push_back(no);
    std::vector<std::pair<int, int>> ordemLa;
    for (int b = 0; b < m_la.Quantidade(); ++b)
        if (m_la.Itens[std::size_t(b)].PosicaoBotao >= 0)
            ordemLa.emplace_back(m_la.Itens[std::size_t(b)].PosicaoBotao, m_noDeLa[std::size_t(b)]);
    std::stable_sort(ordemLa.begin(), ordemLa.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    for (std::size_t k = 0; k < ordemLa.size(); ++k) {
        const int no = ordemLa[k].second;
        if (!botaoDeLa(no))
            continue;
        std::size_t onde = 0;
        for (std::size_t j = k; j-- > 0;) {
            const auto it = std::find(barra.begin(), barra.end(), ordemLa[j].second);
            if (it != barra.end()) {
                onde = std::size_t(it - barra.begin()) + 1;
                break;
            }
        }
        barra.insert(barra.begin() + std::ptrdiff_t(onde), no);
    }
    for (std::size_t posicao = 0; posicao < barra.size(); ++posicao) {
        if (barra[posicao] < 0)
            resultado.SeparadoresBarra.push_back(int(posicao));
        else
            resultado.Itens[std::size_t(itemDoNo[std::size_t(barra[posicao])])].PosicaoBotao = int(posicao);
    }
    return resultado;
}
