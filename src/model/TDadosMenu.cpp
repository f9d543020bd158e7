#include "TDadosMenu.h"

#include "ShortCut.h"

QString TextoItem(const QString &caption, quint16 atalho, const QString &bpl, bool normal)
{
    QString texto = caption;
    texto.remove(QLatin1Char('&'));
    if (atalho != 0)
        texto += QStringLiteral("       ") + ShortCutToText(atalho);
    if (!bpl.isEmpty() && normal)
        texto += QStringLiteral(" (") + bpl + QLatin1Char(')');
    return texto;
}

QString TextoDoNo(const TDadosMenu &dados)
{
    const QString texto = TextoItem(dados.Caption, dados.Atalho, dados.Bpl, dados.TipoMenu == 0);
    return texto == SeparadorCaption() ? TextoSeparador() : texto;
}
