// The host's menu and the effective menu that the editor and the command line show agree, for
// every operator and every system of the demo data, against the real server: the host's own
// calls and window on one side, the effective menu's calls (with the granting groups) on the other.

#include "../editor/TServidorTeste.h"
#include "BuscaMenuEfetivo.h"
#include "MetodosRemotos.h"
#include "TCarregadorModulo.h"
#include "TClienteServidor.h"
#include "THostConfig.h"
#include "THostServices.h"
#include "TMenuEfetivo.h"
#include "TMenuHost.h"
#include "TNetConnection.h"
#include "TScriptedHostServices.h"
#include "TSequenciaChamadas.h"
#include "TfrmHostPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// Everything of an item that the host uses, one line per item, sub-items indented.
QStringList descreve(const std::vector<TItemEfetivo> &itens, int nivel = 0)
{
    QStringList linhas;
    for (const TItemEfetivo &item : itens) {
        linhas << QStringLiteral("%1%2 [%3] tipo %4 atalho %5 grupo %6 botão %7 imagem %8")
                      .arg(QString(nivel * 2, u' '), item.caption, item.bpl)
                      .arg(item.tipo)
                      .arg(item.atalho)
                      .arg(item.grupo)
                      .arg(item.botao ? QString::number(*item.botao) : QStringLiteral("-"))
                      .arg(item.imagem.size());
        linhas += descreve(item.filhos, nivel + 1);
    }
    return linhas;
}

// The captions of a menu bar as the host builds it: top-level separators are not shown there.
QStringList captions(const std::vector<TItemEfetivo> &itens, int nivel = 0)
{
    QStringList linhas;
    for (const TItemEfetivo &item : itens) {
        if (item.separador())
            continue;
        linhas << QString(nivel * 2, u' ') + item.caption;
        linhas += captions(item.filhos, nivel + 1);
    }
    return linhas;
}

QStringList captions(const QList<QAction *> &acoes, int nivel = 0)
{
    QStringList linhas;
    for (QAction *acao : acoes) {
        if (acao->isSeparator() || !acao->isVisible())
            continue;
        // The host's own administration menu is no part of the operator's menu.
        if (acao->menu() && acao->menu()->objectName() == QLatin1String("mnuAdministracao"))
            continue;
        linhas << QString(nivel * 2, u' ') + acao->text().section(u'\t', 0, 0);
        if (acao->menu())
            linhas += captions(acao->menu()->actions(), nivel + 1);
    }
    return linhas;
}

TEST(MenuEfetivoHost, TheHostsMenuIsTheEffectiveMenuForEveryOperatorAndSystem)
{
    TServidorTeste servidor({});
    TScriptedHostServices servicos;
    ASSERT_TRUE(servicos.setEndereco(QStringLiteral("127.0.0.1"), servidor.porta()));
    const THostServices::Scope escopo(servicos);
    TNetConnection conexao;
    conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
    conexao.setHost(QStringLiteral("127.0.0.1"));
    conexao.setPort(servidor.porta());
    TClienteServidor cliente(conexao);
    TCarregadorModulo carregador(QStringLiteral(MENUCFG_MODULE_DIR));

    QStringList sistemas;
    {
        const TSequenciaChamadas sequencia(conexao);
        for (const QString &linha : GetSistemasMenu(conexao, QString()).split(QStringLiteral("\r\n")))
            if (!linha.isEmpty())
                sistemas << linha.section(u'=', 0, 0);
    }
    const QList<TCodigoNome> operadores = cliente.Operadores();
    ASSERT_GE(sistemas.size(), 5);
    ASSERT_GE(operadores.size(), 5);

    int comGrupos = 0, ocultos = 0, semConfiguracao = 0, janelas = 0;
    for (const TCodigoNome &operador : operadores) {
        for (const QString &sistema : sistemas) {
            const QString caso = operador.codigo + u' ' + sistema;
            // The host's own calls, as it loads its menus.
            const QJsonObject configuracao = cliente.MenuOperador(operador.codigo, sistema);
            const QSet<QString> telas = cliente.TelasDosGrupos(operador.codigo, sistema);
            const QJsonObject padrao =
                LeMenu(configuracao).empty() ? cliente.MenuPadrao(sistema) : QJsonObject();
            const std::vector<TItemMenuHost> host = MontaMenuHost(configuracao, padrao, telas);

            TPacotesMenuEfetivo pacotes;
            {
                const TSequenciaChamadas sequencia(conexao);
                pacotes = BuscaMenuEfetivo(conexao, operador.codigo, sistema);
            }
            const TConcessoes concessoes = LeConcessoes(pacotes.concessoes);
            const std::vector<TItemEfetivo> efetivo =
                MenuEfetivo(pacotes.configuracao, pacotes.padrao, concessoes);
            const std::vector<TItemEfetivo> mostrado = SoOsDoMenu(efetivo);
            EXPECT_EQ(descreve(mostrado), descreve(host)) << caso.toStdString();
            EXPECT_EQ(QSet<QString>(concessoes.keyBegin(), concessoes.keyEnd()), telas) << caso.toStdString();

            comGrupos += concessoes.isEmpty() ? 0 : 1;
            ocultos += descreve(efetivo).size() > descreve(mostrado).size() ? 1 : 0;
            semConfiguracao += LeMenu(configuracao).empty() ? 1 : 0;

            // The host's window, for the systems it can run as.
            THostConfig config;
            config.operador = operador.codigo;
            config.modulo = sistema;
            if (config.numeroModulo() < 0)
                continue;
            servicos.setModuloAtiv(config.numeroModulo());
            TfrmHostPrincipal principal(config, cliente, carregador);
            principal.LoadMenus();
            const QStringList barra = captions(principal.menuBar()->actions());
            EXPECT_EQ(barra, captions(mostrado)) << caso.toStdString() << "\n"
                                                 << barra.join(u'\n').toStdString();
            ++janelas;
        }
    }
    // The demo data reaches every kind of case.
    EXPECT_GT(comGrupos, 0);
    EXPECT_GT(ocultos, 0);
    EXPECT_GT(semConfiguracao, 0);
    EXPECT_GT(janelas, 0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
