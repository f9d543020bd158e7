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
    // The caption without its "&"s: each unit is written, and the next one overwrites an "&".
    const char16_t *unidades = reinterpret_cast<const char16_t *>(caption.constData());
    char16_t *destino = reinterpret_cast<char16_t *>(p);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        *destino = unidades[i];
        destino += unidades[i] != u'&';
    }
    p = reinterpret_cast<QChar *>(destino);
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
    QString texto = TextoItem(dados.Caption, dados.Atalho, dados.Bpl, dados.TipoMenu == 0);
    if (texto == SeparadorCaption())
        return TextoSeparador();
    return texto;
}
