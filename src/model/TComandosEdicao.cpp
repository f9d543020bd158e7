/*
 * Implements undoable editing steps on top of TEdicaoMenu. Each constructor records node paths
 * (through CaminhoDoNo) and values, and sets the name the user reads through the host's
 * translation. Each redo turns the paths back into nodes of the configured tree, calls the
 * matching TEdicaoMenu operation and keeps its answer, which undo hands to Desfaz. A step whose
 * answer shows no change marks itself obsolete. The toolbar step skips its first redo. The load
 * step snapshots the configuration and the image list around a single run of its operation, and
 * after that only switches between the two snapshots.
 */
#include "TComandosEdicao.h"

#include "TConfigMenuModel.h"
#include "TImageList.h"

#include <QCoreApplication>

namespace {

// The steps' names are read by the user: in his language, through the translation the host
// installed (the model itself knows no widgets and no host).
QString Traduz(const char *texto)
{
    return QCoreApplication::translate("menucfg", texto);
}

QString Aspas(const QString &nome)
{
    return QLatin1Char('\'') + nome + QLatin1Char('\'');
}

// Every path except the copy's origin is resolved in the configured tree, never in the default
// one.
TMenuNode *NoConfigurado(TEdicaoMenu &edicao, const TCaminhoNo &caminho)
{
    return NoDoCaminho(edicao.Modelo().tvwConfigMenu(), caminho);
}

// The count starts at -1 because the pre-order walk visits the node itself first, so only
// descendants that carry data are counted. For example, a submenu with two data-carrying children
// gives 2. The max keeps the result from going below zero.
int Subitens(TMenuNode *node)
{
    int quantidade = -1;
    node->Owner()->ForEachPreOrder(node, [&quantidade](TMenuNode *atual) {
        if (atual->Data())
            ++quantidade;
    });
    return std::max(quantidade, 0);
}

// Zero or a negative count leaves the text unchanged, and one subitem takes the singular wording.
// For example, "'Cadastros'" with 3 becomes "'Cadastros' e 3 subitens".
QString ComSubitens(const QString &texto, int subitens)
{
    if (subitens <= 0)
        return texto;
    return subitens == 1 ? Traduz("%1 e 1 subitem").arg(texto)
                         : Traduz("%1 e %2 subitens").arg(texto, QString::number(subitens));
}

} // namespace

// Gives an empty string for a null node or one without data. Every '&' is removed, so "&Arquivo"
// reads "Arquivo".
QString NomeDoItem(const TMenuNode *node)
{
    if (!node || !node->Data())
        return QString();
    QString caption = node->Data()->Caption.text();
    return caption.remove(QLatin1Char('&'));
}

// ---------------------------------------------------------------------------------------------

TComandoHabilitacao::TComandoHabilitacao(TEdicaoMenu &edicao, TMenuNode *node)
    : m_edicao(edicao), m_caminho(CaminhoDoNo(node)),
      m_habilitar(node && node->Data() && node->Data()->TipoMenu < 0)
{
    // A null node leaves the step without a name. The direction is fixed from the node's TipoMenu
    // sign at construction: a negative (disabled) item makes the step enable. This way a redo
    // after an undo repeats the same direction.
    if (!node)
        return;
    const QString verbo = m_habilitar ? Traduz("Habilitar %1") : Traduz("Desabilitar %1");
    setText(ComSubitens(verbo.arg(Aspas(NomeDoItem(node))), Subitens(node)));
}

void TComandoHabilitacao::redo()
{
    // The node is looked up again on every redo, because the node seen at construction may have
    // been destroyed and rebuilt by other undos.
    TMenuNode *node = NoConfigurado(m_edicao, m_caminho);
    m_mudanca = m_habilitar ? m_edicao.Habilita(node) : m_edicao.Desabilita(node);
    if (!m_mudanca.Alterou)
        setObsolete(true);
}

void TComandoHabilitacao::undo()
{
    m_edicao.Desfaz(m_mudanca);
}

// ---------------------------------------------------------------------------------------------

TComandoInclusao::TComandoInclusao(TEdicaoMenu &edicao, TMenuNode *selecionado, bool comoFilho,
                                   const TValoresItem &valores)
    : m_edicao(edicao), m_temSelecao(selecionado != nullptr), m_selecionado(CaminhoDoNo(selecionado)),
      m_comoFilho(comoFilho), m_valores(valores)
{
    // The caption is copied because QString::remove works in place and valores is const.
    QString caption = valores.Caption;
    setText(Traduz("Incluir %1").arg(Aspas(caption.remove(QLatin1Char('&')))));
}

void TComandoInclusao::redo()
{
    // The flag, not the path, records whether anything was selected. With no selection, Inclui
    // receives null.
    TMenuNode *selecionado = m_temSelecao ? NoConfigurado(m_edicao, m_selecionado) : nullptr;
    m_inclusao = m_edicao.Inclui(selecionado, m_comoFilho, m_valores);
}

void TComandoInclusao::undo()
{
    m_edicao.Desfaz(m_inclusao);
}

// ---------------------------------------------------------------------------------------------

TComandoAlteracao::TComandoAlteracao(TEdicaoMenu &edicao, TMenuNode *node, const TValoresItem &valores)
    : m_edicao(edicao), m_caminho(CaminhoDoNo(node)), m_valores(valores)
{
    setText(Traduz("Alterar %1").arg(Aspas(NomeDoItem(node))));
}

void TComandoAlteracao::redo()
{
    m_alteracao = m_edicao.Altera(NoConfigurado(m_edicao, m_caminho), m_valores);
    // An empty path in the answer means Altera changed nothing.
    if (m_alteracao.Caminho.isEmpty())
        setObsolete(true);
}

void TComandoAlteracao::undo()
{
    m_edicao.Desfaz(m_alteracao);
}

// ---------------------------------------------------------------------------------------------

TComandoMovimento::TComandoMovimento(TEdicaoMenu &edicao, TMenuNode *node, TMenuNode *alvo, bool comoFilho)
    : m_edicao(edicao), m_caminho(CaminhoDoNo(node)), m_alvo(CaminhoDoNo(alvo)), m_comoFilho(comoFilho)
{
    setText(Traduz("Mover %1").arg(Aspas(NomeDoItem(node))));
}

void TComandoMovimento::redo()
{
    m_movimento =
        m_edicao.Move(NoConfigurado(m_edicao, m_caminho), NoConfigurado(m_edicao, m_alvo), m_comoFilho);
    if (m_movimento.Moveu)
        return;
    // A move that did not happen still has its answer handed to Desfaz, so whatever Move did is
    // taken back before the step is dropped.
    m_edicao.Desfaz(m_movimento);
    setObsolete(true);
}

void TComandoMovimento::undo()
{
    m_edicao.Desfaz(m_movimento);
}

// ---------------------------------------------------------------------------------------------

TComandoCopia::TComandoCopia(TEdicaoMenu &edicao, TMenuNode *origem, TMenuNode *alvo, bool comoFilho)
    : m_edicao(edicao), m_origem(CaminhoDoNo(origem)), m_alvo(CaminhoDoNo(alvo)), m_comoFilho(comoFilho)
{
    setText(Traduz("Incluir %1 do menu padrão").arg(Aspas(NomeDoItem(origem))));
}

void TComandoCopia::redo()
{
    // The origin is resolved in the default tree and the target in the configured tree.
    TMenuNode *origem = NoDoCaminho(m_edicao.Modelo().tvwPadrao(), m_origem);
    m_copia = m_edicao.CopiaItemPadrao(origem, NoConfigurado(m_edicao, m_alvo), m_comoFilho);
    if (!m_copia.No)
        setObsolete(true);
}

void TComandoCopia::undo()
{
    m_edicao.Desfaz(m_copia);
}

// ---------------------------------------------------------------------------------------------

TComandoExclusao::TComandoExclusao(TEdicaoMenu &edicao, TMenuNode *node)
    : m_edicao(edicao), m_caminho(CaminhoDoNo(node))
{
    setText(Traduz("Excluir %1").arg(Aspas(NomeDoItem(node))));
}

void TComandoExclusao::redo()
{
    m_exclusao = m_edicao.Exclui(NoConfigurado(m_edicao, m_caminho));
    if (m_exclusao.Itens.empty())
        setObsolete(true);
}

void TComandoExclusao::undo()
{
    m_edicao.Desfaz(m_exclusao);
}

// ---------------------------------------------------------------------------------------------

TComandoBarra::TComandoBarra(TEdicaoMenu &edicao, TLayoutBarra antes, TLayoutBarra depois)
    : m_edicao(edicao), m_antes(std::move(antes)), m_depois(std::move(depois))
{
    setText(Nome());
}

// The name comes from the first position i where the two layouts differ. A longer layout names the
// control added at i, a shorter one the control removed at i. Equal sizes with no difference give
// the generic name. Otherwise it is a move: from [A,B,C] to [B,A,C], i is 0 and
// antes[1]==depois[0], so A moved right. From [A,B,C] to [C,A,B], C is named as having moved left.
QString TComandoBarra::Nome() const
{
    const auto nome = [this](const TControleBarra &controle) -> QString {
        if (controle.Separador)
            return Traduz("um separador");
        return Traduz("o botão %1").arg(Aspas(NomeDoItem(NoConfigurado(m_edicao, controle.Caminho))));
    };
    std::size_t i = 0;
    while (i < m_antes.size() && i < m_depois.size() && m_antes[i] == m_depois[i])
        ++i;
    if (m_depois.size() > m_antes.size())
        return Traduz("Adicionar %1").arg(nome(m_depois[i]));
    if (m_depois.size() < m_antes.size())
        return Traduz("Remover %1").arg(nome(m_antes[i]));
    if (i >= m_antes.size())
        return Traduz("Editar a barra de botões");
    // One control took another place: it went right when what followed it now stands first.
    const bool paraDireita = i + 1 < m_antes.size() && m_antes[i + 1] == m_depois[i];
    return Traduz("Mover %1").arg(nome(paraDireita ? m_antes[i] : m_depois[i]));
}

void TComandoBarra::redo()
{
    // The first redo only clears the flag, because the toolbar already shows m_depois. If the
    // layouts are equal there is nothing to undo and the step is dropped. Every later redo applies
    // m_depois.
    if (std::exchange(m_feito, false)) {
        if (m_antes == m_depois)
            setObsolete(true);
        return;
    }
    m_edicao.AplicaBarra(m_depois);
}

void TComandoBarra::undo()
{
    m_edicao.AplicaBarra(m_antes);
}

// ---------------------------------------------------------------------------------------------

TComandoCarga::TComandoCarga(TEdicaoMenu &edicao, const QString &nome, std::function<void()> operacao,
                             std::exception_ptr &falha)
    : m_edicao(edicao), m_operacao(std::move(operacao)), m_falha(&falha)
{
    setText(nome);
}

void TComandoCarga::redo()
{
    TImageList &imagens = m_edicao.Modelo().imlImagens();
    // The operation runs only on the first redo. Both the operation and the falha pointer are
    // taken out with exchange, so neither is kept after that call.
    if (std::exchange(m_primeira, false)) {
        m_antes = m_edicao.Retrato();
        std::exception_ptr *falha = std::exchange(m_falha, nullptr);
        try {
            std::exchange(m_operacao, nullptr)();
        } catch (...) {
            // Half a load is not offered: what the user had stays.
            *falha = std::current_exception();
            // The configuration goes back to its earlier snapshot and the image list back to its
            // earlier length, so a failed load leaves no images behind.
            m_edicao.Restaura(m_antes);
            imagens.Truncate(m_antes.QuantidadeImagens);
            setObsolete(true);
            return;
        }
        m_depois = m_edicao.Retrato();
        // Only the images beyond the count at the earlier snapshot were added by the load. They
        // are kept together with their mask colours.
        for (int i = m_antes.QuantidadeImagens; i < m_depois.QuantidadeImagens; ++i)
            m_imagens.emplace_back(imagens.GetBitmap(i), imagens.MaskColor(i));
        return;
    }
    // Later redos truncate the list and append the saved images in order, so they take the same
    // indices they had after the first run. The configuration after the load is restored after
    // that.
    imagens.Truncate(m_antes.QuantidadeImagens);
    for (const auto &[imagem, mascara] : m_imagens)
        imagens.AddMasked(imagem, mascara);
    m_edicao.Restaura(m_depois);
    if (m_aoAplicar)
        m_aoAplicar(true);
}

void TComandoCarga::undo()
{
    // Undo restores the earlier snapshot and trims the image list to its length at that time.
    m_edicao.Restaura(m_antes);
    m_edicao.Modelo().imlImagens().Truncate(m_antes.QuantidadeImagens);
    if (m_aoAplicar)
        m_aoAplicar(false);
}
