#pragma once

// Small builders shared by the model's tests: menu datasets, operator datasets, the server's
// way of giving a stored configuration back, and a printable picture of a loaded tree.

#include "LayoutsMenu.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "TPreviewMenu.h"
#include "TToolBarModel.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <optional>
#include <vector>

namespace menutest {

struct Linha
{
    QString codigo;
    QString caption;
    QString bpl;
    int tipo = 0;
    int nivel = 0;
    int atalho = 0;
    int grupo = 0;
    std::optional<int> botao;
    QByteArray imagem; // stored bytes; empty for null
};

inline QVariant texto(const QString &value)
{
    return value.isNull() ? QVariant() : QVariant(value);
}

inline void criaMenu(TClientDataSet &ds, const std::vector<Linha> &linhas, int tamanhoCodigo = 20)
{
    ds.createDataSet(LayoutsMenu::CamposMenu(tamanhoCodigo));
    for (const Linha &l : linhas)
        ds.appendRecord({texto(l.codigo), texto(l.caption), l.bpl.isEmpty() ? QVariant() : QVariant(l.bpl),
                         l.tipo, l.atalho, l.grupo, l.nivel,
                         l.imagem.isEmpty() ? QVariant() : QVariant(l.imagem),
                         l.botao ? QVariant(*l.botao) : QVariant()});
}

inline void criaConcessoes(TClientDataSet &ds, const QStringList &bpls)
{
    ds.createDataSet({{QStringLiteral("DSBPL"), TFieldType::String, 10},
                      {QStringLiteral("NRTIPOMENU"), TFieldType::Integer, 0}});
    for (const QString &bpl : bpls)
        ds.appendRecord({bpl, 0});
}

// What the server answers for a stored configuration: the menu dataset form, own captions
// behind the marker, null captions replaced by the default caption of the screen, the stored
// button position as NRBUTTONLEFT. Rows come back in reverse, to show that order does not
// depend on delivery.
inline void comoServidor(TClientDataSet &gravado, TClientDataSet &menu,
                         const QHash<QString, QString> &captionsPadrao, int tamanhoCodigo = 20)
{
    std::vector<Linha> linhas;
    for (gravado.first(); !gravado.eof(); gravado.next()) {
        Linha l;
        l.codigo = gravado.fields(2).asString();
        l.bpl = gravado.fields(4).asString();
        l.caption = gravado.fields(3).isNull() ? captionsPadrao.value(l.bpl)
                                               : QString(MarcaCaptionPropria) + gravado.fields(3).asString();
        l.tipo = gravado.fields(5).asInteger();
        l.atalho = gravado.fields(6).asInteger();
        l.nivel = gravado.fields(7).asInteger();
        if (!gravado.fields(8).isNull())
            l.botao = gravado.fields(8).asInteger();
        l.grupo = gravado.fields(9).asInteger();
        l.imagem = gravado.fields(10).asBytes();
        linhas.insert(linhas.begin(), l);
    }
    criaMenu(menu, linhas, tamanhoCodigo);
}

// A 16x16 bitmap: a background colour with a square of another colour inside.
inline QImage quadrado(QRgb fundo, QRgb frente, int lado = 16)
{
    QImage image(lado, lado, QImage::Format_RGB32);
    image.fill(fundo);
    for (int y = lado / 4; y < lado * 3 / 4; ++y)
        for (int x = lado / 4; x < lado * 3 / 4; ++x)
            image.setPixel(x, y, frente);
    return image;
}

inline QByteArray bmp(const QImage &image)
{
    return TImageList::EncodeBitmap(image);
}

// Everything a loaded node shows, one line per node in pre-order.
inline QStringList retrato(TConfigMenuModel &model, TMenuTree &tree)
{
    QStringList linhas;
    for (TMenuNode *node : tree.Nodes()) {
        const TDadosMenu &d = *node->Data();
        QString imagem = QStringLiteral("-");
        if (node->ImageIndex() >= 0) {
            const QImage &img = model.imlImagens().Image(node->ImageIndex());
            imagem = QString::number(qHashBits(img.constBits(), std::size_t(img.sizeInBytes())), 16);
        }
        QString entrada = QStringLiteral("sem entrada");
        if (d.MenuItem) {
            const TPreviewEntry &e = *d.MenuItem;
            entrada = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                          .arg(e.Caption())
                          .arg(e.ShortCut())
                          .arg(e.GroupIndex())
                          .arg(e.Hint())
                          .arg(e.Checked())
                          .arg(e.Visible())
                          .arg(e.MenuIndex())
                          .arg(e.ImageIndex() >= 0);
        }
        QString botao = QStringLiteral("sem botão");
        if (d.Botao)
            botao = QStringLiteral("botão %1 %2")
                        .arg(model.tobMenus().GetPosIndex(d.Botao))
                        .arg(d.Botao->Visible());
        // Whether the caption is written stands for CaptionPadrao, which an item without a screen
        // loses on the way (its caption comes back as an own one and is written all the same).
        const bool escreveCaption = d.Caption.text() != d.CaptionPadrao.text() || d.Bpl.isEmpty();
        linhas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(node->Level())
                          .arg(d.Caption.text(),
                               escreveCaption ? QStringLiteral("escrita") : QStringLiteral("nula"),
                               d.Bpl.text())
                          .arg(d.TipoMenu)
                          .arg(d.Atalho)
                          .arg(d.Grupo)
                          .arg(d.Proprio)
                          .arg(node->Text()) +
                      QStringLiteral("|estado %1|imagem %2|%3|%4")
                          .arg(node->StateIndex())
                          .arg(imagem, entrada, botao);
    }
    return linhas;
}

inline QStringList barra(IToolBarMirror &toolbar)
{
    QStringList controles;
    for (int i = 0; i < toolbar.ControlCount(); ++i) {
        const TToolControl *c = toolbar.Controls(i);
        controles << (c->IsSeparator() ? QStringLiteral("|") : QStringLiteral("b%1").arg(c->Tag()));
    }
    return controles;
}

// A model with its mirrors and the datasets it loads from, for the fixtures of the model's tests.
struct TModeloTeste
{
    TModeloTeste() : model(preview, toolbar) {}

    void carregaConfig(const std::vector<Linha> &linhas, bool validaGrupo = false, int tamanhoCodigo = 20)
    {
        criaMenu(config, linhas, tamanhoCodigo);
        model.LoadTree(model.tvwConfigMenu(), config, true, validaGrupo);
    }
    void carregaPadrao(const std::vector<Linha> &linhas)
    {
        criaMenu(padrao, linhas);
        model.LoadTree(model.tvwPadrao(), padrao, false, false);
    }
    // An operator whose groups grant these screens.
    void operadorCom(const QStringList &bpls)
    {
        criaConcessoes(grupo, bpls);
        model.Contexto().FTipoOperGrup = QStringLiteral("O");
        model.Contexto().cdsConfigGrupo = &grupo;
    }

    TPreviewMenu preview;
    TToolBarModel toolbar;
    TConfigMenuModel model;
    TClientDataSet config;
    TClientDataSet padrao;
    TClientDataSet grupo;
};

// Captions of a tree in pre-order, indented by level.
inline QStringList captions(TMenuTree &tree)
{
    QStringList linhas;
    for (TMenuNode *node : tree.Nodes())
        linhas << QString(node->Level() * 2, QLatin1Char(' ')) + node->Data()->Caption.text();
    return linhas;
}

} // namespace menutest
