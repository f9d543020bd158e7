// menucfg history: the revisions of a configuration.
#include "CodigoSaida.h"
#include "Comandos.h"
#include "MetodosHistorico.h"
#include "ParserCli.h"
#include "ServidorCli.h"
#include "TClientDataSet.h"
#include "TSessaoCli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Requires exactly one owner and a system, signs in, reads the revision rows and prints either
// every field as JSON or one summary line per revision.
int ComandoHistory(const QStringList &argumentos)
{
    TParserCli linha(
        QStringLiteral("history"),
        QStringLiteral("As revisões da configuração de um operador ou grupo para um sistema, da mais "
                       "nova à mais antiga: quem gravou, quando, de onde e o resumo do que mudou."));
    linha.Parser().addOptions({
        {QStringLiteral("operator"), QStringLiteral("A configuração deste operador."),
         QStringLiteral("código")},
        {QStringLiteral("group"), QStringLiteral("A configuração deste grupo."), QStringLiteral("código")},
        {QStringLiteral("system"), QStringLiteral("O sistema."), QStringLiteral("sistema")},
        {QStringLiteral("json"), QStringLiteral("O resultado em JSON, para programas.")},
    });
    int codigo = SaidaOk;
    if (!linha.Analisa(argumentos, &codigo))
        return codigo;
    // Equal means both or neither were given; either way it is refused.
    if (linha.Tem(QStringLiteral("operator")) == linha.Tem(QStringLiteral("group")))
        throw EFalhaCli{SaidaUso, QStringLiteral("menucfg history: dê --operator ou --group.")};
    const bool operador = linha.Tem(QStringLiteral("operator"));
    const QString tipo = operador ? QStringLiteral("O") : QStringLiteral("G");
    const QString dono = linha.Valor(operador ? QStringLiteral("operator") : QStringLiteral("group"));
    const QString sistema = linha.Exige(QStringLiteral("system"));

    TSessaoCli sessao(linha.Parser());
    TClientDataSet revisoes;
    // The lambda defers the GetRevisoesMenu call so that Pacote makes it, together with the phrase
    // naming the configuration.
    revisoes.setData(ServidorCli::Pacote(
        sessao.Conexao(), QStringLiteral("ao ler o histórico de %1:%2:%3").arg(tipo, dono, sistema),
        [&] { return GetRevisoesMenu(sessao.Conexao(), tipo, dono, sistema); }));
    QJsonArray json;
    QString texto;
    for (revisoes.first(); !revisoes.eof(); revisoes.next()) {
        QJsonObject linhaJson;
        // JSON carries every field of the row under the server's own field name, converted by
        // QJsonValue::fromVariant, so it includes fields the text line leaves out.
        for (int c = 0; c < revisoes.fieldCount(); ++c) {
            const QVariant valor = revisoes.fields(c).value();
            linhaJson.insert(revisoes.fieldDefs().at(c).name, QJsonValue::fromVariant(valor));
        }
        json.append(linhaJson);
        const auto campo = [&revisoes](const char *nome) {
            return revisoes.fieldByName(QString::fromLatin1(nome)).asString();
        };
        // The text line reads fixed field names; the tenth placeholder is filled by the second arg
        // call after the first nine.
        texto += QStringLiteral("revisão %1  %2  %3 %4  %5  %6 itens: +%7 -%8 movidos %9 alterados %10\n")
                     .arg(campo("NRREVISAO"), campo("DTREVISAO"), campo("CDAUTOR"), campo("NMAUTOR"),
                          campo("DSENDERECO"), campo("NRITENS"), campo("NRINCLUIDOS"), campo("NREXCLUIDOS"),
                          campo("NRMOVIDOS"))
                     .arg(campo("NRALTERADOS"));
    }
    // The JSON output here is the bare array of revisions, not an object wrapping them as drift
    // and effective do.
    if (linha.Tem(QStringLiteral("json")))
        Escreve(QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented)));
    else
        Escreve(texto.isEmpty() ? QStringLiteral("Nenhuma revisão de %1:%2:%3.\n").arg(tipo, dono, sistema)
                                : texto);
    // This exits 0 even when there are no revisions.
    return SaidaOk;
}
