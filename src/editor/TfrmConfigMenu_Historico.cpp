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
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUuid>
#include <utility>

namespace {

const QString CodigoVersao = QStringLiteral("VERSAO");
// The server keeps a lease 45 s: renewed every 20 s, one of a crashed editor is gone within a
// minute, and a newly opened one shows within 20 s.
constexpr int LeaseRenewalMs = 20000;

} // namespace

void TfrmConfigMenu::CriaHistorico()
{
    // Beside the import: both load a stored configuration as a change.
    tbtHistorico =
        BotaoDoServidor(QStringLiteral("tbtHistorico"), QStringLiteral("Histórico da Configuração"),
                        style()->standardIcon(QStyle::SP_FileDialogDetailedView), tbtImportar);
    connect(tbtHistorico, &QAction::triggered, this, &TfrmConfigMenu::tbtHistoricoClick);

    FIdEdicao = QUuid::createUuid().toString(QUuid::WithoutBraces);
    FRenovaEdicao = new QTimer(this);
    FRenovaEdicao->setObjectName(QStringLiteral("timRenovaEdicao"));
    FRenovaEdicao->setInterval(LeaseRenewalMs);
    connect(FRenovaEdicao, &QTimer::timeout, this, &TfrmConfigMenu::RenovaEdicao);
    FRenovaEdicao->start();
}

void TfrmConfigMenu::RenovaEdicao()
{
    // The lease follows the system whose configuration the trees hold.
    const QString sistema = CodigoSistema(FIndiceCarregado);
    if (FSistemaEdicao != sistema)
        LiberaEdicao();
    // Never inside another call sequence of the connection.
    if (sistema.isEmpty() || netConfigMenu->connected())
        return;
    TRemoteValue outras;
    try {
        const TSequenciaChamadas sequencia(*netConfigMenu);
        outras = RenovaEdicaoMenu(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup, sistema, FIdEdicao);
    } catch (const ENetError &) {
        return; // a hint only: the next renewal tries again
    }
    if (!outras.isDataPacket())
        return;
    FSistemaEdicao = sistema;
    TClientDataSet linhas;
    outras.assignTo(linhas);
    QStringList nomes;
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        const QString codigo = linhas.fieldByName(QStringLiteral("CDOPERADOR")).asString();
        const QString nome = linhas.fieldByName(QStringLiteral("NMOPERADOR")).asString();
        const QString endereco = linhas.fieldByName(QStringLiteral("DSENDERECO")).asString();
        nomes << (nome.isEmpty() ? (codigo.isEmpty() ? endereco : codigo) : nome);
    }
    if (!FPainelEdicao) {
        FPainelEdicao = new QLabel(stbStatus);
        FPainelEdicao->setObjectName(QStringLiteral("stbStatusEdicao"));
        stbStatus->addPermanentWidget(FPainelEdicao);
    }
    FPainelEdicao->setText(
        nomes.isEmpty()
            ? QString()
            : TradTexto(QStringLiteral("Aberta também por: %1")).arg(nomes.join(QStringLiteral(", "))));
}

void TfrmConfigMenu::LiberaEdicao()
{
    if (FPainelEdicao)
        FPainelEdicao->clear();
    if (FSistemaEdicao.isEmpty() || netConfigMenu->connected())
        return;
    const QString sistema = std::exchange(FSistemaEdicao, QString());
    try {
        const TSequenciaChamadas sequencia(*netConfigMenu);
        LiberaEdicaoMenu(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup, sistema, FIdEdicao);
    } catch (const ENetError &) {
        // It runs out by itself within a minute.
    }
}

QString TfrmConfigMenu::OutrasEdicoes() const
{
    return FPainelEdicao ? FPainelEdicao->text() : QString();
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
