// Several administrators at once: the revision the editor read and sends back, the choices when
// someone else stored the configuration meanwhile, and loading an earlier revision.
#include "HostServices.h"
#include "Idioma.h"
#include "MetodosHistorico.h"
#include "MetodosRemotos.h"
#include "RegrasErroServidor.h"
#include "TCancelaEspera.h"
#include "TCargaAutomatica.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "THostServices.h"
#include "TMessages.h"
#include "TSequenciaChamadas.h"
#include "TShowAvi.h"
#include "TfrmConfigMenu.h"
#include "TfrmHistoricoMenu.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>

namespace {

const QString CodigoVersao = QStringLiteral("VERSAO");

} // namespace

void TfrmConfigMenu::CriaHistorico()
{
    tbtHistorico = new QAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                               QStringLiteral("Histórico da Configuração"), this);
    tbtHistorico->setObjectName(QStringLiteral("tbtHistorico"));
    tbtHistorico->setToolTip(tbtHistorico->text());
    tbtHistorico->setStatusTip(tbtHistorico->text());
    tbtHistorico->setEnabled(false);
    // Beside the import: both load a stored configuration as a change.
    const QList<QAction *> botoes = tobSeparador->actions();
    const qsizetype importar = botoes.indexOf(tbtImportar);
    tobSeparador->insertAction(
        importar >= 0 && importar + 1 < botoes.size() ? botoes.at(importar + 1) : nullptr, tbtHistorico);
    connect(tbtImportar, &QAction::enabledChanged, tbtHistorico, &QAction::setEnabled);
    connect(tbtHistorico, &QAction::triggered, this, &TfrmConfigMenu::tbtHistoricoClick);
}

void TfrmConfigMenu::GuardaVersao(TClientDataSet &configuracao)
{
    // A configuration read without rows has no version row: the store then says so.
    FVersaoConfig.clear();
    if (!configuracao.isEmpty() && configuracao.locate(QStringLiteral("CDMENUITEM"), CodigoVersao, false))
        FVersaoConfig = configuracao.fieldByName(QStringLiteral("DSCAPTION")).asString();
    configuracao.first();
}

void TfrmConfigMenu::AcrescentaVersao(TClientDataSet &destino, const QString &sistema)
{
    QVariantList linha{FCodOperGrup, sistema, CodigoVersao,
                       FVersaoConfig.isEmpty() ? QVariant() : QVariant(FVersaoConfig)};
    while (linha.size() < destino.fieldCount())
        linha.append(QVariant());
    destino.appendRecord(linha);
}

void TfrmConfigMenu::AnotaGravacao(const TRemoteValue &resultado)
{
    bool ok = false;
    const qint64 revisao = resultado.value().toLongLong(&ok);
    if (ok && revisao > 0)
        FVersaoConfig = QString::number(revisao);
}

std::optional<TRemoteValue> TfrmConfigMenu::ChamaHistorico(const QString &acao,
                                                           const std::function<TRemoteValue()> &chamada)
{
    TRemoteValue resposta;
    try {
        TShowAvi espera(this, TShowAvi::AguardaServidor);
        const TSequenciaChamadas sequencia(*netConfigMenu);
        resposta = chamada();
    } catch (const ENetError &erro) {
        MostraMensagem(MensagemFalhaServidor(erro, TradTexto(acao)), TMsgDlgType::Error, this);
        return std::nullopt;
    }
    if (resposta.isText()) {
        MensErro(resposta.text(), true);
        return std::nullopt;
    }
    return resposta;
}

bool TfrmConfigMenu::ResolveConflito(const QString &erro)
{
    qint64 gravada = 0;
    EhConflitoVersao(erro, &gravada);
    QStringList botoes{msgPadrao->Msg(QStringLiteral("VersaoRecarregar")),
                       msgPadrao->Msg(QStringLiteral("VersaoSobrepor"))};
    if (FComparaVersoes)
        botoes << msgPadrao->Msg(QStringLiteral("VersaoComparar"));
    botoes << TradTexto(QStringLiteral("Cancelar"));
    const QString texto =
        msgPadrao->Msg(QStringLiteral("ConflitoVersao")).replace(QStringLiteral("%s"), erro);
    const int escolha = THostServices::instance().EscolheBotao(texto, TMsgDlgType::Warning, botoes, this);
    if (escolha == 0) {
        RecarregaGravada();
        return false; // what the editor held was not stored
    }
    if (escolha == 1) {
        // Over exactly the revision that was reported: a store made since is refused again.
        FVersaoConfig = QString::number(gravada);
        return Salva();
    }
    if (escolha == 2 && FComparaVersoes)
        FComparaVersoes(gravada);
    tobMenusModified();
    return false;
}

void TfrmConfigMenu::RecarregaGravada()
{
    const QString sistema = CodigoSistema(FIndiceCarregado);
    const std::optional<TRemoteValue> gravada =
        ChamaHistorico(QStringLiteral("ao carregar a configuração gravada"), [&] {
            return GetMenuConfigurado(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup,
                                      SistemaComIdioma(sistema, RetornaIdioma()));
        });
    if (!gravada)
        return;
    // One step: undoing it brings back what this editor held.
    const bool carregou =
        ExecutaPassoDeCarga(TradTexto(QStringLiteral("Recarregar a configuração gravada")), [&] {
            gravada->assignTo(*cdsConfigMenu);
            cdsConfigMenu->setLogChanges(false);
            GuardaVersao(*cdsConfigMenu);
            TCargaAutomatica(*FModelo).ImportaConfiguracao(*cdsConfigMenu);
        });
    if (!carregou)
        return;
    varHabTela() = *gravada;
    FPilha->setClean(); // what the server holds: nothing to store
}

void TfrmConfigMenu::tbtHistoricoClick()
{
    const QString sistema = CodigoSistema(FIndiceCarregado);
    if (sistema.isEmpty())
        return;
    const std::optional<TRemoteValue> lista =
        ChamaHistorico(QStringLiteral("ao buscar o histórico da configuração"), [&] {
            return GetRevisoesMenu(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup, sistema);
        });
    if (!lista)
        return;
    TClientDataSet revisoes;
    lista->assignTo(revisoes);
    if (revisoes.isEmpty()) {
        MostraMensagem(msgPadrao->Msg(QStringLiteral("SemHistorico")), TMsgDlgType::Information, this);
        return;
    }
    qint64 escolhida = 0;
    if (FEscolheRevisao) {
        escolhida = FEscolheRevisao(revisoes);
    } else {
        TfrmHistoricoMenu dialogo(revisoes, this);
        dialogo.exec();
        escolhida = dialogo.Escolhida();
    }
    if (escolhida <= 0)
        return;

    const std::optional<TRemoteValue> revisao =
        ChamaHistorico(QStringLiteral("ao carregar uma revisão da configuração"), [&] {
            return GetRevisaoMenu(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup,
                                  SistemaComIdioma(sistema, RetornaIdioma()), escolhida);
        });
    if (!revisao)
        return;
    // A change like an import: stored, it makes a new revision; history is never rewritten.
    ExecutaPassoDeCarga(TradTexto(QStringLiteral("Carregar a revisão %1")).arg(escolhida), [&] {
        revisao->assignTo(*cdsConfigMenu);
        cdsConfigMenu->setLogChanges(false);
        TCargaAutomatica(*FModelo).ImportaConfiguracao(*cdsConfigMenu);
    });
}
