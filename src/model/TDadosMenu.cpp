#include "TDadosMenu.h"

#include "ShortCut.h"

#include <algorithm>

QString TextoItem(const QString &caption, quint16 atalho, const QString &bpl, bool normal)
{
    // Written into one buffer of the final size: every node of a load gets its text here.
    const QString atalhoTexto = atalho != 0 ? ShortCutToText(atalho) : QString();
    const bool comBpl = !bpl.isEmpty() && normal;
    QString texto(caption.size() + (atalho != 0 ? 7 + atalhoTexto.size() : 0) + (comBpl ? bpl.size() + 3 : 0),
                  Qt::Uninitialized);
    QChar *p = texto.data();
    // The caption in runs between its "&"s: most captions have one, and a run copies at once.
    const QStringView resto(caption);
    for (qsizetype inicio = 0; inicio < resto.size();) {
        qsizetype fim = resto.indexOf(u'&', inicio);
        if (fim < 0)
            fim = resto.size();
        p = std::copy(resto.begin() + inicio, resto.begin() + fim, p);
        inicio = fim + 1;
    }
    if (atalho != 0) {
        for (int i = 0; i < 7; ++i)
            *p++ = u' ';
        p = std::copy(atalhoTexto.cbegin(), atalhoTexto.cend(), p);
    }
    if (comBpl) {
        *p++ = u' ';
        *p++ = u'(';
        p = std::copy(bpl.cbegin(), bpl.cend(), p);
        *p++ = u')';
    }
    texto.truncate(p - texto.constData());
    return texto;
}

QString TextoDoNo(const TDadosMenu &dados)
{
    const QString texto = TextoItem(dados.Caption, dados.Atalho, dados.Bpl, dados.TipoMenu == 0);
    return texto == SeparadorCaption() ? TextoSeparador() : texto;
}
