// Every screen of the module opened in Spanish and in English shows no Portuguese source text:
// the editor with a system loaded and its properties panel, the import dialog, the lookup list
// and the texts of its questions and messages.

#include "../host/TTextosVisiveis.h"
#include "TBarraPesquisa.h"
#include "TBtnPesquisa.h"
#include "TClientDataSet.h"
#include "THostServices.h"
#include "TModeloComparacao.h"
#include "TScriptedHostServices.h"
#include "TServidorTeste.h"
#include "TTabelaRevisoes.h"
#include "TfrmComparaMenu.h"
#include "TfrmConfigMenu.h"
#include "TfrmHistoricoMenu.h"
#include "TfrmImportConfigMenu.h"
#include "TfrmMenuEfetivo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Captions, names and codes that come from the server, and the preview of the configured menu.
const QSet<QString> Dados = {
    QStringLiteral("mnuMenus"),
    QStringLiteral("tobMenus"),
    QStringLiteral("lblValOperGrup"),
    QStringLiteral("stbStatusPainel1"),
    QStringLiteral("cbbSistema"),
    QStringLiteral("lblCreateChild"),
    QStringLiteral("lblCodTela"),
    QStringLiteral("tvwPesquisa"),
    // "1 de 1" is also the Spanish for it
    QStringLiteral("lblContagem"),
    // the toolkit's own file dialog: its texts come from the system's translations of the
    // toolkit, and Spanish shares many of them with Portuguese
    QStringLiteral("opdImagem"),
};

class TraducaoTest : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { s_servidor = new TServidorTeste({}); }
    static void TearDownTestSuite()
    {
        delete s_servidor;
        s_servidor = nullptr;
    }

    // Every text of the module's screens, and of its dialogs, in one language.
    QList<TTextoVisto> telas(const QString &idioma)
    {
        TScriptedHostServices servicos;
        EXPECT_TRUE(servicos.setIdioma(idioma));
        EXPECT_TRUE(servicos.setEndereco(QStringLiteral("127.0.0.1"), s_servidor->porta()));
        const THostServices::Scope escopo(servicos);
        TTextosVisiveis textos(Dados);
        QList<TTextoVisto> vistos;

        auto form =
            TfrmConfigMenu::Cria(u'O', QStringLiteral("000000000001"), QStringLiteral("Administrador"));
        form->show();
        form->cbbSistema->setCurrentIndex(
            form->cbbSistema->findText(QStringLiteral("GER - "), Qt::MatchStartsWith));
        servicos.answer(TResposta::Sim);
        form->panFiltroExit();
        EXPECT_GT(form->tvwConfigMenu->model()->rowCount(), 0) << idioma.toStdString();
        // The comparison with the default menu: its legend, its list and the kinds of difference.
        form->tbtCompararClick();
        EXPECT_NE(form->Comparacao(), nullptr);
        if (TfrmComparaMenu *comparacao = form->Comparacao()) {
            vistos += textos.coleta(comparacao);
            for (TDiferenca tipo :
                 {TDiferenca::SoAqui, TDiferenca::SoLa, TDiferenca::Movido, TDiferenca::Alterado})
                vistos.append({QStringLiteral("tvwComparacao.diferenca"), TModeloComparacao::Texto(tipo)});
            comparacao->close();
        }

        form->tvwConfigMenu->setCurrentIndex(form->tvwConfigMenu->model()->index(0, 0));
        form->tbtIncluirClick();
        EXPECT_TRUE(form->panItemProp->isVisible());
        vistos += textos.coleta(form.get());
        servicos.answer(TResposta::Sim);
        form->btnCancelaClick();
        // A step taken and a search typed: the undo button's hint names the step, the search
        // counts its matches.
        form->tbtIncluirClick();
        form->edtDescricao->setText(QStringLiteral("Prova"));
        form->btnConfirmaClick();
        servicos.answer(TResposta::Sim);
        form->tbtExcluirClick();
        form->panPesquisaConfig->Campo()->setText(QStringLiteral("a"));
        vistos += TTextosVisiveis(Dados).coleta(form.get());
        // The step's own name, apart from the button's word before it.
        vistos.append({QStringLiteral("tbtDesfazer.passo"), form->tbtDesfazer->toolTip().section(u':', 1)});
        form->tbtDesfazerClick();
        form->tbtDesfazerClick();

        // The history of the configuration, with one revision listed.
        TClientDataSet revisoes;
        QList<TFieldDef> campos;
        for (const char *nome : {"CDAUTOR", "NMAUTOR", "DTREVISAO", "DSENDERECO"})
            campos.append({QString::fromLatin1(nome), TFieldType::String, 64, false});
        for (const char *nome : {"NRREVISAO", "NRINCLUIDOS", "NREXCLUIDOS", "NRMOVIDOS", "NRALTERADOS",
                                 "NRHABILITADOS", "NRDESABILITADOS", "NRBARRA"})
            campos.append({QString::fromLatin1(nome), TFieldType::Integer, 0, false});
        revisoes.createDataSet(campos);
        revisoes.appendRecord({QVariant(), QVariant(), QStringLiteral("2026-01-02T03:04:05.000Z"), QVariant(),
                               1, 1, 1, 1, 1, 1, 1, 1});
        TfrmHistoricoMenu historico(revisoes, form.get());
        vistos += textos.coleta(&historico);
        for (int c = 0; c < historico.tvwRevisoes->columnCount(); ++c)
            vistos.append({QStringLiteral("tvwRevisoes.header"),
                           historico.tvwRevisoes->horizontalHeaderItem(c)->text()});
        // The author and the summary are the table's own words.
        for (int c : {2, 4})
            vistos.append({QStringLiteral("tvwRevisoes.cell"), historico.tvwRevisoes->item(0, c)->text()});

        // The effective menu, one item of each reason, with and without changes not stored.
        std::vector<TItemEfetivo> itens;
        for (TRazaoItem razao : {TRazaoItem::Propria, TRazaoItem::Grupo, TRazaoItem::PadraoGrupos,
                                 TRazaoItem::Comando, TRazaoItem::Desabilitado, TRazaoItem::SubmenuVazio}) {
            for (bool comGrupo : {false, true}) {
                TItemEfetivo item;
                item.caption = QStringLiteral("Item");
                item.razao = razao;
                item.tipoGravado = comGrupo ? -1 : 0;
                if (comGrupo)
                    item.grupos = {{QStringLiteral("01"), QStringLiteral("Administradores")}};
                itens.push_back(item);
            }
        }
        for (bool alterado : {false, true}) {
            TfrmMenuEfetivo efetivo(QStringLiteral("1"), QStringLiteral("GER"),
                                    alterado ? itens : std::vector<TItemEfetivo>(), alterado, form.get());
            vistos += textos.coleta(&efetivo);
            for (int i = 0; i < efetivo.tvwMenuEfetivo->topLevelItemCount(); ++i)
                vistos.append({QStringLiteral("tvwMenuEfetivo.razao"),
                               efetivo.tvwMenuEfetivo->topLevelItem(i)->text(2)});
        }

        TfrmImportConfigMenu dialogo(form.get());
        dialogo.SetConexao(form->Conexao());
        dialogo.SetSistema(QStringLiteral("GER"));
        vistos += textos.coleta(&dialogo);
        // The list is modal: read and closed from inside its own loop.
        QTimer espera;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, &dialogo, [&] {
            auto *lista = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!lista || lista->objectName() != QLatin1String("lstPesquisa"))
                return;
            espera.stop();
            vistos += textos.coleta(lista);
            lista->reject();
        });
        espera.start();
        dialogo.btpOperador->Pesquisa();
        EXPECT_FALSE(espera.isActive()) << "the lookup list did not open";
        espera.stop();
        dialogo.sbtConfirmaClick(); // no operator given: a message

        for (const TScriptedHostServices::TDialogoMostrado &mostrado : servicos.shown()) {
            vistos.append({QStringLiteral("dialog"), mostrado.texto});
            for (const QString &botao : mostrado.botoes)
                vistos.append({QStringLiteral("dialog button"), botao});
        }
        form->close();
        return vistos;
    }

    static TServidorTeste *s_servidor;
};

TServidorTeste *TraducaoTest::s_servidor = nullptr;

TEST_P(TraducaoTest, NoScreenOfTheModuleKeepsAPortugueseText)
{
    const QString idioma = QString::fromLatin1(GetParam());
    const QString arquivo =
        idioma == QLatin1String("ESP") ? QStringLiteral(MENUCFG_TS_ES) : QStringLiteral(MENUCFG_TS_EN);
    const QHash<QString, QString> traducoes = TraducoesDoArquivo(arquivo);
    ASSERT_FALSE(traducoes.isEmpty());
    const QList<TTextoVisto> portugues = telas(QStringLiteral("POR"));
    const QList<TTextoVisto> traduzidos = telas(idioma);
    ASSERT_GT(traduzidos.size(), 40);
    const QStringList faltam = TextosSemTraducao(traduzidos, portugues, traducoes);
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Idiomas, TraducaoTest, ::testing::Values("ESP", "ING"));

} // namespace
