#include "TPesquisaMenu.h"

#include "TMenuNode.h"
#include "TMenuTree.h"

#include <QStringMatcher>
#include <algorithm>
#include <array>
#include <memory>

namespace {

// Ends each node's text in the buffer; it cannot appear in a folded query, so no match spans
// two nodes.
constexpr char16_t Separador = 0xFFFF;
// A code unit that folding takes away (combining accents written apart from their letter).
constexpr char16_t Removido = 0;

char16_t DobraUnidade(char16_t unidade)
{
    QChar c(unidade);
    if (c.isSurrogate())
        return unidade;
    if (c.category() == QChar::Mark_NonSpacing)
        return Removido;
    // Down the canonical decompositions to the base letter: "Ǖ" → "Ü" → "U".
    while (c.decompositionTag() == QChar::Canonical) {
        const QString partes = c.decomposition();
        if (partes.isEmpty() || partes.front().isSurrogate())
            break;
        c = partes.front();
    }
    const char32_t dobrado = QChar::toCaseFolded(char32_t(c.unicode()));
    return dobrado <= 0xFFFF ? char16_t(dobrado) : c.unicode();
}

// One table for the whole basic plane, built on first use: folding a big menu is a lookup per
// code unit.
const std::array<char16_t, 0x10000> &Tabela()
{
    static const auto tabela = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (std::size_t i = 0; i < t->size(); ++i)
            (*t)[i] = DobraUnidade(char16_t(i));
        (*t)[Separador] = Removido;
        return t;
    }();
    return *tabela;
}

// Writes the folded text at p and answers the end of what it wrote.
QChar *EscreveDobrado(QChar *p, QStringView texto, const std::array<char16_t, 0x10000> &tabela)
{
    for (QChar c : texto) {
        const char16_t d = tabela[c.unicode()];
        *p = QChar(d);
        p += d != Removido;
    }
    return p;
}

} // namespace

TPesquisaMenu::TPesquisaMenu(const TMenuTree &tree) : m_tree(tree) {}

QString TPesquisaMenu::Dobra(QStringView texto)
{
    QString dobrado(texto.size(), Qt::Uninitialized);
    dobrado.truncate(EscreveDobrado(dobrado.data(), texto, Tabela()) - dobrado.constData());
    return dobrado;
}

void TPesquisaMenu::Limpa()
{
    m_palavras.clear();
    m_posicoes.clear();
    m_resultado.clear();
}

const std::vector<TMenuNode *> &TPesquisaMenu::Pesquisa(const QString &consulta)
{
    QString semAcelerador = consulta;
    semAcelerador.remove(QLatin1Char('&'));
    QStringList palavras = Dobra(semAcelerador).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::stable_sort(palavras.begin(), palavras.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });

    // Typing on narrows the last result: only its nodes can still match.
    const bool refina =
        m_geracao == m_tree.TextGeneration() && !m_palavras.isEmpty() &&
        std::all_of(m_palavras.cbegin(), m_palavras.cend(), [&palavras](const QString &antiga) {
            return std::any_of(palavras.cbegin(), palavras.cend(),
                               [&antiga](const QString &nova) { return nova.contains(antiga); });
        });
    m_palavras = std::move(palavras);
    if (m_palavras.isEmpty()) {
        Limpa();
        return m_resultado;
    }
    if (refina) {
        RefinaResultado();
    } else {
        Indexa();
        ProcuraNoIndice();
    }
    const auto &nodes = m_tree.Nodes();
    m_resultado.clear();
    m_resultado.reserve(m_posicoes.size());
    for (int posicao : m_posicoes)
        m_resultado.push_back(nodes[std::size_t(posicao)]);
    return m_resultado;
}

void TPesquisaMenu::Indexa()
{
    if (m_geracao == m_tree.TextGeneration())
        return;
    const auto &tabela = Tabela();
    const auto &nodes = m_tree.Nodes();
    qsizetype tamanho = 0;
    for (const TMenuNode *node : nodes)
        tamanho += node->Text().size() + 1;
    m_texto.resize(tamanho);
    m_inicios.resize(nodes.size() + 1);
    QChar *const inicio = m_texto.data();
    QChar *p = inicio;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        m_inicios[i] = int(p - inicio);
        p = EscreveDobrado(p, nodes[i]->Text(), tabela);
        *p++ = QChar(Separador);
    }
    m_inicios.back() = int(p - inicio);
    m_texto.truncate(p - inicio);
    m_geracao = m_tree.TextGeneration();
}

QStringView TPesquisaMenu::Segmento(int posicao) const
{
    const auto i = std::size_t(posicao);
    return QStringView(m_texto).mid(m_inicios[i], m_inicios[i + 1] - m_inicios[i] - 1);
}

bool TPesquisaMenu::SegmentoTemTodas(int posicao) const
{
    const QStringView segmento = Segmento(posicao);
    return std::all_of(m_palavras.cbegin(), m_palavras.cend(),
                       [segmento](const QString &palavra) { return segmento.contains(palavra); });
}

void TPesquisaMenu::ProcuraNoIndice()
{
    // The longest word is looked for in the whole buffer; the others only in the nodes it found.
    const QStringMatcher procura(m_palavras.front(), Qt::CaseSensitive);
    m_posicoes.clear();
    qsizetype de = 0;
    while ((de = procura.indexIn(m_texto, de)) >= 0) {
        const auto proximo = std::upper_bound(m_inicios.cbegin(), m_inicios.cend(), int(de));
        const int posicao = int(proximo - m_inicios.cbegin()) - 1;
        if (m_palavras.size() == 1 || SegmentoTemTodas(posicao))
            m_posicoes.push_back(posicao);
        de = *proximo;
    }
}

void TPesquisaMenu::RefinaResultado()
{
    std::erase_if(m_posicoes, [this](int posicao) { return !SegmentoTemTodas(posicao); });
}
