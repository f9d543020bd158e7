// The file of the export and the import: what is written reads back the same, and a broken file
// is refused whole, each fault named with its place.

#include "ArquivoConfiguracoes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Builds one operator configuration whose items cover the shapes the file must carry. They include
// a screen item, a separator, a renamed screen, and a top-level entry of another kind, each with
// the extra fields set on some item.
TConfiguracaoArquivo exemplo()
{
    TConfiguracaoArquivo configuracao;
    configuracao.tipo = QStringLiteral("O");
    configuracao.codigo = QStringLiteral("000000000003");
    configuracao.sistema = QStringLiteral("FIN");
    configuracao.revisao = 4;
    // CaptionPropria is derived from the item's Bpl: an item with no screen code keeps its own
    // caption, and one with a Bpl follows the default caption until changed, as item 3 is below.
    const auto item = [](int nivel, const char *caption, const char *bpl, int tipo) {
        TItemPlano novo;
        novo.Nivel = nivel;
        novo.Caption = QString::fromUtf8(caption);
        novo.Bpl = QString::fromUtf8(bpl);
        novo.CaptionPropria = novo.Bpl.isEmpty();
        novo.TipoMenu = tipo;
        return novo;
    };
    // Nesting comes only from the Nivel sequence: the three level-1 items fall under "&Cadastros",
    // and "Calculadora" starts a second top-level entry. The writer is expected to turn this flat
    // list into the nested tree the round trip checks for.
    configuracao.menu.Itens = {item(0, "&Cadastros", "", 0), item(1, "Clientes", "FIN10100", ~0),
                               item(1, "-", "", 1), item(1, "Meu Relatório", "FIN20100", 0),
                               item(0, "Calculadora", "", 2)};
    // The round-trip test expects this number to be written as the shortcut text it checks for and
    // to read back as the same number.
    configuracao.menu.Itens[1].Atalho = 0x4043; // Ctrl+C
    configuracao.menu.Itens[1].PosicaoBotao = 2;
    // Starting with "BM" lets the image pass the bitmap check that refuses the "GIF89a" image in
    // the broken-file test.
    configuracao.menu.Itens[1].Imagem = QByteArray("BM") + QByteArray(60, 'x');
    // Item 3 has a Bpl, so the lambda made it follow the default caption; setting this keeps "Meu
    // Relatório" as its own text.
    configuracao.menu.Itens[3].CaptionPropria = true;
    configuracao.menu.Itens[4].Grupo = 9;
    configuracao.menu.Itens[4].Atalho = 0x0071 | 0x8000; // a value without a name keeps its number
    configuracao.menu.SeparadoresBarra = {1};
    return configuracao;
}

// Writes, reads and writes again, then compares the two writings byte for byte, so any field the
// reader drops or turns into another value shows as a difference. Afterwards it checks a few
// fields directly.
TEST(ArquivoConfiguracoes, WhatIsWrittenReadsBackTheSame)
{
    const QByteArray escrito = ArquivoConfiguracoes::Escreve({exemplo()});
    QStringList erros;
    const auto lidas = ArquivoConfiguracoes::Le(escrito, &erros);
    // Le gives an empty result on failure and puts the messages in erros; joining them makes the
    // failure output name every fault.
    ASSERT_TRUE(lidas) << erros.join(u'\n').toStdString();
    ASSERT_EQ(lidas->size(), 1u);
    EXPECT_EQ(ArquivoConfiguracoes::Escreve(*lidas), escrito);
    const TItemPlano &clientes = lidas->front().menu.Itens.at(1);
    // The ~0 kind and the default-caption state of a screen item must both survive the trip, not
    // only the bytes.
    EXPECT_EQ(clientes.TipoMenu, ~0);
    EXPECT_FALSE(clientes.CaptionPropria);
    EXPECT_EQ(clientes.Atalho, 0x4043);
    EXPECT_EQ(lidas->front().revisao, 4);
    // Readable: a nested tree, the shortcut as text, the state as a word.
    EXPECT_TRUE(escrito.contains("\"shortcut\": \"Ctrl+C\"")) << escrito.toStdString();
    EXPECT_TRUE(escrito.contains("\"disabled\": true"));
    EXPECT_TRUE(escrito.contains("\"default_caption\": true"));
}

// The example's file with one change made to its JSON.
QByteArray alterado(const std::function<void(QJsonObject &configuracao, QJsonArray &itens)> &muda)
{
    // The Qt JSON types are values, so after muda edits the copies, each level is put back into
    // its parent, innermost first. Skipping one of these inserts would lose the change.
    QJsonObject raiz = QJsonDocument::fromJson(ArquivoConfiguracoes::Escreve({exemplo()})).object();
    QJsonArray configuracoes = raiz.value(QStringLiteral("configurations")).toArray();
    QJsonObject configuracao = configuracoes.at(0).toObject();
    QJsonArray itens = configuracao.value(QStringLiteral("items")).toArray();
    muda(configuracao, itens);
    configuracao.insert(QStringLiteral("items"), itens);
    configuracoes.replace(0, configuracao);
    raiz.insert(QStringLiteral("configurations"), configuracoes);
    return QJsonDocument(raiz).toJson();
}

void mudaPrimeiro(QJsonArray &itens, const QString &chave, const QJsonValue &valor)
{
    // Item 0 is "&Cadastros", a top-level item with no screen code, so each change lands on a
    // plain submenu entry.
    QJsonObject item = itens.at(0).toObject();
    item.insert(chave, valor);
    itens.replace(0, item);
}

TEST(ArquivoConfiguracoes, ABrokenFileIsRefusedWholeWithItsFaultsNamed)
{
    // Each pass wraps the previous array as the "items" of a new single item. NivelMaximo + 1
    // passes give items at levels 0 through NivelMaximo, which the reader is expected to refuse as
    // too deep.
    QJsonArray fundo;
    for (int i = 0; i < ArquivoConfiguracoes::NivelMaximo + 1; ++i)
        fundo = QJsonArray{
            QJsonObject{{QStringLiteral("caption"), QStringLiteral("x")}, {QStringLiteral("items"), fundo}}};
    // Each case pairs the bytes given to Le with a fragment that must appear among its errors. The
    // fragments carry the JSON path, such as configurations[0].items[0], so each fault is named
    // with its place. The first case is cut short on its third line, and the message must say so.
    const std::pair<QByteArray, const char *> casos[] = {
        {"{\"format\": \"menucfg.configuracoes\",\n \"version\": 1,\n \"configurations\": [}",
         "JSON inválido na linha 3, coluna"},
        {"[1, 2]", "o JSON não é um objeto"},
        {"{\"format\": \"outro\", \"configurations\": []}", "não é um arquivo de configurações de menu"},
        {alterado([](QJsonObject &, QJsonArray &itens) {
             // 81 characters, one past the 80 the message names.
             mudaPrimeiro(itens, QStringLiteral("caption"), QString(81, u'x'));
         }),
         "configurations[0].items[0].caption: texto de 81 caracteres; o máximo é 80"},
        {alterado([](QJsonObject &configuracao, QJsonArray &) {
             // "FINANCEIRO11" has 12 characters, two past the limit of 10.
             configuracao.insert(QStringLiteral("system"), QStringLiteral("FINANCEIRO11"));
         }),
         "configurations[0].system: texto de 12 caracteres; o máximo é 10"},
        {alterado([&fundo](QJsonObject &, QJsonArray &itens) { itens = fundo; }), "aninhados fundo demais"},
        {alterado([](QJsonObject &, QJsonArray &itens) {
             // A misspelled key must be refused rather than silently ignored.
             mudaPrimeiro(itens, QStringLiteral("captoin"), QStringLiteral("typo"));
         }),
         "configurations[0].items[0]: campo desconhecido \"captoin\""},
        {alterado([](QJsonObject &, QJsonArray &itens) {
             mudaPrimeiro(itens, QStringLiteral("shortcut"), QStringLiteral("Ctrl+Banana"));
         }),
         "atalho desconhecido \"Ctrl+Banana\""},
        {alterado([](QJsonObject &, QJsonArray &itens) { mudaPrimeiro(itens, QStringLiteral("kind"), 16); }),
         "configurations[0].items[0].kind: deve ser um número inteiro de 0 a 15"},
        {alterado([](QJsonObject &, QJsonArray &itens) {
             mudaPrimeiro(itens, QStringLiteral("image"), QStringLiteral("não é base64!"));
         }),
         "configurations[0].items[0].image: não é base64"},
        {alterado([](QJsonObject &, QJsonArray &itens) {
             // The text is valid base64, so this case reaches the content check: the decoded bytes
             // start with "GIF89a", not "BM".
             mudaPrimeiro(itens, QStringLiteral("image"),
                          QString::fromLatin1(QByteArray("GIF89a").toBase64()));
         }),
         "não é um bitmap do Windows"},
        {alterado([](QJsonObject &configuracao, QJsonArray &) {
             // The example already names an operator, so adding a group gives both owners, which
             // is refused.
             configuracao.insert(QStringLiteral("group"), QStringLiteral("02"));
         }),
         "dê \"operator\" ou \"group\", um dos dois"},
        {alterado([](QJsonObject &, QJsonArray &itens) {
             // Item 0 has no Bpl, so it cannot follow a default caption.
             mudaPrimeiro(itens, QStringLiteral("default_caption"), true);
         }),
         "só o item de uma tela segue o texto do menu padrão"},
    };
    // Every case must both fail as a whole and carry its fragment.
    for (const auto &[conteudo, esperado] : casos) {
        QStringList erros;
        EXPECT_FALSE(ArquivoConfiguracoes::Le(conteudo, &erros)) << esperado;
        EXPECT_TRUE(erros.join(u'\n').contains(QString::fromUtf8(esperado)))
            << esperado << "\n"
            << erros.join(u'\n').toStdString();
    }

    // The same configuration twice, and every fault of a file at once.
    const QByteArray duas = [] {
        // Writing the example twice repeats the key type:code:system. Only the later entry, [1],
        // is blamed, and only once.
        QJsonObject raiz =
            QJsonDocument::fromJson(ArquivoConfiguracoes::Escreve({exemplo(), exemplo()})).object();
        return QJsonDocument(raiz).toJson();
    }();
    QStringList erros;
    EXPECT_FALSE(ArquivoConfiguracoes::Le(duas, &erros));
    EXPECT_EQ(erros,
              QStringList{QStringLiteral("configurations[1]: O:000000000003:FIN aparece mais de uma vez")});
    erros.clear();
    // Two faults in the same item, a kind of -1 and a button given as text, must both be reported.
    // The reader goes on after the first fault instead of stopping.
    EXPECT_FALSE(ArquivoConfiguracoes::Le(alterado([](QJsonObject &, QJsonArray &itens) {
                                              mudaPrimeiro(itens, QStringLiteral("kind"), -1);
                                              mudaPrimeiro(itens, QStringLiteral("button"),
                                                           QStringLiteral("1"));
                                          }),
                                          &erros));
    EXPECT_EQ(erros.size(), 2) << erros.join(u'\n').toStdString();
}

} // namespace
