/*
 * Exposes the host services as free functions that forward to the IHostServices implementation
 * returned by THostServices::instance(). That instance is fetched on every call, so whichever
 * implementation is installed at the time answers. TradTexto, MensErro, CheckResultServ and Ajusta
 * carry their own logic: translation through QCoreApplication under the TTradutor context, error
 * reporting with a fallback text, unwrapping of a remote result, and zero-padding of numeric
 * codes.
 */
#include "HostServices.h"

#include "THostServices.h"
#include "TTradutor.h"

#include <QCoreApplication>

namespace {

IHostServices &servicos()
{
    return THostServices::instance();
}

bool onlyDigits(const QString &text)
{
    // Only ASCII 0-9 count. An empty text would pass, which is why Ajusta rejects empty codes
    // first.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

TResposta ConfirmaSimNao(const QString &text, QWidget *parent)
{
    return servicos().ConfirmaSimNao(text, parent);
}

TResposta ConfirmaSimNaoCancela(const QString &text, QWidget *parent)
{
    return servicos().ConfirmaSimNaoCancela(text, parent);
}

void MostraMensagem(const QString &text, TMsgDlgType type, QWidget *parent)
{
    servicos().MostraMensagem(text, type, parent);
}

void Trad(QWidget *form)
{
    servicos().Trad(form);
}

QString TradTexto(const QString &texto)
{
    // An empty text is returned as is, without a translation lookup.
    if (texto.isEmpty())
        return texto;
    // The Portuguese source, as UTF-8, is the lookup key. When no loaded translation has it,
    // QCoreApplication::translate returns the source text itself.
    return QCoreApplication::translate(TTradutor::TradContexto, texto.toUtf8().constData());
}

QString GetTradArq()
{
    return servicos().GetTradArq();
}

QString RetornaIdioma()
{
    return servicos().RetornaIdioma();
}

int ModuloAtiv()
{
    return servicos().ModuloAtiv();
}

void ActiveShowAvi(QWidget *form, int kind)
{
    servicos().ActiveShowAvi(form, kind, QString());
}

void ActiveShowAvi(QWidget *form, int kind, const QString &text)
{
    servicos().ActiveShowAvi(form, kind, text);
}

void DeactiveShowAvi()
{
    servicos().DeactiveShowAvi();
}

void MensErro(const QString &text, bool showError)
{
    if (!showError)
        return;
    // A text of only whitespace counts as empty and gets the fallback message.
    const QString shown = text.trimmed().isEmpty()
                              ? TradTexto(QStringLiteral("O servidor informou um erro sem descrição."))
                              : text;
    servicos().MostraMensagem(shown, TMsgDlgType::Error, nullptr);
}

QJsonObject CheckResultServ(const TRemoteValue &result, bool showError, int tipo)
{
    Q_UNUSED(tipo);
    // Only a data packet leaves normally. Every other result ends in the throw below.
    if (result.isDataPacket())
        return result.packet();
    if (result.isText())
        MensErro(result.text(), showError);
    else
        MensErro(
            TradTexto(QStringLiteral("Resposta inesperada do servidor: era esperado um conjunto de dados.")),
            showError);
    // The throw happens even when showError is false, so a silent caller still has its operation
    // interrupted.
    throw EAbortOperacao();
}

QString Ajusta(const QString &code, int width)
{
    const QString trimmed = code.trimmed();
    // Examples with width 6: " 42 " gives "000042"; "12A" and "1234567" come back trimmed but
    // unpadded; a six-digit code comes back unchanged.
    if (trimmed.isEmpty() || trimmed.size() >= width || !onlyDigits(trimmed))
        return trimmed;
    return trimmed.rightJustified(width, u'0');
}

QString WebURL()
{
    return servicos().WebURL();
}

int WebPort()
{
    return servicos().WebPort();
}

QString WebToken()
{
    return servicos().WebToken();
}

QWidget *HostMainForm()
{
    return servicos().HostMainForm();
}

void SetUnloadBPL(const QMetaObject *formClass, QWidget *form)
{
    servicos().SetUnloadBPL(formClass, form);
}
