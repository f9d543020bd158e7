#pragma once

#include "TEdicaoMenu.h"

#include <QUndoCommand>
#include <exception>
#include <functional>

// The editing commands as steps that can be taken back and given again. Each step keeps the
// places and values its change answered, never a node: a node may be gone and made again by
// the time the step is undone or redone. redo() runs the operation, the first time too, and an
// operation that changed nothing leaves its step obsolete, so that the stack drops it.

// The caption as the user reads it, without its accelerators.
QString NomeDoItem(const TMenuNode *node);

class TComandoHabilitacao final : public QUndoCommand
{
public:
    // Disables an enabled item with its subtree, or enables a disabled one.
    TComandoHabilitacao(TEdicaoMenu &edicao, TMenuNode *node);
    void redo() override;
    void undo() override;

private:
    TEdicaoMenu &m_edicao;
    TCaminhoNo m_caminho;
    bool m_habilitar = false;
    THabilitacao m_mudanca;
};

class TComandoInclusao final : public QUndoCommand
{
public:
    TComandoInclusao(TEdicaoMenu &edicao, TMenuNode *selecionado, bool comoFilho,
                     const TValoresItem &valores);
    void redo() override;
    void undo() override;

private:
    TEdicaoMenu &m_edicao;
    bool m_temSelecao = false;
    TCaminhoNo m_selecionado;
    bool m_comoFilho = false;
    TValoresItem m_valores;
    TInclusao m_inclusao;
};

class TComandoAlteracao final : public QUndoCommand
{
public:
    TComandoAlteracao(TEdicaoMenu &edicao, TMenuNode *node, const TValoresItem &valores);
    void redo() override;
    void undo() override;

private:
    TEdicaoMenu &m_edicao;
    TCaminhoNo m_caminho;
    TValoresItem m_valores;
    TAlteracao m_alteracao;
};

class TComandoMovimento final : public QUndoCommand
{
public:
    TComandoMovimento(TEdicaoMenu &edicao, TMenuNode *node, TMenuNode *alvo, bool comoFilho);
    void redo() override;
    void undo() override;

private:
    TEdicaoMenu &m_edicao;
    TCaminhoNo m_caminho;
    TCaminhoNo m_alvo;
    bool m_comoFilho = false;
    TMovimento m_movimento;
};

class TComandoCopia final : public QUndoCommand
{
public:
    // A default item copied into the configured tree.
    TComandoCopia(TEdicaoMenu &edicao, TMenuNode *origem, TMenuNode *alvo, bool comoFilho);
    void redo() override;
    void undo() override;

private:
    TEdicaoMenu &m_edicao;
    TCaminhoNo m_origem;
    TCaminhoNo m_alvo;
    bool m_comoFilho = false;
    TCopia m_copia;
};

class TComandoExclusao final : public QUndoCommand
{
public:
    TComandoExclusao(TEdicaoMenu &edicao, TMenuNode *node);
    void redo() override;
    void undo() override;

private:
    TEdicaoMenu &m_edicao;
    TCaminhoNo m_caminho;
    TExclusao m_exclusao;
};

// An edit the user made on the toolbar itself, which the toolbar has carried out already: the
// first redo finds it done. The toolbar is small; its layout before and after is the change.
class TComandoBarra final : public QUndoCommand
{
public:
    TComandoBarra(TEdicaoMenu &edicao, TLayoutBarra antes, TLayoutBarra depois);
    void redo() override;
    void undo() override;

private:
    QString Nome() const;

    TEdicaoMenu &m_edicao;
    TLayoutBarra m_antes;
    TLayoutBarra m_depois;
    bool m_feito = true;
};

// A load that replaces the whole configuration (clearing it, the loading options, an import).
// A failure of the operation leaves the configuration as it was, drops the step and is handed
// back through falha for the caller to report.
class TComandoCarga final : public QUndoCommand
{
public:
    TComandoCarga(TEdicaoMenu &edicao, const QString &nome, std::function<void()> operacao,
                  std::exception_ptr &falha);
    // Something outside the configuration that the load changes too; told true when the state
    // after the load is given again, false when the one before it is.
    void SetAoAplicar(std::function<void(bool depois)> aoAplicar) { m_aoAplicar = std::move(aoAplicar); }
    void redo() override;
    void undo() override;

private:
    TEdicaoMenu &m_edicao;
    std::function<void()> m_operacao;
    std::exception_ptr *m_falha; // only while the first redo runs
    std::function<void(bool)> m_aoAplicar;
    TRetratoConfiguracao m_antes;
    TRetratoConfiguracao m_depois;
    // The images the load added, to be added again when it is given again.
    std::vector<std::pair<QImage, QRgb>> m_imagens;
    bool m_primeira = true;
};
