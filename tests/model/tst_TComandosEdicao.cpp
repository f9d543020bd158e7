// Every editing step taken back and given again: random sequences of steps on demo-like menus,
// each state compared with the one the step left or found, and the names the user reads.

#include "MenuTestUtil.h"
#include "TCargaAutomatica.h"
#include "TComandosEdicao.h"
#include "TEdicaoMenu.h"
#include "TipoMenu.h"

#include <QUndoStack>
#include <gtest/gtest.h>
#include <random>

using namespace menutest;

// gtest picks this overload up when it prints a QString in a failed assertion, so the message
// shows the quoted text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Subjects for item captions; the top submenus take them in order by (s - 1) % 10, so the six
// submenus of carregaDemo take the first six.
const QStringList Assuntos = {QStringLiteral("Clientes"),   QStringLiteral("Fornecedores"),
                              QStringLiteral("Bancos"),     QStringLiteral("Caixa"),
                              QStringLiteral("Relatórios"), QStringLiteral("Notas Fiscais"),
                              QStringLiteral("Títulos"),    QStringLiteral("Produtos"),
                              QStringLiteral("Pedidos"),    QStringLiteral("Estoque")};
const QStringList Acoes = {QStringLiteral("&Cadastro de"), QStringLiteral("&Consulta de"),
                           QStringLiteral("&Manutenção de"), QStringLiteral("&Relação de")};

// A system's default menu as the demo has them: submenus of screens, a nested submenu here and
// there, separators, shortcuts, images and toolbar buttons.
std::vector<Linha> menuDemo(std::mt19937 &sorte, int submenus)
{
    // Three bitmaps encoded the way the datasets store them; leaves pick among them, so several
    // items can carry the same bytes.
    const QList<QByteArray> imagens = {bmp(quadrado(qRgb(255, 0, 255), qRgb(0, 0, 200))),
                                       bmp(quadrado(qRgb(0, 128, 128), qRgb(250, 250, 0))),
                                       bmp(quadrado(qRgb(192, 192, 192), qRgb(200, 0, 0)))};
    std::vector<Linha> linhas;
    // tela and botao count up, so each leaf gets its own screen code SIS00001, SIS00002, … and
    // each button its own number from 1.
    int tela = 0;
    int botao = 0;
    // Every draw comes from the one generator in a fixed order, so a seed always gives the same
    // menu; adding or moving a draw changes every generated menu.
    const auto sorteio = [&sorte](int n) { return int(sorte() % unsigned(n)); };
    const auto codigo = [](const QString &pai, int n) {
        // Two digits with zero padding, joined to the parent's code by a dot: codigo("02", 3)
        // gives "02.03" and codigo("", 1) gives "01".
        const QString numero = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        return pai.isEmpty() ? numero : pai + QLatin1Char('.') + numero;
    };
    const auto folha = [&](const QString &cod, int nivel) {
        Linha l;
        l.codigo = cod;
        l.caption =
            Acoes[sorteio(int(Acoes.size()))] + QLatin1Char(' ') + Assuntos[sorteio(int(Assuntos.size()))];
        l.bpl = QStringLiteral("SIS%1").arg(++tela, 5, 10, QLatin1Char('0'));
        l.nivel = nivel;
        if (sorteio(4) == 0)
            l.atalho = 0x4000 | ('A' + sorteio(26));
        // One leaf in three gets one of the images, one in six the next button number, and one in
        // eight the type TipoMenu::Complemento(0).
        if (sorteio(3) == 0)
            l.imagem = imagens[sorteio(int(imagens.size()))];
        if (sorteio(6) == 0)
            l.botao = ++botao;
        if (sorteio(8) == 0)
            l.tipo = TipoMenu::Complemento(0);
        linhas.push_back(l);
    };
    for (int s = 1; s <= submenus; ++s) {
        const QString topo = codigo(QString(), s);
        linhas.push_back({topo, QStringLiteral("&") + Assuntos[(s - 1) % Assuntos.size()]});
        // Each submenu gets 4 to 11 items.
        const int itens = 4 + sorteio(8);
        for (int i = 1; i <= itens; ++i) {
            const QString cod = codigo(topo, i);
            const int tipo = sorteio(10);
            // A separator is never the first or the last item, so no submenu starts or ends with
            // one.
            if (tipo == 0 && i > 1 && i < itens) {
                linhas.push_back({cod, QStringLiteral("-"), QString(), 0, 1});
            } else if (tipo == 1) {
                linhas.push_back({cod, QStringLiteral("Mais ") + Assuntos[sorteio(int(Assuntos.size()))],
                                  QString(), 0, 1});
                for (int k = 1, n = 2 + sorteio(4); k <= n; ++k)
                    folha(codigo(cod, k), 2);
            } else {
                folha(cod, 1);
            }
        }
    }
    return linhas;
}

// The configuration of the demo: the default menu without some screens, which marks them.
std::vector<Linha> configuracaoDemo(std::mt19937 &sorte, const std::vector<Linha> &padrao)
{
    std::vector<Linha> linhas;
    for (const Linha &l : padrao) {
        // The && draws only for rows with a screen. Roughly one screen in seven is replaced by an
        // "XXX." marker row, which leaves it out of the configuration and marks it in the default
        // tree.
        if (!l.bpl.isEmpty() && sorte() % 7 == 0) {
            linhas.push_back({QStringLiteral("XXX.") + l.bpl, QStringLiteral("XXX")});
            continue;
        }
        Linha propria = l;
        // Roughly one kept screen in five gets its own caption: the marker, then "Meu ", then the
        // default caption.
        if (!l.bpl.isEmpty() && sorte() % 5 == 0)
            propria.caption = QString(MarcaCaptionPropria) + QStringLiteral("Meu ") + l.caption;
        linhas.push_back(propria);
    }
    return linhas;
}

// The lines of one state that the other lacks, each way: what a failure shows.
std::string diferenca(const QStringList &obtido, const QStringList &esperado)
{
    // Lines are compared by membership only, so a line that only moved, or a repeated line, shows
    // no difference; "+ " lines are only in the state got, "- " lines only in the one expected.
    QStringList linhas;
    for (const QString &linha : obtido)
        if (!esperado.contains(linha))
            linhas << QStringLiteral("+ ") + linha;
    for (const QString &linha : esperado)
        if (!obtido.contains(linha))
            linhas << QStringLiteral("- ") + linha;
    return linhas.join(QLatin1Char('\n')).toStdString();
}

class ComandosEdicao : public ::testing::Test, protected TModeloTeste
{
protected:
    ComandosEdicao() : edicao(model) {}

    void carregaDemo(unsigned semente)
    {
        // The second configuracaoDemo call below goes on with the same draws, so the import copy
        // can differ from the loaded configuration.
        std::mt19937 sorte(semente);
        const std::vector<Linha> padraoDemo = menuDemo(sorte, 6);
        carregaPadrao(padraoDemo);
        carregaConfig(configuracaoDemo(sorte, padraoDemo));
        // A copy of the stored configuration, for the import.
        criaMenu(importada, configuracaoDemo(sorte, padraoDemo));
    }

    // Everything the user can see or store: the rows written, both trees, the toolbar, the images.
    QStringList estado()
    {
        TClientDataSet gravado;
        // The state is taken from the rows the operator's editor would store, which gives a form
        // to compare both before and after each step.
        gravado.createDataSet(LayoutsMenu::CamposMenuOper());
        model.SaveToCDS(gravado);
        QStringList linhas;
        for (gravado.first(); !gravado.eof(); gravado.next()) {
            QStringList campos;
            for (int i = 0; i < 11; ++i) {
                const TField campo = gravado.fields(i);
                // Column 10 holds the image bytes and is reduced to their hash; a null field
                // prints as "null", so it stays apart from an empty string.
                campos << (campo.isNull() ? QStringLiteral("null")
                           : i == 10      ? QString::number(qHash(campo.asBytes()), 16)
                                          : campo.asString());
            }
            linhas << campos.join(QLatin1Char('|'));
        }
        linhas << QStringLiteral("--") << retrato(model, model.tvwConfigMenu()) << QStringLiteral("--")
               << retrato(model, model.tvwPadrao()) << QStringLiteral("--") << barra(toolbar)
               << QStringLiteral("barra visível %1, imagens %2")
                      .arg(toolbar.Visible())
                      .arg(model.imlImagens().Count());
        return linhas;
    }

    // A count of zero or less gives 0 without drawing, which avoids a modulo by zero.
    int sorteio(int n) { return n <= 0 ? 0 : int(m_sorte() % unsigned(n)); }
    TMenuNode *algumNo(TMenuTree &tree)
    {
        // Returns null on an empty tree; every caller checks for it, or passes it on as a target
        // that may be missing.
        return tree.IsEmpty() ? nullptr : tree.Item(sorteio(tree.Count()));
    }

    TValoresItem valores()
    {
        TValoresItem v;
        // One value in eight is the separator caption "-"; otherwise the caption is "Item n" with
        // n below 1000.
        v.Caption = sorteio(8) == 0 ? QStringLiteral("-") : QStringLiteral("Item %1").arg(sorteio(1000));
        v.Atalho = sorteio(3) == 0 ? quint16(0x4000 | ('A' + sorteio(26))) : 0;
        v.FixarNoFim = sorteio(4) == 0;
        if (sorteio(3) == 0)
            v.Imagem = quadrado(qRgb(sorteio(256), 0, 255), qRgb(0, sorteio(256), 0));
        return v;
    }

    // One edit of the toolbar as the user makes it there, then its step.
    void editaBarra()
    {
        // The layout is taken before the change, so the step pushed at the end holds both layouts.
        // The early returns change nothing and push no step.
        TLayoutBarra antes = edicao.DescreveBarra();
        const int quantidade = toolbar.ControlCount();
        switch (sorteio(4)) {
        case 0: {
            TMenuNode *node = algumNo(model.tvwConfigMenu());
            TDadosMenu *dados = node ? node->Data() : nullptr;
            // A button goes only to a node with a screen, no button yet, and not hidden by Oculto.
            if (!dados || dados->Botao || dados->Bpl.isEmpty() || TConfigMenuModel::Oculto(*dados))
                return;
            dados->Botao = toolbar.AddButton(node->ImageIndex(), node->AbsoluteIndex());
            // The new control is last, at index quantidade, and moves to any position from 0 to
            // quantidade.
            toolbar.MoveControl(quantidade, sorteio(quantidade + 1));
            break;
        }
        case 1:
            toolbar.AddSeparator();
            toolbar.MoveControl(quantidade, sorteio(quantidade + 1));
            break;
        case 2: {
            if (quantidade == 0)
                return;
            TToolControl *controle = toolbar.Controls(sorteio(quantidade));
            // The nodes that point at the control are cleared before it is destroyed, so no node
            // keeps a pointer to it.
            for (TMenuNode *node : model.tvwConfigMenu().Nodes())
                if (node->Data()->Botao == controle)
                    node->Data()->Botao = nullptr;
            toolbar.DestroyButton(controle);
            break;
        }
        default:
            toolbar.MoveControl(sorteio(quantidade), sorteio(quantidade));
            break;
        }
        // QUndoStack::push runs the command's redo at once; by then the toolbar already shows the
        // later layout.
        pilha.push(new TComandoBarra(edicao, std::move(antes), edicao.DescreveBarra()));
    }

    void carga(const QString &nome, std::function<void()> operacao)
    {
        // falha is handed to the command, which runs the operation while it is pushed. An ASSERT
        // in a void helper returns only from this helper; the failure is recorded for the test.
        std::exception_ptr falha;
        pilha.push(new TComandoCarga(edicao, nome, std::move(operacao), falha));
        ASSERT_FALSE(falha);
    }

    // One random step of any kind.
    void passo()
    {
        TMenuTree &config = model.tvwConfigMenu();
        TMenuNode *node = algumNo(config);
        TMenuNode *alvo = algumNo(config);
        // Deep nesting would not fit the code column: children only a few levels down.
        const bool comoFilho = alvo && alvo->Level() < 3 && sorteio(2) == 0;
        // Of 20 draws: 3 toggles, 2 inclusions, 2 changes, 3 moves, 2 copies, 2 deletions, 3
        // toolbar edits, and one each of clearing, options and import.
        switch (sorteio(20)) {
        case 0:
        case 1:
        case 2:
            if (node)
                pilha.push(new TComandoHabilitacao(edicao, node));
            break;
        case 3:
        case 4:
            pilha.push(new TComandoInclusao(edicao, alvo, comoFilho && alvo, valores()));
            break;
        case 5:
        case 6:
            if (node)
                pilha.push(new TComandoAlteracao(edicao, node, valores()));
            break;
        case 7:
        case 8:
        case 9:
            // A move as a child needs the two levels to sum below 4; a level 2 node under a level
            // 2 target sums to 4 and is skipped.
            if (node && alvo && (!comoFilho || node->Level() + alvo->Level() < 4))
                pilha.push(new TComandoMovimento(edicao, node, alvo, comoFilho));
            break;
        case 10:
        case 11:
            if (alvo)
                pilha.push(new TComandoCopia(edicao, algumNo(model.tvwPadrao()), alvo, comoFilho));
            break;
        case 12:
        case 13:
            if (node)
                pilha.push(new TComandoExclusao(edicao, node));
            break;
        case 14:
        case 15:
        case 16:
            editaBarra();
            break;
        case 17:
            carga(QStringLiteral("Limpar o menu"), [this] { model.ClearTree(model.tvwConfigMenu(), true); });
            break;
        case 18:
            carga(QStringLiteral("Opções"), [this] {
                if (sorteio(2) == 0)
                    TCargaAutomatica(model).OpcoesHabilitadas(padrao);
                else
                    TCargaAutomatica(model).OpcoesDesabilitadas(padrao);
            });
            break;
        default:
            carga(QStringLiteral("Importar"),
                  [this] { TCargaAutomatica(model).ImportaConfiguracao(importada); });
            break;
        }
    }

    // The state now is the one recorded for the stack's position; a fault names the step.
    ::testing::AssertionResult noEstadoGravado(const std::vector<QStringList> &estados, const char *acao,
                                               const QString &nome)
    {
        const QStringList agora = estado();
        // pilha.index() is the number of steps now applied, so estados[index] is the state
        // recorded after that many steps.
        const QStringList &esperado = estados[std::size_t(pilha.index())];
        if (agora == esperado)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << acao << " of " << nome.toStdString() << "\n"
                                             << diferenca(agora, esperado);
    }

    TEdicaoMenu edicao;
    QUndoStack pilha;
    TClientDataSet importada;
    std::mt19937 m_sorte;
};

TEST_F(ComandosEdicao, RandomSequencesUndoToTheStartAndRedoToTheEnd)
{
    for (unsigned semente : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(semente);
        // The stack is cleared so no command from the previous seed remains, and the generator is
        // seeded again so each seed's steps repeat.
        pilha.clear();
        m_sorte.seed(semente);
        carregaDemo(semente);
        // The state before each step, so that a fault names its step.
        std::vector<QStringList> estados{estado()};
        for (int i = 0; i < 400; ++i) {
            // One pass in twelve undoes 1 to 3 steps and stops early if nothing is left to undo.
            if (sorteio(12) == 0 && pilha.index() > 0) {
                // Back a few steps now and then: the next step that changes something drops what
                // could be redone.
                for (int k = 1 + sorteio(3); k > 0 && pilha.canUndo(); --k) {
                    const QString nome = pilha.undoText();
                    pilha.undo();
                    ASSERT_TRUE(noEstadoGravado(estados, "undo", nome));
                }
            }
            const int antes = pilha.index();
            passo();
            if (pilha.index() > antes) {
                // With antes at 5, states 0 to 5 are kept and the new state becomes index 6.
                estados.resize(std::size_t(antes) + 1);
                estados.push_back(estado());
            }
            // Even a step that changed nothing drops what could be redone.
            estados.resize(std::size_t(pilha.count()) + 1);
            // There is one recorded state for each stack position from 0 to count.
            ASSERT_EQ(std::size_t(pilha.count()) + 1, estados.size());
        }
        // At least 150 of the 400 passes must leave a step on the stack.
        ASSERT_GT(pilha.count(), 150);

        // Undo goes back to estados[0] and redo returns to the last state, and every position on
        // the way is checked.
        while (pilha.canUndo()) {
            const QString nome = pilha.undoText();
            pilha.undo();
            ASSERT_TRUE(noEstadoGravado(estados, "undo", nome));
        }
        while (pilha.canRedo()) {
            const QString nome = pilha.redoText();
            pilha.redo();
            ASSERT_TRUE(noEstadoGravado(estados, "redo", nome));
        }
    }
}

} // namespace
