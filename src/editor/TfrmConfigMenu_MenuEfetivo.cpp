// "Menu Efetivo": what the operator being edited really gets in the host, and why.
#include "BuscaMenuEfetivo.h"
#include "HostServices.h"
#include "Idioma.h"
#include "TCancelaEspera.h"
#include "TMenuEfetivo.h"
#include "TNetConnection.h"
#include "TSequenciaChamadas.h"
#include "TShowAvi.h"
#include "TfrmConfigMenu.h"
#include "TfrmMenuEfetivo.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QToolBar>

void TfrmConfigMenu::CriaMenuEfetivo()
{
    // Beside the history: both read what the server holds.
    tbtMenuEfetivo =
        BotaoDoServidor(QStringLiteral("tbtMenuEfetivo"), QStringLiteral("Menu Efetivo do Operador"),
                        style()->standardIcon(QStyle::SP_FileDialogContentsView), tbtHistorico);
    connect(tbtMenuEfetivo, &QAction::triggered, this, &TfrmConfigMenu::tbtMenuEfetivoClick);
}

// Only an operator has an effective menu, so for a group, or with no system loaded, the button
// does nothing.
void TfrmConfigMenu::tbtMenuEfetivoClick()
{
    const QString sistema = CodigoSistema(FIndiceCarregado);
    if (FTipoOperGrup != u'O' || sistema.isEmpty())
        return;
    TPacotesMenuEfetivo pacotes;
    try {
        TShowAvi espera(this, TShowAvi::AguardaServidor);
        const TSequenciaChamadas sequencia(*netConfigMenu);
        pacotes = BuscaMenuEfetivo(*netConfigMenu, FCodOperGrup, SistemaComIdioma(sistema, RetornaIdioma()));
    } catch (const ENetError &erro) {
        // An RPC error with code 0 carries the server's own message and is shown as it came. Any
        // other failure is worded together with the action.
        if (erro.kind() == ENetError::Kind::Rpc && erro.code() == 0)
            MensErro(erro.message(), true); // an error text of the server
        else
            MostraMensagem(MensagemFalhaServidor(erro, TradTexto(QStringLiteral("ao buscar o menu efetivo"))),
                           TMsgDlgType::Error, this);
        return;
    }
    // The effective items are worked out here from the configuration, the default menu and the
    // grants, all fetched in one call sequence.
    const std::vector<TItemEfetivo> itens =
        MenuEfetivo(pacotes.configuracao, pacotes.padrao, LeConcessoes(pacotes.concessoes));
    TfrmMenuEfetivo dialogo(lblValOperGrup->text(), cbbSistema->itemText(FIndiceCarregado), itens,
                            FModificado, this);
    if (FMostraMenuEfetivo)
        FMostraMenuEfetivo(dialogo);
    else
        dialogo.exec();
}
