#include "TTradutor.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <QWidget>

namespace {

QString strippedText(QString text)
{
    text.remove(QStringLiteral("..."));
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&')
                result.append(u'&'), ++i;
            continue;
        }
        result.append(text.at(i));
    }
    return result.trimmed();
}

class TraduzTextos
{
public:
    explicit TraduzTextos(const QTranslator *translator) : m_translator(translator) {}

    void propriedade(QObject *object, const char *name) const
    {
        const QVariant value = object->property(name);
        if (!value.isValid())
            return;
        const QString current = value.toString();
        const QByteArray sourceKey = QByteArray("_menucfg_trad_origem_") + name;
        const QByteArray outputKey = QByteArray("_menucfg_trad_texto_") + name;
        const QVariant lastOutput = object->property(outputKey.constData());
        // A text that differs from the one put there last time was set by the program since:
        // it is the new source.
        const QString source = lastOutput.isValid() && lastOutput.toString() == current
                                   ? object->property(sourceKey.constData()).toString()
                                   : current;
        if (source.isEmpty())
            return;
        const QString translated = traduz(source);
        object->setProperty(sourceKey.constData(), source);
        object->setProperty(outputKey.constData(), translated);
        if (translated != current)
            object->setProperty(name, translated);
    }

    void widget(QWidget *w) const
    {
        propriedade(w, "windowTitle");
        propriedade(w, "toolTip");
        propriedade(w, "statusTip");
        propriedade(w, "whatsThis");
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w))
            propriedade(w, "text");
        if (qobject_cast<QGroupBox *>(w) || qobject_cast<QMenu *>(w))
            propriedade(w, "title");
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            propriedade(w, "placeholderText");
    }

    void action(QAction *a) const
    {
        // A tool tip that Qt derives from the text follows the text by itself; setting it would
        // freeze it in the old language.
        const QString toolTipAntes = a->toolTip();
        const bool ownToolTip = toolTipAntes != strippedText(a->text());
        propriedade(a, "text");
        // One set to the text itself did not follow the translated text: it is the action's own too.
        const bool fixo = a->toolTip() == toolTipAntes && strippedText(a->text()) != toolTipAntes;
        if (ownToolTip || fixo)
            propriedade(a, "toolTip");
        propriedade(a, "statusTip");
        propriedade(a, "whatsThis");
    }

private:
    QString traduz(const QString &source) const
    {
        if (!m_translator)
            return source;
        const QString text = m_translator->translate(TTradutor::TradContexto, source.toUtf8().constData());
        return text.isEmpty() ? source : text;
    }

    const QTranslator *m_translator;
};

// The toolkit's own texts (its file dialog, its standard buttons) are one translation for the
// whole process: the language chosen last.
struct TTraducaoToolkit
{
    std::unique_ptr<QTranslator> tradutor;
    bool instalado = false;
};

TTraducaoToolkit &traducaoToolkit()
{
    static TTraducaoToolkit toolkit;
    return toolkit;
}

} // namespace

TTradutor::TTradutor() : m_idioma(QString::fromLatin1(Portugues)) {}

TTradutor::~TTradutor()
{
    desinstala();
}

QString TTradutor::pastaTraducoes()
{
    return QStringLiteral(":/menucfg/traducoes");
}

bool TTradutor::setIdioma(const QString &idioma)
{
    const QString code = idioma.trimmed().toUpper();
    if (code == QLatin1String(Portugues)) {
        desinstala();
        m_translator.reset();
        m_idioma = code;
        trocaTraducaoDoToolkit();
        return true;
    }
    if (code != QLatin1String(Espanhol) && code != QLatin1String(Ingles))
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(pastaTraducoes() % u'/' % code))
        return false;
    desinstala();
    m_translator = std::move(translator);
    m_idioma = code;
    instala();
    trocaTraducaoDoToolkit();
    return true;
}

void TTradutor::trocaTraducaoDoToolkit()
{
    TTraducaoToolkit &toolkit = traducaoToolkit();
    if (toolkit.instalado && QCoreApplication::instance())
        QCoreApplication::removeTranslator(toolkit.tradutor.get());
    toolkit.instalado = false;
    toolkit.tradutor.reset();
    // The toolkit speaks English of its own; its other languages come from the system's files,
    // and without them it keeps its English: nothing is lost.
    if (m_idioma == QLatin1String(Ingles))
        return;
    const QString sufixo =
        m_idioma == QLatin1String(Espanhol) ? QStringLiteral("es") : QStringLiteral("pt_BR");
    auto tradutor = std::make_unique<QTranslator>();
    if (!tradutor->load(QStringLiteral("qtbase_") + sufixo,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    toolkit.tradutor = std::move(tradutor);
    instala();
}

QString TTradutor::arquivo() const
{
    if (!m_translator)
        return QString();
    return pastaTraducoes() % u'/' % m_idioma;
}

void TTradutor::traduz(QWidget *form)
{
    if (!form)
        return;
    instala();
    const TraduzTextos textos(m_translator.get());
    textos.widget(form);
    for (QWidget *child : form->findChildren<QWidget *>())
        textos.widget(child);
    QList<QAction *> actions = form->findChildren<QAction *>();
    for (QWidget *child : form->findChildren<QWidget *>())
        actions += child->actions();
    actions += form->actions();
    // An action may be both a child and added to a widget: translate it once.
    std::sort(actions.begin(), actions.end());
    actions.erase(std::unique(actions.begin(), actions.end()), actions.end());
    for (QAction *a : actions)
        textos.action(a);
}

void TTradutor::instala()
{
    if (!QCoreApplication::instance())
        return;
    TTraducaoToolkit &toolkit = traducaoToolkit();
    if (!toolkit.instalado && toolkit.tradutor)
        toolkit.instalado = QCoreApplication::installTranslator(toolkit.tradutor.get());
    // The application's other translated texts (tr() under the same context) follow the language.
    if (m_instalado || !m_translator)
        return;
    m_instalado = QCoreApplication::installTranslator(m_translator.get());
}

void TTradutor::desinstala()
{
    if (m_instalado && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_translator.get());
    m_instalado = false;
}
