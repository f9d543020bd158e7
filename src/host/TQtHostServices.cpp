/*
 * Provides the host services with Qt widgets: application-modal QMessageBox dialogs with
 * translated captions, and a busy indicator kept as a stack of entries. A show nested on the same
 * form reuses the top entry's overlay, swaps its kind and text and remembers the old ones. A show
 * on another form creates a new overlay that its entry owns. Each hide pops one entry and either
 * deletes its overlay or restores the previous text. Unload notices go to a handler that the host
 * sets.
 */
#include "TQtHostServices.h"

#include "HostServices.h"
#include "TBusyOverlay.h"
#include "TCancelaEspera.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Information, Custom and any unlisted type all get "Informação".
QString titulo(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::Warning:
        return TradTexto(QStringLiteral("Atenção"));
    case TMsgDlgType::Error:
        return TradTexto(QStringLiteral("Erro"));
    case TMsgDlgType::Confirmation:
        return TradTexto(QStringLiteral("Confirmação"));
    case TMsgDlgType::Information:
    case TMsgDlgType::Custom:
        break;
    }
    return TradTexto(QStringLiteral("Informação"));
}

QMessageBox::Icon icone(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::Warning:
        return QMessageBox::Warning;
    case TMsgDlgType::Error:
        return QMessageBox::Critical;
    case TMsgDlgType::Confirmation:
        return QMessageBox::Question;
    case TMsgDlgType::Information:
        return QMessageBox::Information;
    case TMsgDlgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

// With no parent the box is owned by the active window, or has no parent when no window is active.
QWidget *dono(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

// Questions come in the middle of operations that can end in a crash if the user closes
// something behind them; the box is modal to the whole application.
TResposta pergunta(const QString &text, bool comCancelar, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, titulo(TMsgDlgType::Confirmation), text, QMessageBox::NoButton,
                    dono(parent));
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton *sim = box.addButton(TradTexto(QStringLiteral("Sim")), QMessageBox::YesRole);
    QPushButton *nao = box.addButton(TradTexto(QStringLiteral("Não")), QMessageBox::NoRole);
    QPushButton *cancelar =
        comCancelar ? box.addButton(TradTexto(QStringLiteral("Cancelar")), QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton(sim);
    // Esc and a close from the title bar count as Cancelar when it is offered, otherwise as Não.
    box.setEscapeButton(cancelar ? cancelar : nao);
    box.exec();
    if (box.clickedButton() == sim)
        return TResposta::Sim;
    // Without a Cancelar button, anything other than Sim reads as Não.
    if (box.clickedButton() == nao || !cancelar)
        return TResposta::Nao;
    return TResposta::Cancelar;
}

} // namespace

TQtHostServices::TQtHostServices() = default;

// Only overlays created by this object are deleted, and only those still alive, since data() is
// null for an overlay already destroyed.
TQtHostServices::~TQtHostServices()
{
    for (TBusyEntry &entry : m_busy)
        if (entry.ownsOverlay)
            delete entry.overlay.data();
}

TResposta TQtHostServices::ConfirmaSimNao(const QString &text, QWidget *parent)
{
    return pergunta(text, false, parent);
}

TResposta TQtHostServices::ConfirmaSimNaoCancela(const QString &text, QWidget *parent)
{
    return pergunta(text, true, parent);
}

void TQtHostServices::MostraMensagem(const QString &text, TMsgDlgType type, QWidget *parent)
{
    QMessageBox box(icone(type), titulo(type), text, QMessageBox::NoButton, dono(parent));
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton *ok = box.addButton(TradTexto(QStringLiteral("OK")), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

int TQtHostServices::EscolheBotao(const QString &text, TMsgDlgType type, const QStringList &captions,
                                  QWidget *parent)
{
    QMessageBox box(icone(type), titulo(type), text, QMessageBox::NoButton, dono(parent));
    box.setWindowModality(Qt::ApplicationModal);
    QList<QPushButton *> buttons;
    for (const QString &caption : captions)
        buttons.append(box.addButton(caption, QMessageBox::AcceptRole));
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.first());
    box.exec();
    // indexOf gives -1 when the clicked button is not one of the added ones, such as when the box
    // is closed without a choice.
    return static_cast<int>(buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}

void TQtHostServices::ActiveShowAvi(QWidget *form, int kind, const QString &text)
{
    TBusyEntry entry;
    entry.form = form;
    // Only the outermost show of a wait clears the abandoned flag, so a nested show cannot hide an
    // earlier cancel.
    if (m_busy.empty())
        TCancelaEspera::Reinicia(); // a new wait: nothing of it was abandoned yet
    // A show nested inside another over the same form changes the text of the one indicator.
    if (!m_busy.empty() && m_busy.back().form == form && m_busy.back().overlay) {
        entry.overlay = m_busy.back().overlay;
        entry.previousKind = entry.overlay->kind();
        entry.previousText = entry.overlay->text();
        entry.overlay->setKindAndText(kind, text);
    } else if (form) {
        entry.overlay = new TBusyOverlay(form, kind, text);
        entry.ownsOverlay = true;
    }
    m_busy.push_back(entry);
}

void TQtHostServices::DeactiveShowAvi()
{
    if (m_busy.empty())
        return;
    // Copied before the pop, so the entry is still usable afterwards.
    TBusyEntry entry = m_busy.back();
    m_busy.pop_back();
    if (!entry.overlay)
        return;
    // E.g. a show of "Carregando" on F creates the overlay and a show of "Salvando" on F reuses
    // it. The first hide restores "Carregando" and the second deletes the overlay.
    if (entry.ownsOverlay)
        delete entry.overlay.data();
    else
        entry.overlay->setKindAndText(entry.previousKind, entry.previousText);
}

void TQtHostServices::SetUnloadBPL(const QMetaObject *formClass, QWidget *form)
{
    // With no handler set, unload notices are dropped.
    if (m_unloadHandler)
        m_unloadHandler(formClass, form);
}

void TQtHostServices::setUnloadHandler(UnloadHandler handler)
{
    m_unloadHandler = std::move(handler);
}
