#pragma once

#include "THostServicesBase.h"

#include <QList>
#include <QPointer>
#include <deque>
#include <stdexcept>

// A question that the script did not foresee, or answered in a way the question does not offer.
class MENUCFG_HOST_EXPORT EScriptError : public std::logic_error
{
public:
    explicit EScriptError(const QString &message);
};

// The services for tests: every dialog is recorded and answered from a script prepared by the
// test; the busy indicator, the unload notices and the host's main form are recorded too.
class MENUCFG_HOST_EXPORT TScriptedHostServices final : public THostServicesBase
{
public:
    enum class TDialogo
    {
        SimNao,
        SimNaoCancela,
        Mensagem,
        Botoes,
    };

    struct TDialogoMostrado
    {
        TDialogo dialogo = TDialogo::Mensagem;
        QString texto;
        TMsgDlgType tipo = TMsgDlgType::Information;
        QStringList botoes; // the captions, for a dialog with own buttons
    };

    struct TEventoAvi
    {
        bool mostra = true; // false: the hide
        QPointer<QWidget> form;
        int kind = 0;
        QString texto;
    };

    struct TUnload
    {
        QString classe;
        QPointer<QWidget> form;
    };

    TScriptedHostServices();
    ~TScriptedHostServices() override;

    // The script: answers given in order to the questions to come. When contains is not empty,
    // the question's text must contain it.
    void answer(TResposta resposta, const QString &contains = QString());
    // The index of the button to choose in the next dialog with own buttons; -1 closes it
    // without a choice.
    void chooseButton(int index, const QString &contains = QString());

    int pendingAnswers() const { return static_cast<int>(m_script.size()); }
    const QList<TDialogoMostrado> &shown() const { return m_shown; }
    QStringList shownTexts() const;
    // Every script error so far; a test that lets a handler swallow the exception still sees it.
    const QStringList &failures() const { return m_failures; }

    const QList<TEventoAvi> &busyEvents() const { return m_busyEvents; }
    int busyDepth() const { return m_busyDepth; }

    const QList<TUnload> &unloads() const { return m_unloads; }

    // Forgets what was shown and recorded; the script is kept.
    void clearRecords();

    TResposta ConfirmaSimNao(const QString &text, QWidget *parent) override;
    TResposta ConfirmaSimNaoCancela(const QString &text, QWidget *parent) override;
    void MostraMensagem(const QString &text, TMsgDlgType type, QWidget *parent) override;
    int EscolheBotao(const QString &text, TMsgDlgType type, const QStringList &captions,
                     QWidget *parent) override;

    void ActiveShowAvi(QWidget *form, int kind, const QString &text) override;
    void DeactiveShowAvi() override;

    void SetUnloadBPL(const QMetaObject *formClass, QWidget *form) override;

private:
    struct TPasso
    {
        bool botao = false;
        TResposta resposta = TResposta::Sim;
        int indice = 0;
        QString contem;
    };

    TPasso proximoPasso(const TDialogoMostrado &dialogo);
    [[noreturn]] void falha(const QString &message);
    TResposta pergunta(TDialogo dialogo, const QString &text);

    std::deque<TPasso> m_script;
    QList<TDialogoMostrado> m_shown;
    QStringList m_failures;
    QList<TEventoAvi> m_busyEvents;
    int m_busyDepth = 0;
    QList<TUnload> m_unloads;
};
