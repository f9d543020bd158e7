#pragma once

// What a user reads on a screen, gathered from its widget tree: window titles, labels, buttons,
// group box and menu titles, tab texts, placeholders, tool tips, status tips, header texts, combo
// entries and the actions' texts. Used to check that a screen opened in another language shows
// no Portuguese source text.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QTreeView>
#include <QWidget>
#include <QXmlStreamReader>
#include <functional>

struct TTextoVisto
{
    QString onde; // object name and property
    QString texto;
};

class TTextosVisiveis final
{
public:
    // Objects whose texts are data (menu captions, names, codes): skipped with their children.
    explicit TTextosVisiveis(QSet<QString> ignorados = {}) : m_ignorados(std::move(ignorados)) {}

    QList<TTextoVisto> coleta(QWidget *raiz)
    {
        m_vistos.clear();
        m_acoes.clear();
        widget(raiz);
        return m_vistos;
    }

private:
    void anota(const QObject *objeto, const char *propriedade, const QString &texto)
    {
        if (!texto.trimmed().isEmpty())
            m_vistos.append({objeto->objectName() + u'.' + QString::fromLatin1(propriedade), texto});
    }

    void acao(QAction *a)
    {
        if (m_acoes.contains(a) || a->isSeparator() || m_ignorados.contains(a->objectName()))
            return;
        // An action of an ignored menu is ignored wherever else it shows.
        const QList<QObject *> donos = a->associatedObjects();
        if (std::any_of(donos.cbegin(), donos.cend(),
                        [this](const QObject *dono) { return m_ignorados.contains(dono->objectName()); }))
            return;
        m_acoes.insert(a);
        anota(a, "text", a->text());
        anota(a, "toolTip", a->toolTip());
        anota(a, "statusTip", a->statusTip());
        if (a->menu())
            widget(a->menu());
    }

    void cabecalho(const QObject *dono, QAbstractItemModel *modelo)
    {
        if (!modelo)
            return;
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna)
            anota(dono, "header", modelo->headerData(coluna, Qt::Horizontal).toString());
    }

    void widget(QWidget *w)
    {
        if (!w || m_ignorados.contains(w->objectName()))
            return;
        if (w->isWindow())
            anota(w, "windowTitle", w->windowTitle());
        anota(w, "toolTip", w->toolTip());
        anota(w, "statusTip", w->statusTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            anota(w, "text", label->text());
        if (auto *botao = qobject_cast<QAbstractButton *>(w))
            anota(w, "text", botao->text());
        if (auto *grupo = qobject_cast<QGroupBox *>(w))
            anota(w, "title", grupo->title());
        if (auto *menu = qobject_cast<QMenu *>(w))
            anota(w, "title", menu->title());
        if (auto *campo = qobject_cast<QLineEdit *>(w))
            anota(w, "placeholderText", campo->placeholderText());
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            anota(w, "placeholderText", combo->placeholderText());
            for (int i = 0; i < combo->count(); ++i)
                anota(w, "item", combo->itemText(i));
        }
        if (auto *abas = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < abas->count(); ++i)
                anota(w, "tabText", abas->tabText(i));
        }
        if (auto *vista = qobject_cast<QTreeView *>(w); vista && !vista->isHeaderHidden())
            cabecalho(w, vista->model());
        for (QAction *a : w->actions())
            acao(a);
        for (QObject *filho : w->children()) {
            if (auto *a = qobject_cast<QAction *>(filho))
                acao(a);
            else if (auto *fw = qobject_cast<QWidget *>(filho))
                widget(fw);
        }
    }

    QSet<QString> m_ignorados;
    QList<TTextoVisto> m_vistos;
    QSet<QAction *> m_acoes;
};

// The sources of a translation file, each with its translation.
inline QHash<QString, QString> TraducoesDoArquivo(const QString &arquivo)
{
    QHash<QString, QString> traducoes;
    QFile ts(arquivo);
    if (!ts.open(QIODevice::ReadOnly))
        return traducoes;
    QXmlStreamReader xml(&ts);
    QString fonte;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            fonte = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            traducoes.insert(fonte, xml.readElementText());
    }
    return traducoes;
}

// The texts of a screen in another language that are still its Portuguese source: a text seen
// in Portuguese on the same screen, or a source of the translation file, unless the translation
// file itself says that the language writes it the same way. Texts without letters are no words.
inline QStringList TextosSemTraducao(const QList<TTextoVisto> &traduzidos,
                                     const QList<TTextoVisto> &portugues,
                                     const QHash<QString, QString> &traducoes)
{
    QSet<QString> fontes;
    for (const TTextoVisto &visto : portugues)
        fontes.insert(visto.texto);
    for (auto it = traducoes.cbegin(); it != traducoes.cend(); ++it)
        fontes.insert(it.key());
    QStringList faltam;
    for (const TTextoVisto &visto : traduzidos) {
        if (!std::any_of(visto.texto.cbegin(), visto.texto.cend(), [](QChar c) { return c.isLetter(); }))
            continue;
        if (!fontes.contains(visto.texto) || traducoes.value(visto.texto) == visto.texto)
            continue;
        faltam << visto.onde + QStringLiteral(": ") + visto.texto;
    }
    return faltam;
}
