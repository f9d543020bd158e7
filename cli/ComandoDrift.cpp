// menucfg drift: the configurations of a system that drifted from its default menu.
#include "CodigoSaida.h"
#include "Comandos.h"
#include "MetodosDivergencia.h"
#include "ParserCli.h"
#include "ServidorCli.h"
#include "TClientDataSet.h"
#include "TSessaoCli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Reads the system's drift rows from the server, then walks them once to build both the JSON list
// and the grouped text; the exit code is 1 when any row came back.
int ComandoDrift(const QStringList &argumentos)
{
    TParserCli linha(
        QStringLiteral("drift"),
        QStringLiteral("As configurações do sistema que não têm telas do menu padrão atual (falta) e as "
                       "que têm telas que o menu padrão não tem mais (sobra). Sai com 0 quando não há "
                       "nenhuma e 1 quando há."));
    linha.Parser().addOptions({
        {QStringLiteral("system"), QStringLiteral("O sistema."), QStringLiteral("sistema")},
        {QStringLiteral("json"), QStringLiteral("O resultado em JSON, para programas.")},
    });
    int codigo = SaidaOk;
    if (!linha.Analisa(argumentos, &codigo))
        return codigo;
    const QString sistema = linha.Exige(QStringLiteral("system"));

    TSessaoCli sessao(linha.Parser());
    TClientDataSet linhas;
    // The lambda defers the GetDivergenciasMenu call so that Pacote makes it, together with the
    // phrase naming what was being read.
    linhas.setData(ServidorCli::Pacote(sessao.Conexao(),
                                       QStringLiteral("ao ler as divergências de %1").arg(sistema),
                                       [&] { return GetDivergenciasMenu(sessao.Conexao(), sistema); }));
    QJsonArray json;
    QString texto;
    // The owner heading is printed only when the owner changes from the row before, so rows are
    // grouped only as far as the server returns each owner's rows together. For example, rows for
    // O:3, O:3, G:02 print two headings.
    QString donoAnterior;
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        const auto campo = [&linhas](const char *nome) {
            return linhas.fieldByName(QString::fromLatin1(nome)).asString();
        };
        // Any drift kind other than DivergenciaFalta is reported as extra.
        const bool falta = campo("TPDIVERGENCIA") == DivergenciaFalta;
        json.append(QJsonObject{
            {QStringLiteral("kind"), campo("TPCONFIG")},
            {QStringLiteral("code"), campo("CDDONO")},
            {QStringLiteral("name"), campo("NMDONO")},
            {QStringLiteral("drift"), falta ? QStringLiteral("missing") : QStringLiteral("extra")},
            {QStringLiteral("screen"), campo("DSBPL")},
            {QStringLiteral("caption"), campo("DSCAPTION")}});
        // The owner key takes the same TIPO:CÓDIGO:SISTEMA form that diff and import use.
        const QString dono = campo("TPCONFIG") % u':' % campo("CDDONO") % u':' % sistema;
        if (dono != donoAnterior)
            texto += dono % QStringLiteral(" (") % campo("NMDONO") % QStringLiteral(")\n");
        donoAnterior = dono;
        // The ampersands are dropped from the caption in the text only; the JSON keeps the caption
        // as stored.
        texto += (falta ? QStringLiteral("  falta ") : QStringLiteral("  sobra ")) % campo("DSBPL") % u' ' %
                 QString(campo("DSCAPTION")).remove(u'&') % u'\n';
    }
    if (linha.Tem(QStringLiteral("json")))
        Escreve(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("system"), sistema}, {QStringLiteral("drift"), json}})
                .toJson(QJsonDocument::Indented)));
    else
        Escreve(texto.isEmpty()
                    ? QStringLiteral("Nenhuma configuração de %1 diverge do menu padrão.\n").arg(sistema)
                    : texto);
    // Every row appends exactly one JSON entry, so an empty array means there were no rows and
    // that the text was empty too.
    return json.isEmpty() ? SaidaOk : SaidaDiferencas;
}
