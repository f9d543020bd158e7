/*
 * Holds the editor's message texts as a fixed list of entries, each pairing a key with its text,
 * separated by a bar. The list is a function-local static that is built on the first call. Every
 * later call returns a reference to that same instance. Texts with %s carry a placeholder for one
 * value. An ampersand before a letter follows Qt's mnemonic convention for captions.
 */
#include "MensagensConfigMenu.h"

const QStringList &MensagensConfigMenu()
{
    // C++ initialises this static once, even when several threads make the first call at the same
    // time. In the source, the doubled backslashes leave a literal backslash followed by r or n in
    // the text, not a control character.
    static const QStringList linhas = {
        QStringLiteral("Operador|Operador"),
        QStringLiteral("Grupo|Grupo de Operadores"),
        QStringLiteral(
            "ConfCargaMenu|Confirma o carregamento do menu padrão e do menu configurado para o %s?"),
        QStringLiteral("ErroMenuNFound|Arquivo de configuração do menu não encontrado. (%s)"),
        QStringLiteral("ErroMenu|Não foi possível carregar configuração do menu.\\r\\n"),
        QStringLiteral("ConfirmChild|Deseja aplicar essa alteração para todos os sub-itens?"),
        QStringLiteral("CancDados|Cancela inclusão/alteração de dados?"),
        QStringLiteral("DescNInf|Descrição do item deve ser informada."),
        QStringLiteral("Normal|Normal"),
        QStringLiteral("ConfirmExcl|Confirma exclusão?"),
        QStringLiteral(
            "ConfirmClose|A configuração do menu foi modificada. Deseja salvar as alterações antes de "
            "sair?"),
        QStringLiteral("GravandoDados|Atualizando os dados no servidor..."),
        QStringLiteral("ConfLimpaMenu|Confirma limpeza da configuração dos menus para o %s?"),
        QStringLiteral(
            "ConfirmChange|A configuração do menu foi modificada. Deseja salvar as alterações antes de "
            "mudar o sistema?"),
        QStringLiteral("OpcHabil|&Habilitadas"),
        QStringLiteral("OpcDesabil|&Desabilitadas"),
        QStringLiteral("EscOpcoes|Escolha como as opções devem ser carregadas automaticamente."),
        QStringLiteral("KVR001|Frente de Loja"),
        QStringLiteral("KVR002|Retaguarda de Loja"),
        QStringLiteral("KVR003|Restaurante"),
        QStringLiteral("KVR004|Posto de Combustível"),
        QStringLiteral("KVR005|Farmácia"),
        QStringLiteral("KVR006|Supermercado"),
        QStringLiteral("KVR007|Autoatendimento"),
        QStringLiteral("KVR008|Pedidos e Entregas"),
        QStringLiteral("KVR009|Balança e Etiquetas"),
        QStringLiteral(
            "MENU_GRUPO_N_EXISTE|Item \"%s\" deve ser incluído primeiro no menu de um dos grupos de "
            "operadores deste operador."),
        QStringLiteral(
            "IMP_MENU_PLS|O controle de acesso ao sistema Pallas Suite será criado com base no controle "
            "de acesso ao sistemas que o compõe. Alterações realizadas na configuração de menu do "
            "sistema Pallas Suite não serão consideradas.\\r\\n\\r\\nDeseja continuar?"),
        QStringLiteral("IMP_PLS_OK|Configurações de menu importadas com sucesso."),
        QStringLiteral("ConflitoVersao|Outro administrador gravou esta configuração depois que ela foi "
                       "carregada aqui:\\r\\n%s\\r\\n\\r\\nO que deseja fazer?"),
        QStringLiteral("VersaoRecarregar|&Recarregar a gravada"),
        QStringLiteral("VersaoSobrepor|&Gravar a minha por cima"),
        QStringLiteral("VersaoComparar|&Comparar"),
        QStringLiteral("SemHistorico|Não há revisões guardadas desta configuração."),
    };
    // The reference stays valid for the whole run because the list has static storage duration.
    return linhas;
}
