/*
 * Answers questions and button choices from a queue of steps that answer() and chooseButton() fill
 * beforehand, taken strictly in order. It records every dialog, busy show and hide and unload
 * notice for later checks. Any mismatch between a dialog and its step is recorded in the failure
 * list and thrown as EScriptError, so the code asking never sees an answer. Messages need no step.
 * clearRecords empties the records but leaves any unused steps in the script.
 */
#include "TScriptedHostServices.h"

#include <QMetaObject>

namespace {

// E.g. a dialog with the text Salvar? is described as "Salvar?", quotes included.
QString descreve(const TScriptedHostServices::TDialogoMostrado &dialogo)
{
    return QLatin1Char('"') % dialogo.texto % QLatin1Char('"');
}

QString descreve(TResposta resposta)
{
    switch (resposta) {
    case TResposta::Sim:
        return QStringLiteral("Sim");
    case TResposta::Nao:
        return QStringLiteral("Não");
    case TResposta::Cancelar:
        return QStringLiteral("Cancelar");
    case TResposta::Ok:
        break;
    }
    // TResposta::Ok and any unlisted value are described as "OK".
    return QStringLiteral("OK");
}

} // namespace

EScriptError::EScriptError(const QString &message) : std::logic_error(message.toStdString()) {}

TScriptedHostServices::TScriptedHostServices() = default;
TScriptedHostServices::~TScriptedHostServices() = default;

void TScriptedHostServices::answer(TResposta resposta, const QString &contains)
{
    // An empty contains matches any question text.
    m_script.push_back({false, resposta, 0, contains});
}

void TScriptedHostServices::chooseButton(int index, const QString &contains)
{
    m_script.push_back({true, TResposta::Ok, index, contains});
}

QStringList TScriptedHostServices::shownTexts() const
{
    QStringList texts;
    for (const TDialogoMostrado &dialogo : m_shown)
        texts.append(dialogo.texto);
    return texts;
}

void TScriptedHostServices::clearRecords()
{
    m_shown.clear();
    m_failures.clear();
    m_busyEvents.clear();
    m_unloads.clear();
}

// Recorded before the throw, so the failure stays listed even when a caller catches the exception.
void TScriptedHostServices::falha(const QString &message)
{
    m_failures.append(message);
    throw EScriptError(message);
}

// The step is taken off the queue before it is checked, so a failing step is used up. The checks
// run in order: the script has a step, the text contains the expected part, and the kind of step
// matches the dialog (a chooseButton step only for EscolheBotao).
TScriptedHostServices::TPasso TScriptedHostServices::proximoPasso(const TDialogoMostrado &dialogo)
{
    if (m_script.empty())
        falha(QStringLiteral("Pergunta não prevista no roteiro: ") % descreve(dialogo));
    TPasso passo = m_script.front();
    m_script.pop_front();
    if (!passo.contem.isEmpty() && !dialogo.texto.contains(passo.contem))
        falha(QStringLiteral("O roteiro esperava uma pergunta com \"") % passo.contem %
              QStringLiteral("\", veio ") % descreve(dialogo));
    const bool comBotoes = dialogo.dialogo == TDialogo::Botoes;
    if (passo.botao != comBotoes)
        falha(QStringLiteral("O roteiro tem outro tipo de resposta para ") % descreve(dialogo));
    return passo;
}

TResposta TScriptedHostServices::pergunta(TDialogo dialogo, const QString &text)
{
    // Recorded before the checks, so a question that fails still shows in shownTexts.
    m_shown.append({dialogo, text, TMsgDlgType::Confirmation, {}});
    const TPasso passo = proximoPasso(m_shown.last());
    // Sim and Não suit both questions, Cancelar only SimNaoCancela, and Ok neither; e.g.
    // answer(Cancelar) meeting ConfirmaSimNao fails.
    const bool oferecida = passo.resposta == TResposta::Sim || passo.resposta == TResposta::Nao ||
                           (passo.resposta == TResposta::Cancelar && dialogo == TDialogo::SimNaoCancela);
    if (!oferecida)
        falha(QStringLiteral("A pergunta ") % descreve(m_shown.last()) % QStringLiteral(" não oferece ") %
              descreve(passo.resposta));
    return passo.resposta;
}

TResposta TScriptedHostServices::ConfirmaSimNao(const QString &text, QWidget *)
{
    return pergunta(TDialogo::SimNao, text);
}

TResposta TScriptedHostServices::ConfirmaSimNaoCancela(const QString &text, QWidget *)
{
    return pergunta(TDialogo::SimNaoCancela, text);
}

void TScriptedHostServices::MostraMensagem(const QString &text, TMsgDlgType type, QWidget *)
{
    // Takes no step from the script.
    m_shown.append({TDialogo::Mensagem, text, type, {}});
}

int TScriptedHostServices::EscolheBotao(const QString &text, TMsgDlgType type, const QStringList &captions,
                                        QWidget *)
{
    m_shown.append({TDialogo::Botoes, text, type, captions});
    const TPasso passo = proximoPasso(m_shown.last());
    // -1 is allowed for a dialog closed without a choice; with 3 captions, indices -1 to 2 pass.
    if (passo.indice < -1 || passo.indice >= captions.size())
        falha(QStringLiteral("O roteiro escolhe o botão %1, que ").arg(passo.indice) %
              descreve(m_shown.last()) % QStringLiteral(" não tem"));
    return passo.indice;
}

void TScriptedHostServices::ActiveShowAvi(QWidget *form, int kind, const QString &text)
{
    ++m_busyDepth;
    m_busyEvents.append({true, form, kind, text});
}

void TScriptedHostServices::DeactiveShowAvi()
{
    // Recorded, not thrown: hides run from destructors.
    if (m_busyDepth == 0) {
        // An unmatched hide only records a failure, and the depth stays at zero.
        m_failures.append(QStringLiteral("DeactiveShowAvi sem ActiveShowAvi correspondente"));
        return;
    }
    --m_busyDepth;
    m_busyEvents.append({false, nullptr, 0, QString()});
}

void TScriptedHostServices::SetUnloadBPL(const QMetaObject *formClass, QWidget *form)
{
    // A null class is recorded with an empty name.
    m_unloads.append({formClass ? QString::fromLatin1(formClass->className()) : QString(), form});
}
