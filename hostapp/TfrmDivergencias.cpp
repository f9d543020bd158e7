/*
 * Shows which operator and group configurations drift from the default menu of the system chosen
 * in the combo box. CarregaSistemas fills the combo from the server. Verifica asks for the chosen
 * system's drift rows and groups them into one top-level row per configuration, with one child row
 * per missing or extra screen, tallied in the Faltam and Sobram columns. Each configuration row
 * keeps its kind, code and name as item data, and AbreSelecionada hands them to the TAbre callback
 * to open the editor.
 */
#include "TfrmDivergencias.h"

#include "ENetError.h"
#include "HostServices.h"
#include "Idioma.h"
#include "MetodosDivergencia.h"
#include "TCancelaEspera.h"
#include "TClientDataSet.h"
#include "TClienteServidor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indices of the tree: the configuration or screen text, then the missing and extra
// columns.
constexpr int ColunaConfiguracao = 0;
constexpr int ColunaFaltam = 1;
constexpr int ColunaSobram = 2;
// Kept on each configuration's row: its kind, code and name.
constexpr int PapelTipo = Qt::UserRole;
// Each role differs from the others, so the three values sit together on column 0 without
// overwriting one another.
constexpr int PapelCodigo = Qt::UserRole + 1;
constexpr int PapelNome = Qt::UserRole + 2;

// Missing screens are drawn in CorFalta and extra ones in CorSobra, on both the text and the
// marked column.
const QColor CorFalta(0xc6, 0x28, 0x28);
const QColor CorSobra(0x15, 0x65, 0xc0);

} // namespace

TfrmDivergencias::TfrmDivergencias(TClienteServidor &cliente, TAbre abre, QWidget *parent)
    : QWidget(parent), m_cliente(cliente), m_abre(std::move(abre))
{
    setObjectName(QStringLiteral("frmDivergencias"));
    auto *layout = new QVBoxLayout(this);

    auto *escolha = new QHBoxLayout;
    cbbSistema = new QComboBox(this);
    cbbSistema->setObjectName(QStringLiteral("cbbSistemaDivergencia"));
    cbbSistema->setMinimumContentsLength(28);
    btnVerificar = new QPushButton(TradTexto(QStringLiteral("&Verificar")), this);
    btnVerificar->setObjectName(QStringLiteral("btnVerificar"));
    escolha->addWidget(new QLabel(TradTexto(QStringLiteral("Sistema:")), this));
    escolha->addWidget(cbbSistema);
    escolha->addWidget(btnVerificar);
    escolha->addStretch(1);
    layout->addLayout(escolha);

    lblResumo =
        new QLabel(TradTexto(QStringLiteral(
                       "Escolha um sistema e verifique quais configurações divergem do menu padrão dele.")),
                   this);
    lblResumo->setObjectName(QStringLiteral("lblResumoDivergencia"));
    lblResumo->setWordWrap(true);
    layout->addWidget(lblResumo);

    tvwDivergencias = new QTreeWidget(this);
    tvwDivergencias->setObjectName(QStringLiteral("tvwDivergencias"));
    tvwDivergencias->setColumnCount(3);
    tvwDivergencias->setHeaderLabels({TradTexto(QStringLiteral("Configuração")),
                                      TradTexto(QStringLiteral("Faltam")),
                                      TradTexto(QStringLiteral("Sobram"))});
    tvwDivergencias->setUniformRowHeights(true);
    tvwDivergencias->setAlternatingRowColors(true);
    // Only the configuration column stretches; the two count columns are sized to their contents
    // after each check.
    tvwDivergencias->header()->setStretchLastSection(false);
    tvwDivergencias->header()->setSectionResizeMode(ColunaConfiguracao, QHeaderView::Stretch);
    layout->addWidget(tvwDivergencias, 1);

    auto *botoes = new QHBoxLayout;
    btnAbrir = new QPushButton(TradTexto(QStringLiteral("&Abrir no Editor...")), this);
    btnAbrir->setObjectName(QStringLiteral("btnAbrirDivergencia"));
    botoes->addStretch(1);
    botoes->addWidget(btnAbrir);
    layout->addLayout(botoes);

    connect(btnVerificar, &QPushButton::clicked, this, &TfrmDivergencias::Verifica);
    connect(btnAbrir, &QPushButton::clicked, this, &TfrmDivergencias::AbreSelecionada);
    connect(tvwDivergencias, &QTreeWidget::itemSelectionChanged, this, &TfrmDivergencias::AtualizaBotao);
    connect(tvwDivergencias, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (!item->parent()) // a screen's row expands and collapses; its configuration's row opens
            AbreSelecionada();
    });
    // Called once here so the Abrir button starts disabled, as the empty tree has no current row.
    AtualizaBotao();
}

void TfrmDivergencias::CarregaSistemas()
{
    // The chosen system's code is kept before clear(), so the same system is chosen again if the
    // server still lists it.
    const QString atual = cbbSistema->currentData().toString();
    cbbSistema->clear();
    try {
        // The request carries an empty system with the user's language; each entry shows "code -
        // name" and keeps the code as its data.
        for (const TCodigoNome &sistema : m_cliente.Sistemas(SistemaComIdioma(QString(), RetornaIdioma())))
            cbbSistema->addItem(sistema.codigo + QStringLiteral(" - ") + sistema.nome, sistema.codigo);
    } catch (const ENetError &erro) {
        // On failure the combo stays empty and the reason takes the summary label's place.
        lblResumo->setText(MensagemFalhaServidor(erro, TradTexto(QStringLiteral("ao buscar os sistemas"))));
    }
    // findData returns -1 when the previous code is gone or was empty, leaving the combo at its
    // default index.
    const int indice = cbbSistema->findData(atual);
    if (indice >= 0)
        cbbSistema->setCurrentIndex(indice);
}

void TfrmDivergencias::Verifica()
{
    // The tree is emptied first, so a failed or empty check never leaves the rows of an earlier
    // one.
    tvwDivergencias->clear();
    const QString sistema = cbbSistema->currentData().toString();
    // With no system chosen (e.g. the list failed to load) nothing is asked and the summary keeps
    // its text.
    if (sistema.isEmpty())
        return;
    TClientDataSet linhas;
    try {
        // Captions in the user's language.
        linhas.setData(m_cliente.Divergencias(SistemaComIdioma(sistema, RetornaIdioma())));
    } catch (const EDatabaseError &erro) {
        // The data error's own message is shown; AtualizaBotao then disables Abrir, since the tree
        // is empty.
        lblResumo->setText(erro.message());
        AtualizaBotao();
        return;
    } catch (const ENetError &erro) {
        const QString texto = erro.message();
        // A server answer starting with ERRO_MENU gets its own message naming the system as one
        // without a default menu; any other network failure goes through MensagemFalhaServidor.
        lblResumo->setText(
            texto.startsWith(QLatin1String("ERRO_MENU"))
                ? TradTexto(QStringLiteral("O sistema %1 não tem menu padrão.")).arg(sistema)
                : MensagemFalhaServidor(
                      erro, TradTexto(QStringLiteral("ao verificar as divergências do menu padrão"))));
        AtualizaBotao();
        return;
    }
    // configuracao is the top-level row being filled; a new one starts whenever a row's kind or
    // code differs from it, so each configuration's rows must arrive together, or that
    // configuration shows up as several rows.
    QTreeWidgetItem *configuracao = nullptr;
    int comFalta = 0;
    int comSobra = 0;
    // fecha adds the finished configuration to comFalta and to comSobra when the matching count is
    // above zero; e.g. Faltam 2 and Sobram 1 adds 1 to each.
    const auto fecha = [&] {
        if (!configuracao)
            return;
        comFalta += configuracao->data(ColunaFaltam, Qt::DisplayRole).toInt() > 0;
        comSobra += configuracao->data(ColunaSobram, Qt::DisplayRole).toInt() > 0;
    };
    // The fields are looked up once by name and then read at each row as the cursor moves.
    TField tipo = linhas.fieldByName(QStringLiteral("TPCONFIG"));
    TField dono = linhas.fieldByName(QStringLiteral("CDDONO"));
    TField nome = linhas.fieldByName(QStringLiteral("NMDONO"));
    TField divergencia = linhas.fieldByName(QStringLiteral("TPDIVERGENCIA"));
    TField tela = linhas.fieldByName(QStringLiteral("DSBPL"));
    TField caption = linhas.fieldByName(QStringLiteral("DSCAPTION"));
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        if (!configuracao || configuracao->data(0, PapelTipo).toString() != tipo.asString() ||
            configuracao->data(0, PapelCodigo).toString() != dono.asString()) {
            fecha();
            // Kind "O" is labelled as an operator; any other kind is labelled as a group.
            const bool operador = tipo.asString() == QLatin1String("O");
            configuracao = new QTreeWidgetItem(tvwDivergencias);
            configuracao->setText(ColunaConfiguracao,
                                  (operador ? TradTexto(QStringLiteral("Operador %1 — %2"))
                                            : TradTexto(QStringLiteral("Grupo %1 — %2")))
                                      .arg(dono.asString(), nome.asString()));
            configuracao->setData(0, PapelTipo, tipo.asString());
            configuracao->setData(0, PapelCodigo, dono.asString());
            configuracao->setData(0, PapelNome, nome.asString());
            // Both counts start at 0, so the increments below read a number and a column with no
            // screens shows 0.
            configuracao->setData(ColunaFaltam, Qt::DisplayRole, 0);
            configuracao->setData(ColunaSobram, Qt::DisplayRole, 0);
        }
        // A row whose divergence equals DivergenciaFalta is a missing screen; every other value is
        // counted as extra.
        const bool falta = divergencia.asString() == DivergenciaFalta;
        const int coluna = falta ? ColunaFaltam : ColunaSobram;
        // Increments the count in this divergence's column; e.g. three missing rows for one owner
        // leave Faltam at 3.
        configuracao->setData(coluna, Qt::DisplayRole,
                              configuracao->data(coluna, Qt::DisplayRole).toInt() + 1);
        QString texto = caption.asString();
        // The & accelerator markers are dropped from the caption so the screen's title reads
        // plainly.
        texto.remove(u'&');
        auto *item = new QTreeWidgetItem(configuracao);
        item->setText(ColunaConfiguracao, tela.asString() + QStringLiteral("  ") + texto);
        // The child row marks only its own column, with − for missing or + for extra.
        item->setText(coluna, falta ? QStringLiteral("−") : QStringLiteral("+"));
        item->setForeground(ColunaConfiguracao, falta ? CorFalta : CorSobra);
        item->setForeground(coluna, falta ? CorFalta : CorSobra);
        item->setToolTip(ColunaConfiguracao,
                         falta ? TradTexto(QStringLiteral("falta: a tela está no menu padrão"))
                               : TradTexto(QStringLiteral("sobra: a tela não está mais no menu padrão")));
    }
    // The last configuration has no later change of owner to close it, so fecha runs once more
    // after the loop.
    fecha();
    // quantas counts configurations, not screens; zero means every configuration matches the
    // default menu.
    const int quantas = tvwDivergencias->topLevelItemCount();
    lblResumo->setText(
        quantas == 0
            ? TradTexto(QStringLiteral("Todas as configurações de %1 têm as telas do menu padrão, e só "
                                       "elas."))
                  .arg(cbbSistema->currentText())
            : TradTexto(QStringLiteral("%1 configurações de %2 divergem do menu padrão: %3 sem telas "
                                       "dele, %4 com telas que ele não tem mais."))
                  .arg(quantas)
                  .arg(cbbSistema->currentText())
                  .arg(comFalta)
                  .arg(comSobra));
    for (int c : {ColunaFaltam, ColunaSobram})
        tvwDivergencias->resizeColumnToContents(c);
    // The first configuration is made current, so Abrir is enabled right away.
    if (quantas > 0)
        tvwDivergencias->setCurrentItem(tvwDivergencias->topLevelItem(0));
    AtualizaBotao();
}

void TfrmDivergencias::AtualizaBotao()
{
    // Enabled for any current row, configuration or screen, since AbreSelecionada climbs from a
    // screen to its configuration.
    btnAbrir->setEnabled(tvwDivergencias->currentItem() != nullptr);
}

void TfrmDivergencias::AbreSelecionada()
{
    QTreeWidgetItem *item = tvwDivergencias->currentItem();
    // A screen's row hands over its parent, because only configuration rows carry the kind, code
    // and name.
    if (item && item->parent())
        item = item->parent();
    // With no current row nothing opens.
    if (!item)
        return;
    m_abre(item->data(0, PapelTipo).toString(), item->data(0, PapelCodigo).toString(),
           item->data(0, PapelNome).toString());
}
