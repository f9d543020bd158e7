#include "TMenuHost.h"

#include "TClientDataSet.h"

#include <algorithm>

namespace {

const QChar MarcaCaptionPropria(0x00A4);

bool linhaEspecial(const QString &codigo, const QString &caption)
{
    if (codigo.startsWith(QLatin1String("SEP")) || codigo.startsWith(QLatin1String("XXX")) ||
        codigo == QLatin1String("VERSAO"))
        return true;
    return caption.size() == 8 && caption.at(1) == u'.' && caption.at(4) == u'.';
}

bool concedido(const TItemMenuHost &item, const QSet<QString> &telas)
{
    if (!item.bpl.isEmpty() && telas.contains(item.bpl.toUpper()))
        return true;
    return std::any_of(item.filhos.begin(), item.filhos.end(),
                       [&telas](const TItemMenuHost &filho) { return concedido(filho, telas); });
}

// A command of the host itself (kind 2 and above, no screen: "Calculadora", "Trocar Operador",
// the window commands...): no group grants it, every operator has it.
bool comando(const TItemMenuHost &item)
{
    const int tipo = item.tipo < 0 ? ~item.tipo : item.tipo;
    return item.bpl.isEmpty() && tipo >= 2 && !item.separador();
}

bool temComando(const TItemMenuHost &item)
{
    if (item.tipo < 0)
        return false;
    if (comando(item))
        return true;
    return std::any_of(item.filhos.begin(), item.filhos.end(), temComando);
}

bool submenuVazio(const TItemMenuHost &item)
{
    return item.filhos.empty() && item.bpl.isEmpty() && item.tipo <= 1 && !item.separador();
}

void limpaSeparadores(std::vector<TItemMenuHost> &itens)
{
    std::vector<TItemMenuHost> limpos;
    for (TItemMenuHost &item : itens) {
        if (item.separador() && (limpos.empty() || limpos.back().separador()))
            continue;
        limpos.push_back(std::move(item));
    }
    while (!limpos.empty() && limpos.back().separador())
        limpos.pop_back();
    itens = std::move(limpos);
}

// Keeps the visible items; a disabled item stays only for what his groups grant below it. A menu
// that comes from the groups alone keeps the default menu's commands, and its separators for as
// long as something stays around them.
void filtra(std::vector<TItemMenuHost> &itens, const QSet<QString> &telas, bool proprios, bool paiVisivel)
{
    std::vector<TItemMenuHost> visiveis;
    for (TItemMenuHost &item : itens) {
        const bool porGrupo = concedido(item, telas);
        const bool doPadrao = !proprios && (temComando(item) || (item.separador() && paiVisivel));
        const bool visivel = porGrupo || doPadrao || (proprios && item.tipo >= 0 && paiVisivel);
        if (!visivel)
            continue;
        filtra(item.filhos, telas, proprios, visivel && item.tipo >= 0);
        if (item.tipo < 0)
            item.tipo = ~item.tipo;
        if (submenuVazio(item))
            continue;
        visiveis.push_back(std::move(item));
    }
    // Items fixed at the end of their menu go last, in their order.
    std::stable_partition(visiveis.begin(), visiveis.end(),
                          [](const TItemMenuHost &item) { return (item.grupo & 0xFF) != 9; });
    limpaSeparadores(visiveis);
    itens = std::move(visiveis);
}

} // namespace

std::vector<TItemMenuHost> LeMenu(const QJsonObject &pacote)
{
    std::vector<TItemMenuHost> raiz;
    if (pacote.isEmpty())
        return raiz;
    TClientDataSet menu;
    menu.setData(pacote);
    menu.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    const int colBotao = menu.findFieldIndex(QStringLiteral("NRBUTTONLEFT"));
    const int colImagem = menu.findFieldIndex(QStringLiteral("FGIMAGEM"));

    // The path from the top to the last item read: where an item of the next level goes.
    std::vector<std::vector<TItemMenuHost> *> niveis{&raiz};
    for (menu.first(); !menu.eof(); menu.next()) {
        TItemMenuHost item;
        item.codigo = menu.fieldByName(QStringLiteral("CDMENUITEM")).asString();
        item.caption = menu.fieldByName(QStringLiteral("DSCAPTION")).asString();
        if (linhaEspecial(item.codigo, item.caption))
            continue;
        if (item.caption.startsWith(MarcaCaptionPropria))
            item.caption.remove(0, 1);
        item.bpl = menu.fieldByName(QStringLiteral("DSBPL")).asString().trimmed();
        item.tipo = menu.fieldByName(QStringLiteral("NRTIPOMENU")).asInteger();
        item.atalho = quint16(menu.fieldByName(QStringLiteral("NRATALHO")).asInteger() & 0xFFFF);
        item.grupo = menu.fieldByName(QStringLiteral("NRGRUPO")).asInteger();
        if (colImagem >= 0 && !menu.fields(colImagem).isNull())
            item.imagem = menu.fields(colImagem).asBitmap();
        if (colBotao >= 0 && !menu.fields(colBotao).isNull())
            item.botao = menu.fields(colBotao).asInteger();

        const int nivel =
            std::clamp(menu.fieldByName(QStringLiteral("NRNIVEL")).asInteger(), 0, int(niveis.size()) - 1);
        niveis.resize(std::size_t(nivel) + 1);
        std::vector<TItemMenuHost> *irmaos = niveis.back();
        irmaos->push_back(std::move(item));
        niveis.push_back(&irmaos->back().filhos);
    }
    return raiz;
}

std::vector<TItemMenuHost> MontaMenuHost(const QJsonObject &configuracao, const QJsonObject &padrao,
                                         const QSet<QString> &telasDosGrupos)
{
    std::vector<TItemMenuHost> itens = LeMenu(configuracao);
    const bool proprios = !itens.empty();
    if (!proprios)
        itens = LeMenu(padrao);
    filtra(itens, telasDosGrupos, proprios, true);
    return itens;
}
