// "Comparar com…": the configuration being edited beside another menu, and the differences taken
// over as one undoable step.
#include "HostServices.h"
#include "Idioma.h"
#include "MetodosHistorico.h"
#include "MetodosRemotos.h"
#include "TCargaAutomatica.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "TMenuPlano.h"
#include "TfrmComparaMenu.h"
#include "TfrmConfigMenu.h"

#include <QAction>
#include <QDateTime>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>

void TfrmConfigMenu::CriaComparacao()
{
    // The action starts disabled and only follows the import button from the import button's next
    // enabled change on, through the connection made below.
    tbtComparar = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                              QStringLiteral("Comparar com…"), this);
    tbtComparar->setObjectName(QStringLiteral("tbtComparar"));
    tbtComparar->setToolTip(QStringLiteral("Comparar a configuração com outra e adotar as diferenças"));
    tbtComparar->setStatusTip(tbtComparar->toolTip());
    tbtComparar->setEnabled(false);
    // Beside the history: both read other configurations to take over.
    const QList<QAction *> botoes = tobSeparador->actions();
    // When tbtHistorico is missing or is the last action, a null "before" appends the button at
    // the end. For example, with actions [A, tbtHistorico, B], the index is 1 and the button goes
    // in before B.
    const qsizetype historico = botoes.indexOf(tbtHistorico);
    tobSeparador->insertAction(
        historico >= 0 && historico + 1 < botoes.size() ? botoes.at(historico + 1) : nullptr, tbtComparar);
    connect(tbtImportar, &QAction::enabledChanged, tbtComparar, &QAction::setEnabled);
    connect(tbtComparar, &QAction::triggered, this, &TfrmConfigMenu::tbtCompararClick);
    // After a refused store: the configuration stored meanwhile beside this one.
    FComparaVersoes = [this](qint64) {
        TOrigemComparacao gravada;
        gravada.tipo =
            FTipoOperGrup == u'O' ? TOrigemComparacao::Tipo::Operador : TOrigemComparacao::Tipo::Grupo;
        gravada.codigo = FCodOperGrup;
        AbreComparacao(gravada);
    };
}

TfrmComparaMenu *TfrmConfigMenu::Comparacao() const
{
    return FComparacao.data();
}

void TfrmConfigMenu::tbtCompararClick()
{
    // The origin is left as default-constructed; the comparison window works from whatever
    // ComparaCom receives.
    TOrigemComparacao padrao;
    AbreComparacao(padrao);
}

// At most one comparison window is kept, reached through FComparacao. Its four services call back
// into this editor, so the window never touches the trees or the server itself.
void TfrmConfigMenu::AbreComparacao(const TOrigemComparacao &origem)
{
    const QString sistema = CodigoSistema(FIndiceCarregado);
    // With no system loaded, nothing opens.
    if (sistema.isEmpty())
        return;
    if (FComparacao && FSistemaComparado != sistema)
        FComparacao->close();
    if (!FComparacao) {
        TfrmComparaMenu::TServicos servicos;
        servicos.aqui = [this] {
            // Each call rebuilds the plan from the current tree, images and toolbar, so the window
            // always compares against the latest edits.
            return TMenuPlano::DaArvore(FModelo->tvwConfigMenu(), FModelo->imlImagens(), FModelo->tobMenus());
        };
        servicos.busca = [this](const TOrigemComparacao &o) { return BuscaComparada(o); };
        servicos.revisoes = [this] { return RevisoesComparaveis(); };
        // Taking over the differences loads the resulting plan into cdsConfigMenu as a single step
        // on the undo stack, so one undo restores what the editor held before.
        servicos.adota = [this](const TMenuPlano &resultado, const QString &nome) {
            ExecutaPassoDeCarga(nome,
                                [&] { TCargaAutomatica(*FModelo).CarregaPlano(*cdsConfigMenu, resultado); });
        };
        FComparacao = new TfrmComparaMenu(std::move(servicos), this);
        // Closing the window deletes it, and a later call builds a new one with fresh services.
        FComparacao->setAttribute(Qt::WA_DeleteOnClose);
        FComparacao->setWindowModality(Qt::NonModal);
        FSistemaComparado = sistema;
        // Every step, taken, undone or given again, and every load: the comparison follows; a
        // load of another system ends it.
        connect(FPilha.get(), &QUndoStack::indexChanged, FComparacao.data(), [this] {
            if (!FComparacao)
                return;
            if (CodigoSistema(FIndiceCarregado) != FSistemaComparado)
                FComparacao->close();
            else
                FComparacao->Atualiza();
        });
    }
    FComparacao->show();
    FComparacao->raise();
    FComparacao->activateWindow();
    // The window is shown and brought to the front before the comparison starts, so an existing
    // window is reused with the new origin.
    FComparacao->ComparaCom(origem);
}

// Gives nothing when there is no plan to compare. In each of those cases the user has already been
// told, except for a revision number of zero or less, which fails silently.
std::optional<TMenuPlano> TfrmConfigMenu::BuscaComparada(const TOrigemComparacao &origem)
{
    const QString sistema = CodigoSistema(FIndiceCarregado);
    if (origem.tipo == TOrigemComparacao::Tipo::Padrao) {
        // The default menu as it was read with the system; its cursor stays where it is.
        TClientDataSet copia;
        copia.copyFrom(*cdsConfigPadrao);
        return TMenuPlano::DoDataset(copia);
    }
    std::optional<TRemoteValue> resposta;
    if (origem.tipo == TOrigemComparacao::Tipo::Revisao) {
        if (origem.revisao <= 0)
            return std::nullopt;
        resposta = ChamaHistorico(QStringLiteral("ao carregar uma revisão da configuração"), [&] {
            return GetRevisaoMenu(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup,
                                  SistemaComIdioma(sistema, RetornaIdioma()), origem.revisao);
        });
    } else {
        const bool grupo = origem.tipo == TOrigemComparacao::Tipo::Grupo;
        // Ajusta gets width 2 for a group and 12 for an operator. An empty result stops with a
        // warning shown over the comparison window.
        const QString codigo = Ajusta(origem.codigo, grupo ? 2 : 12);
        if (codigo.isEmpty()) {
            MostraMensagem(grupo ? TradTexto(QStringLiteral("Grupo deve ser informado."))
                                 : TradTexto(QStringLiteral("Operador deve ser informado.")),
                           TMsgDlgType::Warning, FComparacao);
            return std::nullopt;
        }
        resposta = ChamaHistorico(QStringLiteral("ao buscar a configuração a comparar"), [&] {
            return GetMenuConfigurado(*netConfigMenu, grupo ? QStringLiteral("G") : QStringLiteral("O"),
                                      codigo, SistemaComIdioma(sistema, RetornaIdioma()));
        });
    }
    // ChamaHistorico has already shown the network or server error.
    if (!resposta)
        return std::nullopt;
    TClientDataSet dados;
    resposta->assignTo(dados);
    TMenuPlano plano = TMenuPlano::DoDataset(dados);
    // A reply without items counts as "no configuration" and is reported as information, not as an
    // error.
    if (plano.Itens.empty()) {
        MostraMensagem(TradTexto(QStringLiteral("Não existe configuração de menu para os dados informados.")),
                       TMsgDlgType::Information, FComparacao);
        return std::nullopt;
    }
    return plano;
}

// Each entry pairs the revision number with its label. An empty list means the call failed or
// there is no history.
std::vector<std::pair<qint64, QString>> TfrmConfigMenu::RevisoesComparaveis()
{
    std::vector<std::pair<qint64, QString>> lista;
    const QString sistema = CodigoSistema(FIndiceCarregado);
    // Unlike the revision fetch, the system goes here without the language suffix.
    const std::optional<TRemoteValue> resposta =
        ChamaHistorico(QStringLiteral("ao buscar o histórico da configuração"), [&] {
            return GetRevisoesMenu(*netConfigMenu, QString(FTipoOperGrup), FCodOperGrup, sistema);
        });
    if (!resposta)
        return lista;
    TClientDataSet revisoes;
    resposta->assignTo(revisoes);
    for (revisoes.first(); !revisoes.eof(); revisoes.next()) {
        // A number that does not parse gives 0. BuscaComparada refuses such a revision.
        const qint64 numero = revisoes.fieldByName(QStringLiteral("NRREVISAO")).asString().toLongLong();
        // A date that does not parse gives an invalid QDateTime, whose text is empty, so the label
        // then reads "Revisão 7 — , author".
        const QDateTime quando =
            QDateTime::fromString(revisoes.fieldByName(QStringLiteral("DTREVISAO")).asString(),
                                  Qt::ISODateWithMs)
                .toLocalTime();
        const QString autor = revisoes.fieldByName(QStringLiteral("NMAUTOR")).asString();
        lista.emplace_back(numero, TradTexto(QStringLiteral("Revisão %1 — %2, %3"))
                                       .arg(numero)
                                       .arg(quando.toString(QStringLiteral("dd/MM/yyyy HH:mm")), autor));
    }
    return lista;
}
