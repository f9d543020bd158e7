#include "TDadosMenu.h"

#include "ShortCut.h"

QString TextoDoNo(const TDadosMenu &dados)
{
    QString texto = dados.Caption;
    texto.remove(QLatin1Char('&'));
    if (dados.Atalho != 0)
        texto += QStringLiteral("       ") + ShortCutToText(dados.Atalho);
    if (!dados.Bpl.isEmpty() && dados.TipoMenu == 0)
        texto += QStringLiteral(" (") + dados.Bpl.text() + QLatin1Char(')');
    if (texto == SeparadorCaption())
        return QString(18, QLatin1Char('-'));
    return texto;
}
