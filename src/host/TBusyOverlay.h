#pragma once

#include "MenucfgHostExport.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPushButton;

// The busy indicator drawn over a form: it covers the form, keeps it painted and eats every
// input meant for the form (mouse, keys, wheel, shortcuts, a close from the title bar) until
// it is destroyed. After a while of waiting it offers "Cancelar", which abandons the calls to the
// server that are waiting (TCancelaEspera).
class MENUCFG_HOST_EXPORT TBusyOverlay final : public QWidget
{
    Q_OBJECT

public:
    TBusyOverlay(QWidget *form, int kind, const QString &text);
    ~TBusyOverlay() override;

    void setKindAndText(int kind, const QString &text);
    QString text() const { return m_text; }
    int kind() const { return m_kind; }

    static QString defaultText(int kind);
    // How long the indicator shows before it offers to cancel.
    static constexpr int EsperaAteCancelarMs = 2000;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isInputForForm(QObject *watched, QEvent *event) const;
    void showNow();
    QRect painel() const;
    void posicionaCancelar();

    QPointer<QWidget> m_form;
    int m_kind = 0;
    QString m_text;
    int m_angle = 0;
    QTimer m_spin;
    QTimer m_mostraCancelar;
    QPushButton *m_cancelar = nullptr;
};
