#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TMenuNode;
class TMenuTree;

// Finds the items of a menu tree by what the administrator sees of them: the caption (without
// its "&"), the shortcut text and the screen code, all in a node's text. Letter case and accents
// do not count ("relatorio" finds "Relatórios"), and every word of the query must appear.
// The folded texts of the whole tree are kept in one buffer, rebuilt only when the tree's texts
// or structure changed, so a keystroke on a big menu is one scan of that buffer.
class TPesquisaMenu final
{
public:
    explicit TPesquisaMenu(const TMenuTree &tree);

    // The matching nodes in the tree's pre-order; an empty query matches nothing.
    const std::vector<TMenuNode *> &Pesquisa(const QString &consulta);
    const std::vector<TMenuNode *> &Resultado() const { return m_resultado; }
    bool Ativa() const { return !m_palavras.isEmpty(); }
    void Limpa();

    // The text as it is compared: accents taken off, letters case-folded.
    static QString Dobra(QStringView texto);

private:
    void Indexa();
    void ProcuraNoIndice();
    void RefinaResultado();
    bool SegmentoTemTodas(int posicao) const;
    QStringView Segmento(int posicao) const;

    const TMenuTree &m_tree;
    quint64 m_geracao = ~quint64(0);
    QString m_texto;             // every node's folded text, each followed by a separator
    std::vector<int> m_inicios;  // where each node's text begins in m_texto, in pre-order
    QStringList m_palavras;      // the folded words of the last query, longest first
    std::vector<int> m_posicoes; // pre-order positions of the last result
    std::vector<TMenuNode *> m_resultado;
};
