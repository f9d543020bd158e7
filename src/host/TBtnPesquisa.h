#pragma once

#include "MenucfgHostExport.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QToolButton>

class TClientDataSet;

// The lookup button of the host's screens: pressing it raises BeforePesq (where the screen opens
// the bound query, and may stop the lookup), lists the query's rows under the button's title in
// a small modal list and, when the user picks a row, positions the query on it and raises
// AfterPesq. A query without rows shows the empty-result text instead of the list.
class MENUCFG_HOST_EXPORT TBtnPesquisa final : public QToolButton
{
    Q_OBJECT

public:
    // A column of the list: the query's field and the label over it.
    struct TColuna
    {
        QString campo;
        QString rotulo;
    };

    explicit TBtnPesquisa(QWidget *parent = nullptr);
    ~TBtnPesquisa() override;

    QString Titulo() const { return m_titulo; }
    void setTitulo(const QString &titulo) { m_titulo = titulo; }
    QString TextoVazio() const { return m_textoVazio; }
    void setTextoVazio(const QString &texto) { m_textoVazio = texto; }

    // The code field that the lookup serves: the list starts on the row of the code it holds
    // (first column) and the field gets the focus back when the list closes.
    QLineEdit *Campo() const { return m_campo; }
    void setCampo(QLineEdit *campo) { m_campo = campo; }

    // The bound query's rows, not owned; the screen fills them in BeforePesq.
    TClientDataSet *DataSet() const { return m_dataSet; }
    void setDataSet(TClientDataSet *dataSet) { m_dataSet = dataSet; }
    // Without columns, every field of the query is listed under its own name.
    QList<TColuna> Colunas() const { return m_colunas; }
    void setColunas(const QList<TColuna> &colunas) { m_colunas = colunas; }

    // What a press does; true when the user picked a row.
    bool Pesquisa();

Q_SIGNALS:
    // Set parar to stop the lookup before the list is shown.
    void BeforePesq(bool &parar);
    // The query is positioned on the picked row.
    void AfterPesq();

private:
    QList<TColuna> colunasListadas() const;

    QString m_titulo;
    QString m_textoVazio;
    QPointer<QLineEdit> m_campo;
    TClientDataSet *m_dataSet = nullptr;
    QList<TColuna> m_colunas;
};
