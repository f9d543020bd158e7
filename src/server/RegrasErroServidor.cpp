/*
 * Maps a failed server answer to the message the editor shows, taking each text from the screen's
 * message table through the lookup and falling back to built-in texts when the lookup is absent or
 * answers empty. FalhaMenu and FalhaGrupo differ only in how an error text is read: a menu fetch
 * recognises the not-found marker, while a group query hides any text beginning with "ERRO".
 */
#include "RegrasErroServidor.h"

namespace {

// A message table without the key would give an empty message box.
QString texto(const TBuscaMensagem &msg, const QString &chave, const QString &padrao)
{
    const QString lido = msg ? msg(chave) : QString();
    return lido.isEmpty() ? padrao : lido;
}

QString erroMenu(const TBuscaMensagem &msg)
{
    return texto(msg, QStringLiteral("ErroMenu"), TextoErroMenu);
}

// Puts the argument in place of the first "%s" only, so that a "%s" inside the argument stays.
QString formata(const QString &modelo, const QString &argumento)
{
    const qsizetype lugar = modelo.indexOf(QLatin1String("%s"));
    if (lugar < 0)
        return modelo;
    // A model "... (%s)" with argument "X" gives "... (X)"; a model without "%s", as a message
    // table may hold, comes back unchanged and the argument is dropped.
    return modelo.left(lugar) + argumento + modelo.mid(lugar + 2);
}

QString respostaInesperada(const TBuscaMensagem &msg)
{
    return erroMenu(msg) + QStringLiteral("Resposta inesperada do servidor de aplicação.");
}

} // namespace

QString MensagemErroMenu(const QString &textoErro, const TBuscaMensagem &msg)
{
    static const QString marca = QStringLiteral("ERRO_MENU");
    if (textoErro.startsWith(marca, Qt::CaseSensitive))
        return formata(texto(msg, QStringLiteral("ErroMenuNFound"), TextoErroMenuNFound),
                       textoErro.mid(marca.size()));
    return erroMenu(msg) + textoErro;
}

QString MensagemErroGrupo(const QString &textoErro, const TBuscaMensagem &msg)
{
    if (textoErro.startsWith(QLatin1String("ERRO"), Qt::CaseSensitive))
        return erroMenu(msg);
    return erroMenu(msg) + textoErro;
}

std::optional<QString> FalhaMenu(const TRemoteValue &resultado, const TBuscaMensagem &msg)
{
    if (resultado.isDataPacket())
        return std::nullopt;
    if (resultado.isText())
        return MensagemErroMenu(resultado.text(), msg);
    return respostaInesperada(msg);
}

std::optional<QString> FalhaGrupo(const TRemoteValue &resultado, const TBuscaMensagem &msg)
{
    if (resultado.isDataPacket())
        return std::nullopt;
    if (resultado.isText())
        return MensagemErroGrupo(resultado.text(), msg);
    return respostaInesperada(msg);
}
