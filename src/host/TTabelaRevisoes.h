#pragma once

#include "MenucfgHostExport.h"

#include <QTableWidget>

class TClientDataSet;

// The revisions of menu configurations as a table: when, who, from where and what changed. The
// editor's history lists one configuration's revisions; the administration's audit list names
// the configuration of each row too. The rows are the server's (GetRevisoesMenu, GetAuditoriaMenu).
class MENUCFG_HOST_EXPORT TTabelaRevisoes final : public QTableWidget
{
    Q_OBJECT

public:
    // comConfiguracao: the columns of the configuration (kind, code, system) come first.
    explicit TTabelaRevisoes(bool comConfiguracao, QWidget *parent = nullptr);

    void Preenche(TClientDataSet &linhas);
    // NRREVISAO of the selected row; 0 when none is selected.
    qint64 RevisaoEscolhida() const;
    // The table as it is shown, in CSV (comma-separated, quoted where needed, CR LF between lines).
    QString Csv() const;

    // The summary of one revision in words, in the user's language.
    static QString Resumo(int incluidos, int excluidos, int movidos, int alterados, int habilitados,
                          int desabilitados, int barra);

private:
    void Cabecalhos();

    bool m_comConfiguracao;
};
