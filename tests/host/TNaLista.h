#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTreeView>
#include <functional>

// Acts on the lookup list once it opens, for as long as it lives. A list left open by a failed
// action is closed after two seconds, so that a fault never hangs the run.
class TNaLista final
{
public:
    explicit TNaLista(std::function<void(QDialog &, QTreeView &)> acao) : m_acao(std::move(acao))
    {
        m_espera.setInterval(10);
        QObject::connect(&m_espera, &QTimer::timeout, [this] { verifica(); });
        m_espera.start();
    }

private:
    void verifica()
    {
        auto *lista = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!lista || lista->objectName() != QLatin1String("lstPesquisa"))
            return;
        m_espera.stop();
        QTimer::singleShot(2000, lista, [lista] { lista->reject(); });
        m_acao(*lista, *lista->findChild<QTreeView *>());
    }

    std::function<void(QDialog &, QTreeView &)> m_acao;
    QTimer m_espera;
};
