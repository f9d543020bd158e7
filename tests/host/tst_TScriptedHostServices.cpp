/*
 * Tests TScriptedHostServices, whose dialogs take their replies from a script: answer and
 * chooseButton queue replies that are consumed in call order, and each dialog is recorded in
 * shown() with its kind and text. A plain message takes no reply. Whatever the script did not
 * foresee throws EScriptError, adds an entry to failures() and leaves no reply pending.
 */
#include "HostServices.h"
#include "THostServices.h"
#include "TScriptedHostServices.h"

#include <gtest/gtest.h>

namespace {

class ScriptedTest : public ::testing::Test
{
protected:
    TScriptedHostServices services;
    THostServices::Scope scope{services};
};

TEST_F(ScriptedTest, AnswersQuestionsInTheOrderOfTheScript)
{
    // The optional text is a fragment the question must contain; "Confirma exclusão" matches
    // "Confirma exclusão?".
    services.answer(TResposta::Sim, QStringLiteral("Confirma exclusão"));
    services.answer(TResposta::Cancelar);
    services.answer(TResposta::Nao);
    EXPECT_EQ(ConfirmaSimNao(QStringLiteral("Confirma exclusão?")), TResposta::Sim);
    EXPECT_EQ(ConfirmaSimNaoCancela(QStringLiteral("Salvar antes de sair?")), TResposta::Cancelar);
    // A message consumes no reply, so the third answer goes to the question after it.
    MostraMensagem(QStringLiteral("Grupo não cadastrado."));
    EXPECT_EQ(ConfirmaSimNaoCancela(QStringLiteral("Salvar antes de mudar?")), TResposta::Nao);
    EXPECT_EQ(services.pendingAnswers(), 0);
    EXPECT_TRUE(services.failures().isEmpty());

    using D = TScriptedHostServices::TDialogo;
    const QList<D> dialogos = {D::SimNao, D::SimNaoCancela, D::Mensagem, D::SimNaoCancela};
    ASSERT_EQ(services.shown().size(), dialogos.size());
    for (int i = 0; i < dialogos.size(); ++i)
        EXPECT_EQ(services.shown().at(i).dialogo, dialogos.at(i)) << i;
    EXPECT_EQ(services.shown().at(2).texto, QStringLiteral("Grupo não cadastrado."));
}

TEST_F(ScriptedTest, RefusesWhatTheScriptDidNotForesee)
{
    struct Caso
    {
        const char *nome;
        std::function<void()> prepara;
        std::function<void()> pergunta;
    };
    const QString texto = QStringLiteral("Confirma limpeza da configuração dos menus para o Operador?");
    // Two buttons, so only indices 0 and 1 are valid.
    const auto escolhe = [&] {
        services.EscolheBotao(texto, TMsgDlgType::Confirmation, {QStringLiteral("A"), QStringLiteral("B")},
                              nullptr);
    };
    // Each case either queues nothing or a reply that does not fit the dialog asked.
    const Caso casos[] = {
        {"no answer left", [] {}, [&] { ConfirmaSimNao(texto); }},
        {"another question expected", [&] { services.answer(TResposta::Sim, QStringLiteral("exclusão")); },
         [&] { ConfirmaSimNao(texto); }},
        {"Cancel to a Yes/No question", [&] { services.answer(TResposta::Cancelar); },
         [&] { ConfirmaSimNao(texto); }},
        {"a button for a Yes/No question", [&] { services.chooseButton(0); }, [&] { ConfirmaSimNao(texto); }},
        {"Yes for a dialog with buttons", [&] { services.answer(TResposta::Sim); }, escolhe},
        {"a button the dialog lacks", [&] { services.chooseButton(2); }, escolhe},
    };
    int falhas = 0;
    for (const Caso &caso : casos) {
        caso.prepara();
        EXPECT_THROW(caso.pergunta(), EScriptError) << caso.nome;
        EXPECT_EQ(services.failures().size(), ++falhas) << caso.nome;
        // After each failure the queue is empty, so a wrong reply cannot spill into the next case.
        EXPECT_EQ(services.pendingAnswers(), 0) << caso.nome;
    }
    // The failure text quotes the question, so a log shows which dialog was not foreseen.
    EXPECT_TRUE(services.failures().first().contains(texto)) << services.failures().first().toStdString();
}

} // namespace
