#pragma once

#include "IHostServices.h"
#include "TQueryServidor.h"
#include "TRemoteValue.h"
#include "TfrmRotiGeral.h"

#include <QString>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class TBtnPesquisa;
class TNetConnection;

// The import dialog (screen GER50100): names the operator or group whose stored configuration
// of the edited system the editor takes over, checks that it exists and fetches it. The editor
// reads Dados() when the dialog closed with Accepted.
class TfrmImportConfigMenu final : public TfrmRotiGeral
{
    Q_OBJECT

public:
    static constexpr const char *CodigoTela = "GER50100";
    static constexpr int LarguraOperador = 12;
    static constexpr int LarguraGrupo = 2;

    explicit TfrmImportConfigMenu(QWidget *parent = nullptr);
    ~TfrmImportConfigMenu() override;

    // The editor's connection, not owned; it must outlive the dialog.
    void SetConexao(TNetConnection &conexao);
    // The system code as GetMenu takes it, already language-prefixed.
    void SetSistema(const QString &sistema);
    // The answer to the last fetch: the configuration's data packet after Accepted, otherwise
    // the message shown for the failure (null before any fetch).
    const TRemoteValue &Dados() const;

    QGroupBox *grbImportar;
    QRadioButton *rbtOperador;
    QRadioButton *rbtGrupo;
    QLineEdit *edtCdOperador;
    TBtnPesquisa *btpOperador;
    QLineEdit *edtNmOperador;
    QLineEdit *edtCdGrupOper;
    TBtnPesquisa *btpGrupOper;
    QLineEdit *edtNmGrupOper;

public Q_SLOTS:
    void rbtGrupoClick();
    void edtCdOperadorExit();
    void edtCdGrupOperExit();
    void edtCdOperadorChange();
    void edtCdGrupOperChange();
    void btpOperadorBeforePesq(bool &parar);
    void btpGrupOperBeforePesq(bool &parar);
    void btpOperadorAfterPesq();
    void btpGrupOperAfterPesq();
    void sbtConfirmaClick() override;
    void sbtCancelClick() override;
    bool Vd_Operador();
    bool Vd_GrupOper();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the operator's and the group's fields share.
    struct TOrigem
    {
        QRadioButton *radio;
        QLineEdit *codigo;
        QLineEdit *nome;
        TBtnPesquisa *pesquisa;
        TQueryServidor &query;
        int largura;
        QString campoCodigo;
        QString campoNome;
        QString paramCodigo;
        QString paramTodos; // "T": every row; null: only the row of the code
        QString chaveNInf;
        QString chaveNCad;
    };

    void MontaTela();
    void AtivaOrigem(const TOrigem &origem, bool ativa);
    void AjustaCodigo(const TOrigem &origem);
    void AntesPesquisa(const TOrigem &origem, bool &parar);
    void DepoisPesquisa(const TOrigem &origem);
    bool Valida(const TOrigem &origem);
    // Opens the query through the server behind the busy animation; false after a message.
    bool AbreQuery(TQueryServidor &query);
    TNetConnection &Conexao();
    void Falha(const QString &mensagem, TMsgDlgType tipo);
    QString Msg(const QString &chave) const;
    TOrigem Operador();
    TOrigem Grupo();

    TNetConnection *FConexao = nullptr;
    QString FSistema;
    TRemoteValue FDados;
    TQueryServidor qryPesqOper;
    TQueryServidor qryPesqGrupo;
};
