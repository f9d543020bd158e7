/*
 * Parses "key|text" lines into a lookup keyed by upper-cased key, and turns a key into translated
 * text with its escapes undone. ShowMsgAlert builds captions from button keys, hands the dialog to
 * the installed host services and turns the chosen index into a button code counted from
 * PrimeiroBotao.
 */
#include "TMessages.h"

#include "HostServices.h"
#include "THostServices.h"

namespace {

// E.g. the characters A, backslash, n, B become A, line feed, B. A backslash at the very end, or
// one before any other character, is kept as it is.
QString decodeText(const QString &raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != u'\\' || i + 1 == raw.size()) {
            text.append(c);
            continue;
        }
        const QChar next = raw.at(i + 1);
        if (next == u'r')
            text.append(u'\r');
        else if (next == u'n')
            text.append(u'\n');
        else if (next == u'\\')
            text.append(u'\\');
        else {
            text.append(c); // any other backslash is an ordinary character
            continue;
        }
        // Skips the escape letter that was just consumed.
        ++i;
    }
    return text;
}

} // namespace

TMessages::TMessages(QObject *parent) : QObject(parent) {}

TMessages::TMessages(const QStringList &lines, QObject *parent) : QObject(parent)
{
    setLines(lines);
}

void TMessages::setLines(const QStringList &lines)
{
    m_lines = lines;
    m_texts.clear();
    for (const QString &line : lines) {
        const qsizetype bar = line.indexOf(u'|');
        // A result of -1 (no bar) or 0 (empty key) skips the line. Only the first bar splits, so
        // later bars stay in the text.
        if (bar <= 0)
            continue;
        const QString key = line.left(bar).toUpper();
        if (!m_texts.contains(key))
            m_texts.insert(key, line.mid(bar + 1));
    }
}

QString TMessages::Msg(const QString &key) const
{
    // Translated as the table keeps it, line breaks still escaped, so that a translation file
    // (where a bare CR would not survive) holds the same one-line text.
    return decodeText(TradTexto(m_texts.value(key.toUpper())));
}

bool TMessages::contains(const QString &key) const
{
    return m_texts.contains(key.toUpper());
}

int TMessages::ShowMsgAlert(const QString &key, TMsgDlgType type, const QStringList &buttonKeys,
                            int helpContext, QWidget *parent) const
{
    Q_UNUSED(helpContext);
    QStringList captions;
    for (const QString &buttonKey : buttonKeys) {
        const QString caption = Msg(buttonKey);
        captions.append(caption.isEmpty() ? buttonKey : caption);
    }
    if (captions.isEmpty())
        captions.append(TradTexto(QStringLiteral("OK")));
    // instance() throws std::logic_error when the host installed no services.
    const int chosen = THostServices::instance().EscolheBotao(Msg(key), type, captions, parent);
    // An index outside the captions, such as -1 when the dialog was closed without a button, gives
    // 0; index 1 gives 11.
    return chosen < 0 || chosen >= captions.size() ? 0 : PrimeiroBotao + chosen;
}
