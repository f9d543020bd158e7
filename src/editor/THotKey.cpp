/*
 * Turns a key press in the shortcut field into a 16-bit shortcut value and shows it back as a key
 * sequence. keyPressEvent converts the key with ShortCutFromKey, keeps it only when ShortCutValido
 * accepts it (otherwise 0), stores it through SetHotKey and emits editingFinished. MostraDica puts
 * the translated hint back into the inner line edit after construction, after each value change
 * and after each event that may reset it.
 */
#include "THotKey.h"

#include "HostServices.h"
#include "ShortCut.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool EhModificador(int key)
{
    // Key_unknown counts as a modifier here, so a press the toolkit cannot name is ignored like a
    // lone Shift.
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_unknown;
}

} // namespace

THotKey::THotKey(QWidget *parent) : QKeySequenceEdit(parent)
{
    MostraDica();
}

bool THotKey::event(QEvent *event)
{
    const bool tratado = QKeySequenceEdit::event(event);
    // The toolkit puts its own hint back, in its own language, whenever it resets the field.
    switch (event->type()) {
    case QEvent::LanguageChange:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        MostraDica();
        break;
    default:
        break;
    }
    return tratado;
}

void THotKey::MostraDica()
{
    if (auto *campo = findChild<QLineEdit *>())
        campo->setPlaceholderText(TradTexto(QStringLiteral("Pressione o atalho")));
}

void THotKey::SetHotKey(quint16 valor)
{
    m_valor = valor;
    const QKeyCombination tecla = KeyFromShortCut(valor);
    // A value whose key comes back as Qt::Key_unknown is shown as an empty sequence rather than as
    // an unknown key.
    setKeySequence(tecla.key() == Qt::Key_unknown ? QKeySequence() : QKeySequence(tecla));
    MostraDica();
}

void THotKey::keyPressEvent(QKeyEvent *event)
{
    // Tab moves on as in any other field; a lone modifier waits for its key.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (EhModificador(event->key()))
        return;
    const quint16 valor = ShortCutFromKey(event->keyCombination());
    SetHotKey(ShortCutValido(valor) ? valor : 0);
    Q_EMIT editingFinished();
}

void THotKey::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}
