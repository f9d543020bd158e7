#pragma once

#include "TFiltroResumos.h"

#include <QMultiHash>
#include <QString>
#include <vector>

// The screens that the operator's groups grant, looked up with letter case ignored. A load looks
// up every screen of the menu and most are not granted: a digest of each granted code answers
// "no" for nearly all of them before any text is compared.
class TConcessoesGrupo
{
public:
    explicit TConcessoesGrupo(qsizetype esperadas = 0);
    void Insere(const QString &bpl);
    bool Contem(const QString &bpl) const;
    // The same for a code whose ResumoDobrado is known: nearly every code is ruled out by it.
    bool Contem(const QString &bpl, quint32 resumoDobrado) const;

private:
    QMultiHash<quint32, QString> m_porResumo; // each granted code under its ResumoDobrado
    TFiltroResumos m_resumos;
};
