#pragma once

#include "TTextoLimitado.h"

#include <QString>
#include <QtGlobal>

class TPreviewEntry;
class TToolControl;

// The record of every menu node: one menu item. Texts are cut to their field lengths when they
// are copied in. MenuItem and Botao point to the mirrors of the node in the preview menu and the
// toolbar; they are owned there and released together with the node.
struct TDadosMenu
{
    // First, so that its digest shares a cache line with what walks over a whole tree read.
    TTextoLimitado<10, true> Bpl;     // screen code; empty for submenus, separators, commands
    TTextoLimitado<20> Codigo;        // item code as loaded; the writer numbers items afresh
    TTextoLimitado<80> Caption;       // caption with its "&" accelerators
    TTextoLimitado<80> CaptionPadrao; // the loaded default caption; empty for an own caption
    TPreviewEntry *MenuItem = nullptr;
    TToolControl *Botao = nullptr;
    qint32 TipoMenu = 0; // kind 0..15, or its bitwise complement when disabled
    qint32 Grupo = 0;    // 9 keeps the item at the end of its menu; the low byte is the group index
    quint16 Atalho = 0;  // shortcut value; 0 for none
    bool Proprio = true; // false when one of the operator's groups grants the item
};

// The text that a node shows for its record.
QString TextoDoNo(const TDadosMenu &dados);
// The caption without its "&", the shortcut's text behind seven spaces, and for a Normal item
// the screen code in parentheses: what every node text is made of.
QString TextoItem(const QString &caption, quint16 atalho, const QString &bpl, bool normal);
// What a separator item shows in the trees.
inline QString TextoSeparador()
{
    return QString(18, QLatin1Char('-'));
}

// The own-caption marker in front of a stored caption that is not the default one.
inline constexpr QChar MarcaCaptionPropria = QChar(0x00A4);

inline const QString &SeparadorCaption()
{
    static const QString separador = QStringLiteral("-");
    return separador;
}
