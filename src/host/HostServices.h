#pragma once

// The host's services under the names the module calls them by; each one forwards to the
// implementation installed in THostServices.

#include "EAbortOperacao.h"
#include "IHostServices.h"
#include "TModulo.h"
#include "TRemoteValue.h"

#include <QJsonObject>
#include <QString>

class QMetaObject;
class QWidget;

MENUCFG_HOST_EXPORT TResposta ConfirmaSimNao(const QString &text, QWidget *parent = nullptr);
MENUCFG_HOST_EXPORT TResposta ConfirmaSimNaoCancela(const QString &text, QWidget *parent = nullptr);
MENUCFG_HOST_EXPORT void MostraMensagem(const QString &text, TMsgDlgType type = TMsgDlgType::Information,
                                        QWidget *parent = nullptr);

MENUCFG_HOST_EXPORT void Trad(QWidget *form);
// One Portuguese text in the user's language (itself in Portuguese, or when no translation has it).
MENUCFG_HOST_EXPORT QString TradTexto(const QString &texto);
MENUCFG_HOST_EXPORT QString GetTradArq();
MENUCFG_HOST_EXPORT QString RetornaIdioma();

MENUCFG_HOST_EXPORT int ModuloAtiv();

// Prefer TShowAvi, which hides on every path.
MENUCFG_HOST_EXPORT void ActiveShowAvi(QWidget *form, int kind);
MENUCFG_HOST_EXPORT void ActiveShowAvi(QWidget *form, int kind, const QString &text);
MENUCFG_HOST_EXPORT void DeactiveShowAvi();

// Reports a server's error text to the user when showError is set. An empty text still tells
// the user that something failed.
MENUCFG_HOST_EXPORT void MensErro(const QString &text, bool showError);

// The data packet carried by a remote result. An error text (or any result that is no data
// packet) is reported through MensErro and the operation is interrupted with EAbortOperacao.
// The last argument is accepted for the original calls and has no effect.
MENUCFG_HOST_EXPORT QJsonObject CheckResultServ(const TRemoteValue &result, bool showError, int tipo = 0);

// A code typed by the user brought to the width under which codes are stored: trimmed, and a
// code made only of the digits 0-9 filled with leading zeros. A code longer than the width, and
// a code with other characters, is returned trimmed and otherwise as typed, so that the lookup
// fails visibly instead of matching a code the user did not type.
MENUCFG_HOST_EXPORT QString Ajusta(const QString &code, int width);

MENUCFG_HOST_EXPORT QString WebURL();
MENUCFG_HOST_EXPORT int WebPort();
MENUCFG_HOST_EXPORT QString WebToken();

MENUCFG_HOST_EXPORT QWidget *HostMainForm();
MENUCFG_HOST_EXPORT void SetUnloadBPL(const QMetaObject *formClass, QWidget *form);
