/*
 * Reads and writes the text file of menu configurations as JSON. Escreve turns each
 * configuration's flat item list into a nested tree with itensJson and prints it with a fixed key
 * order and four-space indent. Le parses the bytes, reports a syntax fault by line and column,
 * then hands the root object to TLeitor. TLeitor walks configurations, items and sub-items and
 * appends each fault, with its JSON path, to the caller's list. It returns configurations only
 * when that list ends empty, so one bad field rejects the whole file.
 */
#include "ArquivoConfiguracoes.h"

#include "ShortCut.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

const QString Formato = QStringLiteral("menucfg.configuracoes");

// Limits of the stored columns (characters), as the server checks them.
constexpr int MaxCaption = 80;
constexpr int MaxBpl = 10;
constexpr int MaxSistema = 10;
constexpr int MaxOperador = 12;
constexpr int MaxGrupo = 2;
constexpr int MaxErros = 50; // a file wrong everywhere is told in its first faults

// The only keys an item may carry; ChavesConhecidas reports any other key as unknown, and
// Configuracao uses ChavesConfiguracao the same way.
const QSet<QString> ChavesItem = {QStringLiteral("caption"),    QStringLiteral("default_caption"),
                                  QStringLiteral("screen"),     QStringLiteral("kind"),
                                  QStringLiteral("disabled"),   QStringLiteral("shortcut"),
                                  QStringLiteral("menu_group"), QStringLiteral("button"),
                                  QStringLiteral("image"),      QStringLiteral("items")};
const QSet<QString> ChavesConfiguracao = {QStringLiteral("operator"), QStringLiteral("group"),
                                          QStringLiteral("system"),   QStringLiteral("revision"),
                                          QStringLiteral("items"),    QStringLiteral("toolbar_separators")};

QJsonValue atalhoJson(quint16 atalho)
{
    // The text when it reads back to the same value; the number otherwise.
    const QString texto = ShortCutToText(atalho);
    // The round trip guards against a text that TextToShortCut would read as a different code.
    // Such a shortcut is written as its number, which Atalho reads back unchanged.
    if (!texto.isEmpty() && TextToShortCut(texto) == atalho)
        return texto;
    return int(atalho);
}

// JSON written with its keys in the order given (QJsonDocument sorts them): whose configuration
// first, then its items; an item's caption first and its sub-items last.
void escreveValor(const QJsonValue &valor, int nivel, const QStringList &ordem, QByteArray &saida);

void escreveObjeto(const QJsonObject &objeto, int nivel, const QStringList &ordem, QByteArray &saida)
{
    // Keys listed in ordem come first, in ordem's order. Any key missing from ordem follows in the
    // order QJsonObject::keys gives, which is sorted.
    QStringList chaves;
    for (const QString &chave : ordem)
        if (objeto.contains(chave))
            chaves << chave;
    for (const QString &chave : objeto.keys())
        if (!chaves.contains(chave))
            chaves << chave;
    const QByteArray margem((nivel + 1) * 4, ' ');
    saida += "{\n";
    for (qsizetype i = 0; i < chaves.size(); ++i) {
        // A key is escaped by writing the one-element array ["key"] compactly and cutting off the
        // brackets, which leaves the quoted, escaped string. For example, caption becomes
        // "caption".
        saida += margem +
                 QJsonDocument(QJsonArray{chaves[i]}).toJson(QJsonDocument::Compact).mid(1).chopped(1) + ": ";
        escreveValor(objeto.value(chaves[i]), nivel + 1, ordem, saida);
        saida += i + 1 < chaves.size() ? ",\n" : "\n";
    }
    saida += QByteArray(nivel * 4, ' ') + '}';
}

void escreveValor(const QJsonValue &valor, int nivel, const QStringList &ordem, QByteArray &saida)
{
    if (valor.isObject()) {
        escreveObjeto(valor.toObject(), nivel, ordem, saida);
        return;
    }
    // toArray gives an empty array for a non-array, so isArray is still tested. Only a non-empty
    // array is spread over lines; an empty one falls through to the compact path below and is
    // written as [].
    const QJsonArray lista = valor.toArray();
    if (valor.isArray() && !lista.isEmpty()) {
        saida += "[\n";
        for (qsizetype i = 0; i < lista.size(); ++i) {
            saida += QByteArray((nivel + 1) * 4, ' ');
            escreveValor(lista.at(i), nivel + 1, ordem, saida);
            saida += i + 1 < lista.size() ? ",\n" : "\n";
        }
        saida += QByteArray(nivel * 4, ' ') + ']';
        return;
    }
    // Scalars and empty arrays use the same bracket trick. For example, [true] becomes true, and
    // [[]] becomes [].
    saida += QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

// The items from position *i on that hang at nivel, as JSON, advancing *i past them.
QJsonArray itensJson(const std::vector<TItemPlano> &itens, std::size_t *i, int nivel)
{
    QJsonArray lista;
    // The flat list is in pre-order, each item followed by its descendants. An item with level >=
    // nivel belongs here, and the first shallower one ends this list and is left to the caller.
    // For levels 0,1,1,0, the first item takes the two level-1 items as children, and the second
    // level-0 item then starts the next sibling.
    while (*i < itens.size() && itens[*i].Nivel >= nivel) {
        const TItemPlano &item = itens[*i];
        ++*i;
        QJsonObject json;
        // A null caption is written only for an item that follows the default menu's text. An item
        // with its own caption always writes that text.
        json.insert(QStringLiteral("caption"),
                    item.Caption.isNull() && !item.CaptionPropria ? QJsonValue() : QJsonValue(item.Caption));
        if (!item.CaptionPropria)
            json.insert(QStringLiteral("default_caption"), true);
        if (!item.Bpl.isEmpty())
            json.insert(QStringLiteral("screen"), item.Bpl);
        // A disabled item stores its kind bitwise inverted, so a negative TipoMenu means disabled.
        // For example, kind 3 disabled is stored as ~3 = -4, and ~(-4) gives back 3.
        const int tipo = item.TipoMenu < 0 ? ~item.TipoMenu : item.TipoMenu;
        if (tipo != 0)
            json.insert(QStringLiteral("kind"), tipo);
        if (item.TipoMenu < 0)
            json.insert(QStringLiteral("disabled"), true);
        if (item.Atalho != 0)
            json.insert(QStringLiteral("shortcut"), atalhoJson(item.Atalho));
        if (item.Grupo != 0)
            json.insert(QStringLiteral("menu_group"), item.Grupo);
        // A button position of -1 or lower means the item has no toolbar button, so the key is
        // left out.
        if (item.PosicaoBotao >= 0)
            json.insert(QStringLiteral("button"), item.PosicaoBotao);
        if (!item.Imagem.isEmpty())
            json.insert(QStringLiteral("image"), QString::fromLatin1(item.Imagem.toBase64()));
        // This recursion consumes the item's descendants and advances *i past them before the loop
        // looks at the next sibling.
        const QJsonArray filhos = itensJson(itens, i, item.Nivel + 1);
        if (!filhos.isEmpty())
            json.insert(QStringLiteral("items"), filhos);
        lista.append(json);
    }
    return lista;
}

// Reads one file, noting every fault with its place.
class TLeitor
{
public:
    explicit TLeitor(QStringList *erros) : m_erros(erros) {}

    std::optional<std::vector<TConfiguracaoArquivo>> Le(const QJsonObject &raiz)
    {
        // The version is checked only when the format matches. A file of another format gets one
        // fault instead of two.
        if (raiz.value(QStringLiteral("format")).toString() != Formato)
            Erro(QString(),
                 QStringLiteral("não é um arquivo de configurações de menu (\"format\" deve ser \"%1\")")
                     .arg(Formato));
        else if (raiz.value(QStringLiteral("version")).toInt(-1) != ArquivoConfiguracoes::Versao)
            Erro(QStringLiteral("version"), QStringLiteral("versão do arquivo desconhecida (esta lê a %1)")
                                                .arg(ArquivoConfiguracoes::Versao));
        // Without a configurations array there is nothing to walk, so reading stops here with the
        // faults found so far.
        if (!raiz.value(QStringLiteral("configurations")).isArray()) {
            Erro(QStringLiteral("configurations"), QStringLiteral("falta a lista das configurações"));
            return std::nullopt;
        }
        std::vector<TConfiguracaoArquivo> configuracoes;
        QSet<QString> vistas;
        const QJsonArray lista = raiz.value(QStringLiteral("configurations")).toArray();
        for (qsizetype c = 0; c < lista.size(); ++c) {
            const QString onde = QStringLiteral("configurations[%1]").arg(c);
            TConfiguracaoArquivo configuracao = Configuracao(lista.at(c), onde);
            // Duplicates are found by Nome (kind:code:system). A configuration that failed to read
            // still takes part, with whatever fields it got.
            if (vistas.contains(configuracao.Nome()))
                Erro(onde, QStringLiteral("%1 aparece mais de uma vez").arg(configuracao.Nome()));
            vistas.insert(configuracao.Nome());
            configuracoes.push_back(std::move(configuracao));
        }
        // Any entry in the list fails the read, including entries the caller put there before the
        // call.
        if (!m_erros->isEmpty())
            return std::nullopt;
        return configuracoes;
    }

private:
    void Erro(const QString &onde, const QString &texto)
    {
        // Past MaxErros entries, faults are silently dropped, but reading goes on.
        if (m_erros->size() < MaxErros)
            m_erros->append(onde.isEmpty() ? texto : onde % QStringLiteral(": ") % texto);
    }

    // A text of at most maximo characters, none of them a control character.
    QString Texto(const QJsonValue &valor, const QString &onde, int maximo, bool obrigatorio)
    {
        // Absent and null count alike. An optional text then reads as a null QString, and a
        // required one also records "falta o texto".
        if (valor.isUndefined() || valor.isNull()) {
            if (obrigatorio)
                Erro(onde, QStringLiteral("falta o texto"));
            return QString();
        }
        if (!valor.isString()) {
            Erro(onde, QStringLiteral("deve ser um texto"));
            return QString();
        }
        const QString texto = valor.toString();
        // A text that is too long or holds a control character is still returned. The recorded
        // fault is what makes Le fail.
        if (texto.size() > maximo)
            Erro(onde, QStringLiteral("texto de %1 caracteres; o máximo é %2").arg(texto.size()).arg(maximo));
        if (std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x20; }))
            Erro(onde, QStringLiteral("o texto tem um caractere de controle"));
        return texto;
    }

    std::optional<qint64> Inteiro(const QJsonValue &valor, const QString &onde, qint64 minimo, qint64 maximo)
    {
        const double numero = valor.toDouble();
        if (!valor.isDouble() || numero != double(qint64(numero)) || numero < double(minimo) ||
            numero > double(maximo)) {
            Erro(onde, QStringLiteral("deve ser um número inteiro de %1 a %2").arg(minimo).arg(maximo));
            return std::nullopt;
        }
        return qint64(numero);
    }

    void ChavesConhecidas(const QJsonObject &objeto, const QSet<QString> &chaves, const QString &onde)
    {
        for (const QString &chave : objeto.keys())
            if (!chaves.contains(chave))
                Erro(onde, QStringLiteral("campo desconhecido \"%1\"").arg(chave));
    }

    TConfiguracaoArquivo Configuracao(const QJsonValue &valor, const QString &onde)
    {
        TConfiguracaoArquivo configuracao;
        if (!valor.isObject()) {
            Erro(onde, QStringLiteral("deve ser um objeto"));
            return configuracao;
        }
        const QJsonObject json = valor.toObject();
        ChavesConhecidas(json, ChavesConfiguracao, onde);
        // Whose: "operator" or "group", exactly one of them.
        const bool operador = json.contains(QStringLiteral("operator"));
        // Both keys present, or neither, is a fault. With neither, the configuration is read as a
        // group whose missing code gives a second fault.
        if (operador == json.contains(QStringLiteral("group")))
            Erro(onde, QStringLiteral("dê \"operator\" ou \"group\", um dos dois"));
        configuracao.tipo = operador ? QStringLiteral("O") : QStringLiteral("G");
        const QString chave = operador ? QStringLiteral("operator") : QStringLiteral("group");
        configuracao.codigo =
            Texto(json.value(chave), onde % u'.' % chave, operador ? MaxOperador : MaxGrupo, true);
        configuracao.sistema =
            Texto(json.value(QStringLiteral("system")), onde + QStringLiteral(".system"), MaxSistema, true);
        // Only the bare system code is stored here; a code containing '_' is rejected.
        if (configuracao.sistema.contains(u'_'))
            Erro(onde + QStringLiteral(".system"),
                 QStringLiteral("o código do sistema não leva prefixo de idioma"));
        const QJsonValue revisao = json.value(QStringLiteral("revision"));
        if (!revisao.isUndefined() && !revisao.isNull())
            configuracao.revisao = Inteiro(revisao, onde + QStringLiteral(".revision"), 0, qint64(1) << 52);
        Itens(json.value(QStringLiteral("items")), onde + QStringLiteral(".items"), 0, configuracao.menu);
        const QJsonValue separadores = json.value(QStringLiteral("toolbar_separators"));
        // A null value passes isUndefined, fails isArray, and is reported here. toArray then gives
        // an empty list, so the loop adds nothing.
        if (!separadores.isUndefined() && !separadores.isArray())
            Erro(onde + QStringLiteral(".toolbar_separators"),
                 QStringLiteral("deve ser uma lista de posições"));
        const QJsonArray posicoes = separadores.toArray();
        // Each invalid position is reported and skipped; the valid ones are kept in file order.
        for (qsizetype p = 0; p < posicoes.size(); ++p)
            if (const auto posicao = Inteiro(
                    posicoes.at(p), onde + QStringLiteral(".toolbar_separators[%1]").arg(p), 0, INT_MAX))
                configuracao.menu.SeparadoresBarra.push_back(int(*posicao));
        return configuracao;
    }

    void Itens(const QJsonValue &valor, const QString &onde, int nivel, TMenuPlano &menu)
    {
        // A missing items key means no sub-items and is not a fault.
        if (valor.isUndefined())
            return;
        if (!valor.isArray()) {
            Erro(onde, QStringLiteral("deve ser uma lista de itens"));
            return;
        }
        // Too deep a nesting is reported once for the whole list, and none of its items is read.
        if (nivel >= ArquivoConfiguracoes::NivelMaximo) {
            Erro(onde,
                 QStringLiteral("itens aninhados fundo demais: no máximo %1 níveis (o código do item tem "
                                "20 caracteres)")
                     .arg(ArquivoConfiguracoes::NivelMaximo));
            return;
        }
        const QJsonArray lista = valor.toArray();
        for (qsizetype i = 0; i < lista.size(); ++i)
            Item(lista.at(i), onde + QStringLiteral("[%1]").arg(i), nivel, menu);
    }

    void Item(const QJsonValue &valor, const QString &onde, int nivel, TMenuPlano &menu)
    {
        if (!valor.isObject()) {
            Erro(onde, QStringLiteral("deve ser um objeto"));
            return;
        }
        const QJsonObject json = valor.toObject();
        ChavesConhecidas(json, ChavesItem, onde);
        TItemPlano item;
        item.Nivel = nivel;
        // default_caption true makes the caption optional, and ParaJson then writes it as null
        // when it is null.
        item.CaptionPropria = !json.value(QStringLiteral("default_caption")).toBool();
        item.Caption = Texto(json.value(QStringLiteral("caption")), onde + QStringLiteral(".caption"),
                             MaxCaption, item.CaptionPropria);
        item.Bpl =
            Texto(json.value(QStringLiteral("screen")), onde + QStringLiteral(".screen"), MaxBpl, false);
        // An item following the default caption must name a screen.
        if (!item.CaptionPropria && item.Bpl.isEmpty())
            Erro(onde,
                 QStringLiteral("só o item de uma tela segue o texto do menu padrão (\"default_caption\")"));
        qint64 tipo = 0;
        if (json.contains(QStringLiteral("kind")))
            tipo = Inteiro(json.value(QStringLiteral("kind")), onde + QStringLiteral(".kind"), 0, 15)
                       .value_or(0);
        const QJsonValue desabilitado = json.value(QStringLiteral("disabled"));
        if (!desabilitado.isUndefined() && !desabilitado.isBool())
            Erro(onde + QStringLiteral(".disabled"), QStringLiteral("deve ser true ou false"));
        // The kind is stored bitwise inverted when disabled, the inverse of what itensJson does on
        // writing.
        item.TipoMenu = desabilitado.toBool() ? ~qint32(tipo) : qint32(tipo);
        item.Atalho = Atalho(json.value(QStringLiteral("shortcut")), onde + QStringLiteral(".shortcut"));
        if (json.contains(QStringLiteral("menu_group")))
            item.Grupo = qint32(Inteiro(json.value(QStringLiteral("menu_group")),
                                        onde + QStringLiteral(".menu_group"), INT_MIN, INT_MAX)
                                    .value_or(0));
        if (json.contains(QStringLiteral("button")))
            item.PosicaoBotao = int(
                Inteiro(json.value(QStringLiteral("button")), onde + QStringLiteral(".button"), 0, INT_MAX)
                    .value_or(-1));
        item.Imagem = Imagem(json.value(QStringLiteral("image")), onde + QStringLiteral(".image"));
        // The item is appended before its sub-items, which keeps the flat pre-order list with
        // rising levels that itensJson expects.
        menu.Itens.push_back(std::move(item));
        Itens(json.value(QStringLiteral("items")), onde + QStringLiteral(".items"), nivel + 1, menu);
    }

    quint16 Atalho(const QJsonValue &valor, const QString &onde)
    {
        if (valor.isUndefined())
            return 0;
        if (valor.isString()) {
            const quint16 atalho = TextToShortCut(valor.toString());
            // TextToShortCut returning 0 is taken as an unknown name. The 0 is still returned,
            // which means no shortcut.
            if (atalho == 0)
                Erro(onde, QStringLiteral("atalho desconhecido \"%1\"").arg(valor.toString()));
            return atalho;
        }
        return quint16(Inteiro(valor, onde, 0, 0xFFFF).value_or(0));
    }

    QByteArray Imagem(const QJsonValue &valor, const QString &onde)
    {
        if (valor.isUndefined())
            return {};
        // A non-string reads as empty text here, so the isString test below is what catches it.
        const auto decodificada = QByteArray::fromBase64Encoding(valor.toString().toLatin1(),
                                                                 QByteArray::AbortOnBase64DecodingErrors);
        if (!valor.isString() || !decodificada) {
            Erro(onde, QStringLiteral("não é base64"));
            return {};
        }
        const QByteArray bytes = *decodificada;
        // An oversized image is still returned with a fault recorded. Only within the size limit
        // is the "BM" bitmap header checked.
        if (bytes.size() > ArquivoConfiguracoes::ImagemMaxima)
            Erro(onde, QStringLiteral("imagem de %1 bytes; o máximo é %2")
                           .arg(bytes.size())
                           .arg(ArquivoConfiguracoes::ImagemMaxima));
        else if (!bytes.startsWith("BM"))
            Erro(onde, QStringLiteral("não é um bitmap do Windows"));
        return bytes;
    }

    QStringList *m_erros;
};

} // namespace

QString TConfiguracaoArquivo::Nome() const
{
    // Joins kind, code and system with colons, for example O:42:FIN. Le uses this name to detect
    // duplicate configurations.
    return tipo % u':' % codigo % u':' % sistema;
}

namespace ArquivoConfiguracoes {

QJsonObject ParaJson(const TConfiguracaoArquivo &configuracao)
{
    // One index is shared across the whole recursion. itensJson advances it, so each item is
    // emitted exactly once.
    std::size_t i = 0;
    const bool operador = configuracao.tipo == QLatin1String("O");
    // The revision is written as null when absent, since Configuracao reads null as no revision.
    // JSON key order here does not matter; Escreve imposes it when printing.
    QJsonObject json{{operador ? QStringLiteral("operator") : QStringLiteral("group"), configuracao.codigo},
                     {QStringLiteral("system"), configuracao.sistema},
                     {QStringLiteral("revision"),
                      configuracao.revisao ? QJsonValue(double(*configuracao.revisao)) : QJsonValue()},
                     {QStringLiteral("items"), itensJson(configuracao.menu.Itens, &i, 0)}};
    if (!configuracao.menu.SeparadoresBarra.empty()) {
        QJsonArray separadores;
        for (int posicao : configuracao.menu.SeparadoresBarra)
            separadores.append(posicao);
        json.insert(QStringLiteral("toolbar_separators"), separadores);
    }
    return json;
}

QByteArray Escreve(const std::vector<TConfiguracaoArquivo> &configuracoes)
{
    QJsonArray lista;
    for (const TConfiguracaoArquivo &configuracao : configuracoes)
        lista.append(ParaJson(configuracao));
    const QJsonObject raiz{{QStringLiteral("format"), Formato},
                           {QStringLiteral("version"), Versao},
                           {QStringLiteral("configurations"), lista}};
    // This order puts who the configuration belongs to before its items, and an item's caption
    // before its sub-items. Items and configurations come last, so the long nested lists close
    // each object.
    static const QStringList ordem = {QStringLiteral("format"),     QStringLiteral("version"),
                                      QStringLiteral("operator"),   QStringLiteral("group"),
                                      QStringLiteral("system"),     QStringLiteral("revision"),
                                      QStringLiteral("caption"),    QStringLiteral("default_caption"),
                                      QStringLiteral("screen"),     QStringLiteral("kind"),
                                      QStringLiteral("disabled"),   QStringLiteral("shortcut"),
                                      QStringLiteral("menu_group"), QStringLiteral("button"),
                                      QStringLiteral("image"),      QStringLiteral("toolbar_separators"),
                                      QStringLiteral("items"),      QStringLiteral("configurations")};
    QByteArray saida;
    escreveObjeto(raiz, 0, ordem, saida);
    // The file ends with a newline after the closing brace.
    return saida + '\n';
}

std::optional<std::vector<TConfiguracaoArquivo>> Le(const QByteArray &conteudo, QStringList *erros)
{
    QJsonParseError falha;
    const QJsonDocument documento = QJsonDocument::fromJson(conteudo, &falha);
    if (falha.error != QJsonParseError::NoError) {
        // The line and column of the offset, as an editor shows them.
        const QByteArray antes = conteudo.left(falha.offset);
        const qsizetype linha = antes.count('\n') + 1;
        const qsizetype coluna = falha.offset - (antes.lastIndexOf('\n') + 1) + 1;
        erros->append(QStringLiteral("JSON inválido na linha %1, coluna %2: %3")
                          .arg(linha)
                          .arg(coluna)
                          .arg(falha.errorString()));
        return std::nullopt;
    }
    if (!documento.isObject()) {
        erros->append(QStringLiteral("não é um arquivo de configurações de menu (o JSON não é um objeto)"));
        return std::nullopt;
    }
    return TLeitor(erros).Le(documento.object());
}

} // namespace ArquivoConfiguracoes
