/*
 * A child widget laid over a form while the caller blocks. It covers the form's rect and paints a
 * translucent wash with a centred panel holding a spinning arc and the text. An application-wide
 * event filter swallows the form's input, its shortcuts while its window is active, and
 * user-initiated closes of that window. A repeating timer advances the arc; a single-shot timer
 * reveals a Cancel button after EsperaAteCancelarMs, which disables itself and calls
 * TCancelaEspera::Abandona. The destructor removes the filter installed by the constructor.
 */
#include "TBusyOverlay.h"

#include "HostServices.h"
#include "TCancelaEspera.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr int AlturaPainel = 110;
// The extra 40 pixels make room for the Cancel button below the text.
constexpr int AlturaPainelComBotao = 150;

} // namespace

TBusyOverlay::TBusyOverlay(QWidget *form, int kind, const QString &text)
    : QWidget(form), m_form(form), m_kind(kind), m_text(text.isEmpty() ? defaultText(kind) : text)
{
    setObjectName(QStringLiteral("ShowAvi"));
    // The widget paints no background of its own, so the form stays visible under the 110-alpha
    // wash.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::WaitCursor);
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // 30 degrees every 80 ms is 12 steps, or one full turn in 960 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
    m_cancelar = new QPushButton(TradTexto(QStringLiteral("Cancelar")), this);
    m_cancelar->setObjectName(QStringLiteral("btnCancelarEspera"));
    m_cancelar->setCursor(Qt::ArrowCursor);
    m_cancelar->setVisible(false);
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        m_cancelar->setEnabled(false);
        // Disabling the button makes a second click do nothing while the wait unwinds.
        TCancelaEspera::Abandona();
    });
    m_mostraCancelar.setSingleShot(true);
    m_mostraCancelar.setInterval(EsperaAteCancelarMs);
    connect(&m_mostraCancelar, &QTimer::timeout, this, [this] {
        m_cancelar->setVisible(true);
        posicionaCancelar();
        update();
    });
    m_mostraCancelar.start();
    // The filter is application-wide because input reaches the form's child widgets directly, not
    // the overlay.
    qApp->installEventFilter(this);
    showNow();
}

TBusyOverlay::~TBusyOverlay()
{
    qApp->removeEventFilter(this);
}

QString TBusyOverlay::defaultText(int kind)
{
    // Kind 6 and kind 1 have their own defaults. Every other kind gets the generic wait text.
    switch (kind) {
    case 6:
        return TradTexto(QStringLiteral("Aguardando resposta do servidor..."));
    case 1:
        return TradTexto(QStringLiteral("Processando..."));
    default:
        return TradTexto(QStringLiteral("Aguarde..."));
    }
}

// Lets one overlay change its message while staying up, without building a new one.
void TBusyOverlay::setKindAndText(int kind, const QString &text)
{
    m_kind = kind;
    m_text = text.isEmpty() ? defaultText(kind) : text;
    showNow();
}

void TBusyOverlay::showNow()
{
    // Without a form there is nothing to cover, and the overlay stays hidden.
    if (!m_form)
        return;
    // As the form's child, the overlay takes the form's own rect, which has origin 0,0 in the
    // form's coordinates.
    setGeometry(m_form->rect());
    // Raising puts the overlay above sibling widgets added after it was created.
    raise();
    show();
    m_spin.start();
    // The caller is about to block the event loop: paint now, or the form shows nothing.
    if (m_form->isVisible())
        repaint();
}

QRect TBusyOverlay::painel() const
{
    // The panel is at least 220 wide, otherwise text width plus 40. A 300-pixel text gives 340 by
    // 110, or 340 by 150 once Cancel shows.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(m_text);
    const QSize box(qMax(220, textWidth + 40), m_cancelar->isVisible() ? AlturaPainelComBotao : AlturaPainel);
    return QRect(rect().center() - QPoint(box.width() / 2, box.height() / 2), box);
}

void TBusyOverlay::posicionaCancelar()
{
    const QRect panel = painel();
    const QSize botao = m_cancelar->sizeHint();
    // The button is centred horizontally, with its bottom 10 pixels above the panel's bottom edge.
    m_cancelar->setGeometry(
        QRect(QPoint(panel.center().x() - botao.width() / 2, panel.bottom() - botao.height() - 10), botao));
}

void TBusyOverlay::resizeEvent(QResizeEvent *)
{
    // A new size re-centres the panel, so the button moves with it.
    posicionaCancelar();
}

void TBusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(255, 255, 255, 110));

    const QFontMetrics metrics(font());
    const QRect panel = painel();
    QPainterPath path;
    path.addRoundedRect(panel, 8, 8);
    painter.fillPath(path, palette().window());
    painter.setPen(palette().mid().color());
    painter.drawPath(path);

    const QRect spinner(panel.center().x() - 16, panel.top() + 16, 32, 32);
    painter.setPen(QPen(palette().mid(), 4));
    painter.drawEllipse(spinner);
    painter.setPen(QPen(palette().highlight(), 4, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree. The arc spans 100 degrees, and its negated start moves
    // it clockwise as m_angle grows.
    painter.drawArc(spinner, -m_angle * 16, 100 * 16);

    painter.setPen(palette().windowText().color());
    painter.drawText(QRect(panel.left(), spinner.bottom() + 8, panel.width(), metrics.height() * 2),
                     Qt::AlignHCenter | Qt::AlignTop, m_text);
}

bool TBusyOverlay::isInputForForm(QObject *watched, QEvent *event) const
{
    // Every listed input type falls through to the widget check below. Other events pass.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    case QEvent::Shortcut:
        // Shortcuts reach actions, not widgets: eat them while the form's window is the active one.
        return QApplication::activeWindow() == m_form->window();
    case QEvent::Close:
        // Only a close coming from the window system is eaten. A close() called by code still
        // reaches the window.
        return watched == m_form->window() && event->spontaneous();
    default:
        return false;
    }
    // Objects that are not widgets are never blocked.
    const auto *widget = qobject_cast<const QWidget *>(watched);
    // The indicator's own button is the one thing that takes input while it waits.
    if (widget && (widget == m_cancelar || m_cancelar->isAncestorOf(widget)))
        return false;
    // isAncestorOf requires both widgets to be in the same window, so a dialog parented to the
    // form keeps its input.
    return widget && (widget == m_form || m_form->isAncestorOf(widget));
}

bool TBusyOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_form)
        return false;
    // Following the form's resizes keeps the overlay covering the whole form.
    if (watched == m_form && event->type() == QEvent::Resize)
        setGeometry(m_form->rect());
    if (isInputForForm(watched, event)) {
        // Returning true stops the event before it reaches the form.
        event->ignore();
        return true;
    }
    return false;
}
