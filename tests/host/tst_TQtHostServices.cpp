/*
 * Tests the real Qt dialogs of TQtHostServices by acting on the modal QMessageBox from a timer.
 * quandoAbrir waits for the active modal widget, records its buttons, text, title and icon in a
 * TVisto, then runs an action: clicking a caption, pressing Esc, or closing with done(-1). The
 * tests check Portuguese captions, the mapping of each answer, titles and icons, the index of a
 * custom button, and that the unload notice reaches the handler once one is set.
 */
#include "TQtHostServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TVisto
{
    // Captions are sorted on capture, so expected lists are in alphabetical order, not screen
    // order.
    QStringList botoes;
    QString texto;
    QString titulo;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
};

// Acts on the message box as soon as its modal loop runs, and notes what it showed.
void quandoAbrir(TVisto &visto, std::function<void(QMessageBox *)> acao, int tentativas = 200)
{
    // Checks every 5 ms and re-arms itself while no message box is modal, up to 200 times, about
    // one second. visto is captured by reference and must outlive the wait; the dialog call blocks
    // the test until the box closes, which keeps it alive.
    QTimer::singleShot(5, qApp, [&visto, acao, tentativas] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (tentativas > 0)
                quandoAbrir(visto, acao, tentativas - 1);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            visto.botoes.append(button->text());
        visto.botoes.sort();
        visto.texto = box->text();
        visto.titulo = box->windowTitle();
        visto.icone = box->icon();
        acao(box);
    });
}

std::function<void(QMessageBox *)> clica(const QString &caption)
{
    return [caption](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            if (button->text() == caption)
                return button->click();
        // With no button of that caption the box is closed anyway, so a wrong caption fails the
        // check instead of hanging the test.
        box->done(-1);
    };
}

void escape(QMessageBox *box)
{
    QTest::keyClick(box, Qt::Key_Escape);
}

const QString Sim = QStringLiteral("Sim");
const QString Nao = QStringLiteral("Não");
const QString Cancelar = QStringLiteral("Cancelar");

TEST(TQtHostServices, QuestionsHavePortugueseButtonsAndMapTheAnswer)
{
    TQtHostServices services;
    const QString texto = QStringLiteral("Confirma exclusão?");
    struct Caso
    {
        bool comCancelar;
        std::function<void(QMessageBox *)> acao;
        TResposta esperada;
    };
    // Esc maps to Nao when there are only Yes and No, and to Cancelar when a Cancel button exists.
    const Caso casos[] = {
        {false, clica(Sim), TResposta::Sim}, {false, clica(Nao), TResposta::Nao},
        {false, escape, TResposta::Nao},     {true, clica(Sim), TResposta::Sim},
        {true, clica(Nao), TResposta::Nao},  {true, clica(Cancelar), TResposta::Cancelar},
        {true, escape, TResposta::Cancelar},
    };
    for (const Caso &caso : casos) {
        TVisto visto;
        quandoAbrir(visto, caso.acao);
        const TResposta resposta = caso.comCancelar ? services.ConfirmaSimNaoCancela(texto, nullptr)
                                                    : services.ConfirmaSimNao(texto, nullptr);
        EXPECT_EQ(resposta, caso.esperada);
        // Sorted order: "Cancelar", "Não", "Sim".
        QStringList botoes = caso.comCancelar ? QStringList{Cancelar, Nao, Sim} : QStringList{Nao, Sim};
        EXPECT_EQ(visto.botoes, botoes);
        EXPECT_EQ(visto.texto, texto);
        EXPECT_EQ(visto.titulo, QStringLiteral("Confirmação"));
    }
}

TEST(TQtHostServices, MessagesAndOwnButtons)
{
    TQtHostServices services;
    TVisto mensagem;
    quandoAbrir(mensagem, clica(QStringLiteral("OK")));
    services.MostraMensagem(QStringLiteral("Falha ao gravar"), TMsgDlgType::Error, nullptr);
    EXPECT_EQ(mensagem.botoes, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(mensagem.icone, QMessageBox::Critical);
    EXPECT_EQ(mensagem.titulo, QStringLiteral("Erro"));

    const QStringList captions = {QStringLiteral("&Habilitadas"), QStringLiteral("&Desabilitadas")};
    TVisto botoes;
    quandoAbrir(botoes, clica(captions.at(1)));
    EXPECT_EQ(services.EscolheBotao(QStringLiteral("Escolha"), TMsgDlgType::Confirmation, captions, nullptr),
              1);
    // Sorted, "&Desabilitadas" comes before "&Habilitadas"; the returned 1 is the clicked
    // caption's index in the list passed in.
    EXPECT_EQ(botoes.botoes, QStringList({captions.at(1), captions.at(0)}));

    TVisto fechado;
    // Closing the box without a button gives -1.
    quandoAbrir(fechado, [](QMessageBox *box) { box->done(-1); });
    EXPECT_EQ(services.EscolheBotao(QStringLiteral("Escolha"), TMsgDlgType::Confirmation, captions, nullptr),
              -1);
}

TEST(TQtHostServices, UnloadNoticeReachesTheHost)
{
    TQtHostServices services;
    QWidget form;
    // Called before any handler is set; it must do nothing, and nothing is recorded.
    services.SetUnloadBPL(form.metaObject(), &form); // no handler yet: nothing happens
    QString classe;
    QWidget *quem = nullptr;
    services.setUnloadHandler([&](const QMetaObject *formClass, QWidget *f) {
        classe = QString::fromLatin1(formClass->className());
        quem = f;
    });
    services.SetUnloadBPL(form.metaObject(), &form);
    // The handler gets the class name from the meta object and the very form pointer that was
    // passed.
    EXPECT_EQ(classe, QStringLiteral("QWidget"));
    EXPECT_EQ(quem, &form);
}

} // namespace
