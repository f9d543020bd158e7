#include "TMenuEfetivo.h"

#include "TClientDataSet.h"
#include "TDadosMenu.h"

#include <algorithm>

namespace {

bool linhaEspecial(const QString &codigo, const QString &caption)
{
    if (codigo.startsWith(QLatin1String("SEP")) || codigo.startsWith(QLatin1String("XXX")) ||
        codigo == QLatin1String("VERSAO"))
        return true;
    return caption.size() == 8 && caption.at(1) == u'.' && caption.at(4) == u'.';
}

// Whether one of his groups grants the item's screen or a screen below it; the groups that do, by
// code, into *grupos.
bool concedido(const TItemEfetivo &item, const TConcessoes &concessoes, QList<TGrupoConcedente> *grupos)
{
    bool achou = false;
    if (!item.bpl.isEmpty()) {
        const auto tela = concessoes.constFind(item.bpl.toUpper());
        if (tela != concessoes.constEnd()) {
            achou = true;
            for (const TGrupoConcedente &grupo : *tela)
                if (!grupos->contains(grupo))
                    grupos->append(grupo);
        }
    }
    for (const TItemEfetivo &filho : item.filhos)
        achou = concedido(filho, concessoes, grupos) || achou;
    return achou;
}

// A command of the host itself (kind 2 and above, no screen: "Calculadora", "Trocar Operador",
// the window commands...): no group grants it, every operator has it.
bool comando(const TItemEfetivo &item)
{
    const int tipo = item.tipo < 0 ? ~item.tipo : item.tipo;
    return item.bpl.isEmpty() && tipo >= 2 && !item.separador();
}

bool temComando(const TItemEfetivo &item)
{
    if (item.tipo < 0)
        return false;
    if (comando(item))
        return true;
    return std::any_of(item.filhos.begin(), item.filhos.end(), temComando);
}

bool algumNoMenu(const std::vector<TItemEfetivo> &itens)
{
    return std::any_of(itens.begin(), itens.end(), [](const TItemEfetivo &item) { return item.noMenu(); });
}

// A submenu with nothing the menu shows below it, that opens nothing and commands nothing.
bool semConteudo(const TItemEfetivo &item)
{
    return !algumNoMenu(item.filhos) && item.bpl.isEmpty() && item.tipo <= 1 && !item.separador();
}

// A separator leading the shown items, following another shown one, or closing them goes; the
// items not in the menu do not count as neighbours.
void limpaSeparadores(std::vector<TItemEfetivo> &itens)
{
    std::vector<TItemEfetivo> limpos;
    bool haAnterior = false;
    bool anteriorSeparador = false;
    for (TItemEfetivo &item : itens) {
        if (item.noMenu()) {
            if (item.separador() && (!haAnterior || anteriorSeparador))
                continue;
            haAnterior = true;
            anteriorSeparador = item.separador();
        }
        limpos.push_back(std::move(item));
    }
    const auto ultimoItem = std::find_if(limpos.rbegin(), limpos.rend(), [](const TItemEfetivo &item) {
        return item.noMenu() && !item.separador();
    });
    const auto fim = ultimoItem.base();
    limpos.erase(std::remove_if(fim, limpos.end(), [](const TItemEfetivo &item) { return item.separador(); }),
                 limpos.end());
    itens = std::move(limpos);
}

struct TContexto
{
    const TConcessoes &concessoes;
    bool proprios; // he has a configuration of his own
};

// Keeps the items he gets, each with its reason; a disabled item of his configuration stays only
// for what his groups grant below it, and is otherwise listed as hidden. A menu that comes from
// the groups alone keeps the default menu's commands, and its separators for as long as something
// stays around them.
void anota(std::vector<TItemEfetivo> &itens, const TContexto &contexto, bool paiVisivel, TRazaoItem razaoPai)
{
    std::vector<TItemEfetivo> listados;
    for (TItemEfetivo &item : itens) {
        item.tipoGravado = item.tipo;
        const bool porGrupo = concedido(item, contexto.concessoes, &item.grupos);
        const bool propria = contexto.proprios && item.tipo >= 0 && paiVisivel;
        const bool doComando = !contexto.proprios && temComando(item);
        const bool separadorDoPadrao = !contexto.proprios && item.separador() && paiVisivel;
        const bool visivel = porGrupo || propria || doComando || separadorDoPadrao;
        if (!visivel && !contexto.proprios)
            continue; // the default menu beyond his grants is not his
        // A grant comes first: his own configuration could not take the item away.
        if (!visivel)
            item.razao = TRazaoItem::Desabilitado;
        else if (porGrupo)
            item.razao = contexto.proprios ? TRazaoItem::Grupo : TRazaoItem::PadraoGrupos;
        else if (propria)
            item.razao = TRazaoItem::Propria;
        else if (doComando && !item.separador())
            item.razao = TRazaoItem::Comando;
        else
            item.razao = razaoPai;

        anota(item.filhos, contexto, visivel && item.tipo >= 0, item.razao);
        if (item.tipo < 0)
            item.tipo = ~item.tipo;
        if (semConteudo(item)) {
            // What shows nothing and hides nothing worth telling is left out.
            if (item.filhos.empty())
                continue;
            if (item.noMenu())
                item.razao = TRazaoItem::SubmenuVazio;
        }
        if (!item.noMenu() && item.separador())
            continue;
        listados.push_back(std::move(item));
    }
    // Items fixed at the end of their menu go last, in their order.
    std::stable_partition(listados.begin(), listados.end(),
                          [](const TItemEfetivo &item) { return (item.grupo & 0xFF) != 9; });
    limpaSeparadores(listados);
    itens = std::move(listados);
}

// Group lists in code order, whatever order the grants came in.
void ordenaGrupos(std::vector<TItemEfetivo> &itens)
{
    for (TItemEfetivo &item : itens) {
        std::sort(item.grupos.begin(), item.grupos.end(),
                  [](const TGrupoConcedente &a, const TGrupoConcedente &b) { return a.codigo < b.codigo; });
        ordenaGrupos(item.filhos);
    }
}

QString traduzido(const std::function<QString(const QString &)> &traduz, const QString &texto)
{
    return traduz ? traduz(texto) : texto;
}

QString nomesDosGrupos(const QList<TGrupoConcedente> &grupos)
{
    QStringList nomes;
    for (const TGrupoConcedente &grupo : grupos)
        nomes << (grupo.nome.isEmpty() ? grupo.codigo
                                       : grupo.codigo % QStringLiteral(" (") % grupo.nome % u')');
    return nomes.join(QStringLiteral(", "));
}

} // namespace

std::vector<TItemEfetivo> LeMenu(const QJsonObject &pacote)
{
    std::vector<TItemEfetivo> raiz;
    if (pacote.isEmpty())
        return raiz;
    TClientDataSet menu;
    menu.setData(pacote);
    menu.setIndexFieldNames(QStringLiteral("CDMENUITEM"));
    const int colBotao = menu.findFieldIndex(QStringLiteral("NRBUTTONLEFT"));
    const int colImagem = menu.findFieldIndex(QStringLiteral("FGIMAGEM"));

    // The path from the top to the last item read: where an item of the next level goes.
    std::vector<std::vector<TItemEfetivo> *> niveis{&raiz};
    for (menu.first(); !menu.eof(); menu.next()) {
        TItemEfetivo item;
        item.codigo = menu.fieldByName(QStringLiteral("CDMENUITEM")).asString();
        item.caption = menu.fieldByName(QStringLiteral("DSCAPTION")).asString();
        if (linhaEspecial(item.codigo, item.caption))
            continue;
        if (item.caption.startsWith(MarcaCaptionPropria))
            item.caption.remove(0, 1);
        item.bpl = menu.fieldByName(QStringLiteral("DSBPL")).asString().trimmed();
        item.tipo = menu.fieldByName(QStringLiteral("NRTIPOMENU")).asInteger();
        item.tipoGravado = item.tipo;
        item.atalho = quint16(menu.fieldByName(QStringLiteral("NRATALHO")).asInteger() & 0xFFFF);
        item.grupo = menu.fieldByName(QStringLiteral("NRGRUPO")).asInteger();
        if (colImagem >= 0 && !menu.fields(colImagem).isNull())
            item.imagem = menu.fields(colImagem).asBitmap();
        if (colBotao >= 0 && !menu.fields(colBotao).isNull())
            item.botao = menu.fields(colBotao).asInteger();

        const int nivel =
            std::clamp(menu.fieldByName(QStringLiteral("NRNIVEL")).asInteger(), 0, int(niveis.size()) - 1);
        niveis.resize(std::size_t(nivel) + 1);
        std::vector<TItemEfetivo> *irmaos = niveis.back();
        irmaos->push_back(std::move(item));
        niveis.push_back(&irmaos->back().filhos);
    }
    return raiz;
}

TConcessoes LeConcessoes(const QJsonObject &pacote)
{
    TConcessoes concessoes;
    if (pacote.isEmpty())
        return concessoes;
    TClientDataSet linhas;
    linhas.setData(pacote);
    const int colTipo = linhas.findFieldIndex(QStringLiteral("NRTIPOMENU"));
    const int colGrupo = linhas.findFieldIndex(QStringLiteral("CDGRUPOPER"));
    const int colNome = linhas.findFieldIndex(QStringLiteral("DSGRUPOPER"));
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        const QString tela = linhas.fieldByName(QStringLiteral("DSBPL")).asString().trimmed().toUpper();
        if (tela.isEmpty() || (colTipo >= 0 && linhas.fields(colTipo).asInteger() < 0))
            continue;
        QList<TGrupoConcedente> &grupos = concessoes[tela];
        if (colGrupo < 0)
            continue;
        TGrupoConcedente grupo{linhas.fields(colGrupo).asString().trimmed(),
                               colNome >= 0 ? linhas.fields(colNome).asString().trimmed() : QString()};
        if (!grupos.contains(grupo))
            grupos.append(grupo);
    }
    return concessoes;
}

std::vector<TItemEfetivo> MenuEfetivo(const QJsonObject &configuracao, const QJsonObject &padrao,
                                      const TConcessoes &concessoes)
{
    std::vector<TItemEfetivo> itens = LeMenu(configuracao);
    const bool proprios = !itens.empty();
    if (!proprios)
        itens = LeMenu(padrao);
    anota(itens, TContexto{concessoes, proprios}, true,
          proprios ? TRazaoItem::Propria : TRazaoItem::PadraoGrupos);
    ordenaGrupos(itens);
    return itens;
}

std::vector<TItemEfetivo> SoOsDoMenu(std::vector<TItemEfetivo> itens)
{
    std::vector<TItemEfetivo> mostrados;
    for (TItemEfetivo &item : itens) {
        if (!item.noMenu())
            continue;
        item.filhos = SoOsDoMenu(std::move(item.filhos));
        mostrados.push_back(std::move(item));
    }
    return mostrados;
}

QString TextoRazao(const TItemEfetivo &item, const std::function<QString(const QString &)> &traduz)
{
    const QString grupos = nomesDosGrupos(item.grupos);
    switch (item.razao) {
    case TRazaoItem::Propria:
        return traduzido(traduz, QStringLiteral("configuração própria"));
    case TRazaoItem::Grupo:
        if (grupos.isEmpty())
            return traduzido(traduz, QStringLiteral("concedido por grupo"));
        return traduzido(traduz, QStringLiteral("concedido por: %1")).arg(grupos);
    case TRazaoItem::PadraoGrupos:
        if (grupos.isEmpty())
            return traduzido(traduz, QStringLiteral("menu padrão limitado aos grupos"));
        return traduzido(traduz, QStringLiteral("menu padrão limitado aos grupos: %1")).arg(grupos);
    case TRazaoItem::Comando:
        return traduzido(traduz, QStringLiteral("item de comando mantido"));
    case TRazaoItem::Desabilitado:
        if (item.tipoGravado < 0)
            return traduzido(traduz, QStringLiteral("oculto: desabilitado na configuração"));
        return traduzido(traduz, QStringLiteral("oculto: dentro de um item desabilitado"));
    case TRazaoItem::SubmenuVazio:
        return traduzido(traduz, QStringLiteral("oculto: nenhum item visível dentro"));
    }
    return QString();
}
