/*
 * Maps a menu kind, enabled or disabled, to its display text, built once from a fixed list in kind
 * order.
 */
#include "TipoMenu.h"

namespace TipoMenu {

const QStringList &Textos()
{
    // The position of each text must equal its kind constant, Normal 0 through CriadoPeloUsuario
    // 15; the static is built on the first call.
    static const QStringList textos = {
        QStringLiteral("Normal"),
        QStringLiteral("Separador"),
        QStringLiteral("Calculadora"),
        QStringLiteral("Trocar Operador"),
        QStringLiteral("Alterar Senha"),
        QStringLiteral("Organizar Janelas em Cascata"),
        QStringLiteral("Organizar Janelas Lado a Lado"),
        QStringLiteral("Organizar Ícones"),
        QStringLiteral("Exibir Barra de Ferramentas"),
        QStringLiteral("Exibir Barra de Status"),
        QStringLiteral("Conteúdo da Ajuda"),
        QStringLiteral("Localizar Tópico da Ajuda"),
        QStringLiteral("Como Utilizar a Ajuda"),
        QStringLiteral("Sobre"),
        QStringLiteral("Janelas"),
        QStringLiteral("Menu Criado pelo Usuário"),
    };
    return textos;
}

QString Texto(int tipoMenu)
{
    const int tipo = Tipo(tipoMenu);
    // Tipo undoes the complement, so -3 gives 2, "Calculadora"; 16 or more gives an empty text.
    return tipo < Quantidade ? Textos().at(tipo) : QString();
}

} // namespace TipoMenu
