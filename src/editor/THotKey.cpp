#include "THotKey.h"

#include "ShortCut.h"

#include <QKeyEvent>

namespace {

bool EhModificador(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_unknown;
}

} // namespace

THotKey::THotKey(QWidget *parent) : QKeySequenceEdit(parent) {}

void THotKey::SetHotKey(quint16 valor)
{
    m_valor = valor;
    const QKeyCombination tecla = KeyFromShortCut(valor);
    setKeySequence(tecla.key() == Qt::Key_unknown ? QKeySequence() : QKeySequence(tecla));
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
