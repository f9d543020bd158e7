/*
 * Builds the audit screen from four text filters, an optional period, the result table and a
 * warning label, and turns them into one TFiltroAuditoria request to the server. Pesquisa reads
 * the filters, asks TClienteServidor::Auditoria and fills the TTabelaRevisoes table. On a network
 * or data error it empties the table and shows the reason in the warning label instead of raising.
 * Exporta writes whatever the table currently shows, so a search must run first for the file to
 * hold rows. The file choice goes through m_escolheArquivo when it is set, letting tests skip the
 * save dialog.
 */
#include "TfrmAuditoria.h"

#include "ENetError.h"
#include "HostServices.h"
#include "TCancelaEspera.h"
#include "TClientDataSet.h"
#include "TClienteServidor.h"
#include "TTabelaRevisoes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A text filter limited to largura characters, with a clear button; e.g. the group field takes at
// most 2.
QLineEdit *campo(const QString &nome, int largura, QWidget *pai)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    edit->setMaxLength(largura);
    edit->setClearButtonEnabled(true);
    return edit;
}

// A date field that starts disabled; the constructor ties its enabled state to the period
// checkbox.
QDateEdit *campoData(const QString &nome, const QDate &inicial, QWidget *pai)
{
    auto *edit = new QDateEdit(inicial, pai);
    edit->setObjectName(nome);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setEnabled(false);
    return edit;
}

} // namespace

TfrmAuditoria::TfrmAuditoria(TClienteServidor &cliente, QWidget *parent) : QWidget(parent), m_cliente(cliente)
{
    setObjectName(QStringLiteral("frmAuditoria"));
    auto *layout = new QVBoxLayout(this);

    // Two filters a row: the list below keeps the height of the window.
    auto *filtros = new QGridLayout;
    edtOperador = campo(QStringLiteral("edtOperador"), 12, this);
    edtGrupo = campo(QStringLiteral("edtGrupo"), 2, this);
    edtSistema = campo(QStringLiteral("edtSistema"), 10, this);
    edtAutor = campo(QStringLiteral("edtAutor"), 12, this);
    // Places a label and its field at grid columns coluna*2 and coluna*2+1, so logical column 1
    // lands in grid columns 2 and 3; setBuddy lets the label's & key focus the field.
    const auto filtro = [this, filtros](int linha, int coluna, const QString &rotulo, QLineEdit *edit) {
        auto *label = new QLabel(rotulo, this);
        label->setBuddy(edit);
        filtros->addWidget(label, linha, coluna * 2);
        filtros->addWidget(edit, linha, coluna * 2 + 1);
    };
    filtro(0, 0, TradTexto(QStringLiteral("Operador:")), edtOperador);
    filtro(0, 1, TradTexto(QStringLiteral("Grupo:")), edtGrupo);
    filtro(1, 0, TradTexto(QStringLiteral("Sistema:")), edtSistema);
    filtro(1, 1, TradTexto(QStringLiteral("Gravada por:")), edtAutor);
    // Only the field columns (1 and 3) stretch, so the labels keep their width.
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(3, 1);

    auto *periodo = new QHBoxLayout;
    ckbPeriodo = new QCheckBox(TradTexto(QStringLiteral("Período de")), this);
    ckbPeriodo->setObjectName(QStringLiteral("ckbPeriodo"));
    const QDate hoje = QDate::currentDate();
    // The period starts as the last 30 days up to today, but it only counts once the checkbox is
    // ticked.
    edtDesde = campoData(QStringLiteral("edtDesde"), hoje.addDays(-30), this);
    edtAte = campoData(QStringLiteral("edtAte"), hoje, this);
    periodo->addWidget(ckbPeriodo);
    periodo->addWidget(edtDesde);
    periodo->addWidget(new QLabel(TradTexto(QStringLiteral("até")), this));
    periodo->addWidget(edtAte);
    periodo->addStretch(1);
    filtros->addLayout(periodo, 2, 0, 1, 4);
    layout->addLayout(filtros);
    // Both dates follow the checkbox, matching Pesquisa, which reads them only when it is checked.
    connect(ckbPeriodo, &QCheckBox::toggled, edtDesde, &QWidget::setEnabled);
    connect(ckbPeriodo, &QCheckBox::toggled, edtAte, &QWidget::setEnabled);

    tvwAuditoria = new TTabelaRevisoes(true, this);
    tvwAuditoria->setObjectName(QStringLiteral("tvwAuditoria"));
    layout->addWidget(tvwAuditoria, 1);

    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lblAvisoAuditoria"));
    m_aviso->setWordWrap(true);
    m_aviso->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    m_aviso->setVisible(false);
    layout->addWidget(m_aviso);

    auto *botoes = new QHBoxLayout;
    auto *pesquisar = new QPushButton(TradTexto(QStringLiteral("&Pesquisar")), this);
    pesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    m_exportar = new QPushButton(TradTexto(QStringLiteral("&Exportar CSV...")), this);
    m_exportar->setObjectName(QStringLiteral("btnExportar"));
    botoes->addStretch(1);
    botoes->addWidget(pesquisar);
    botoes->addWidget(m_exportar);
    layout->addLayout(botoes);
    connect(pesquisar, &QPushButton::clicked, this, &TfrmAuditoria::Pesquisa);
    connect(m_exportar, &QPushButton::clicked, this, &TfrmAuditoria::ExportaEscolhido);
}

void TfrmAuditoria::Aviso(const QString &texto)
{
    m_aviso->setText(texto);
    m_aviso->setVisible(!texto.isEmpty());
}

void TfrmAuditoria::Pesquisa()
{
    TFiltroAuditoria filtro;
    // Each filter is trimmed, so stray spaces around a code do not change the search.
    filtro.operador = edtOperador->text().trimmed();
    filtro.grupo = edtGrupo->text().trimmed();
    // The system code is upper-cased, so a lower-case entry asks for the same system.
    filtro.sistema = edtSistema->text().trimmed().toUpper();
    filtro.autor = edtAutor->text().trimmed();
    if (ckbPeriodo->isChecked()) {
        // Whole days of the user's calendar.
        filtro.desde = edtDesde->date().startOfDay();
        // The upper bound is the start of the day after Até: choosing day D gives D+1 at 00:00, so
        // events from the whole of day D fall before it.
        filtro.ate = edtAte->date().addDays(1).startOfDay();
    }
    // The previous warning is cleared before asking, so a success leaves no stale message.
    Aviso({});
    try {
        TClientDataSet linhas;
        linhas.setData(m_cliente.Auditoria(filtro));
        tvwAuditoria->Preenche(linhas);
    } catch (const ENetError &erro) {
        // On failure the table is emptied, so rows from an earlier search are not mistaken for
        // this one's result.
        tvwAuditoria->setRowCount(0);
        Aviso(MensagemFalhaServidor(erro,
                                    TradTexto(QStringLiteral("ao buscar a auditoria das configurações"))));
    } catch (const EDatabaseError &erro) {
        tvwAuditoria->setRowCount(0);
        Aviso(erro.message());
    }
}

bool TfrmAuditoria::Exporta(const QString &arquivo)
{
    QFile saida(arquivo);
    // Truncate replaces an existing file; a failed open, write or flush each reports through the
    // same warning, with the QFile's error text.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        saida.write(tvwAuditoria->Csv().toUtf8()) < 0 || !saida.flush()) {
        Aviso(TradTexto(QStringLiteral("Não foi possível gravar o arquivo %1: %2"))
                  .arg(arquivo, saida.errorString()));
        return false;
    }
    // A successful export clears any earlier warning.
    Aviso({});
    return true;
}

void TfrmAuditoria::ExportaEscolhido()
{
    // Without a test hook the standard save dialog is used, proposing auditoria-menus.csv.
    const QString arquivo =
        m_escolheArquivo ? m_escolheArquivo()
                         : QFileDialog::getSaveFileName(this, TradTexto(QStringLiteral("Exportar CSV...")),
                                                        QStringLiteral("auditoria-menus.csv"),
                                                        QStringLiteral("CSV (*.csv)"));
    // An empty name means the choice was cancelled, and nothing is written.
    if (!arquivo.isEmpty())
        Exporta(arquivo);
}
