// menucfg effective: what an operator really gets in the host for a system, and why.
#include "BuscaMenuEfetivo.h"
#include "CodigoSaida.h"
#include "Comandos.h"
#include "ParserCli.h"
#include "ShortCut.h"
#include "TMenuEfetivo.h"
#include "TSequenciaChamadas.h"
#include "TSessaoCli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Maps each reason to the fixed English key used in the JSON "reason" field; a value outside the
// listed cases yields an empty key.
const char *ChaveRazao(TRazaoItem razao)
{
    switch (razao) {
    case TRazaoItem::Propria:
        return "own";
    case TRazaoItem::Grupo:
        return "group";
    case TRazaoItem::PadraoGrupos:
        return "default_by_groups";
    case TRazaoItem::Comando:
        return "command";
    case TRazaoItem::Desabilitado:
        return "hidden_disabled";
    case TRazaoItem::SubmenuVazio:
        return "hidden_empty";
    }
    return "";
}

// Prints the tree depth first with two spaces of indent per level. The shortcut is shown only when
// it is non-zero and the screen only when it is set. For example, "&Cadastro" at level 1 with
// screen X.bpl prints as "  Cadastro [X.bpl] -- " followed by its reason text.
QString comoTexto(const std::vector<TItemEfetivo> &itens, int nivel = 0)
{
    QString texto;
    for (const TItemEfetivo &item : itens) {
        QString linha = QString(nivel * 2, u' ') % QString(item.caption).remove(u'&');
        if (item.atalho != 0)
            linha += QStringLiteral(" (") % ShortCutToText(item.atalho) % u')';
        if (!item.bpl.isEmpty())
            linha += QStringLiteral(" [") % item.bpl % u']';
        texto += linha % QStringLiteral(" -- ") % TextoRazao(item) % u'\n';
        // The children are printed right after their parent, one level deeper.
        texto += comoTexto(item.filhos, nivel + 1);
    }
    return texto;
}

// Mirrors comoTexto in JSON. The "items" key appears only when the item has children, "groups"
// lists the granting groups, possibly none, and "in_menu" tells the hidden items apart from those
// shown.
QJsonArray comoJson(const std::vector<TItemEfetivo> &itens)
{
    QJsonArray lista;
    for (const TItemEfetivo &item : itens) {
        QJsonArray grupos;
        for (const TGrupoConcedente &grupo : item.grupos)
            grupos.append(
                QJsonObject{{QStringLiteral("code"), grupo.codigo}, {QStringLiteral("name"), grupo.nome}});
        QJsonObject json{{QStringLiteral("caption"), item.caption},
                         {QStringLiteral("screen"), item.bpl},
                         {QStringLiteral("kind"), item.tipo},
                         {QStringLiteral("in_menu"), item.noMenu()},
                         {QStringLiteral("reason"), QLatin1String(ChaveRazao(item.razao))},
                         {QStringLiteral("reason_text"), TextoRazao(item)},
                         {QStringLiteral("groups"), grupos}};
        if (!item.filhos.empty())
            json.insert(QStringLiteral("items"), comoJson(item.filhos));
        lista.append(json);
    }
    return lista;
}

} // namespace

int ComandoEffective(const QStringList &argumentos)
{
    TParserCli linha(
        QStringLiteral("effective"),
        QStringLiteral("O menu que o operador recebe no host para o sistema, item a item com a razão: "
                       "configuração própria; concedido por grupo; menu padrão limitado aos grupos; "
                       "item de comando mantido; oculto (desabilitado na configuração, listado fora do "
                       "menu)."));
    linha.Parser().addOptions({
        {QStringLiteral("operator"), QStringLiteral("O operador."), QStringLiteral("código")},
        {QStringLiteral("system"), QStringLiteral("O sistema."), QStringLiteral("sistema")},
        {QStringLiteral("json"), QStringLiteral("O resultado em JSON, para programas.")},
    });
    int codigo = SaidaOk;
    if (!linha.Analisa(argumentos, &codigo))
        return codigo;
    const QString operador = linha.Exige(QStringLiteral("operator"));
    const QString sistema = linha.Exige(QStringLiteral("system"));

    TSessaoCli sessao(linha.Parser());
    TPacotesMenuEfetivo pacotes;
    try {
        // The sequence object lives only across the fetch and is destroyed when the try block
        // ends, whether or not the fetch throws.
        const TSequenciaChamadas sequencia(sessao.Conexao());
        pacotes = BuscaMenuEfetivo(sessao.Conexao(), operador, sistema);
    } catch (const ENetError &erro) {
        // A network error becomes a CLI failure that names the operator and system being read.
        FalhaDaChamada(erro, QStringLiteral("ao ler o menu efetivo de %1 em %2").arg(operador, sistema));
    }
    // The effective menu is worked out locally from the three packages: the operator's
    // configuration, the default menu and the group grants.
    const std::vector<TItemEfetivo> itens =
        MenuEfetivo(pacotes.configuracao, pacotes.padrao, LeConcessoes(pacotes.concessoes));
    if (linha.Tem(QStringLiteral("json")))
        Escreve(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("operator"), operador},
                                                            {QStringLiteral("system"), sistema},
                                                            {QStringLiteral("items"), comoJson(itens)}})
                                      .toJson(QJsonDocument::Indented)));
    else
        Escreve(comoTexto(itens));
    // This always exits 0; unlike diff and drift, there is nothing here to signal.
    return SaidaOk;
}
