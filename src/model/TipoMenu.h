#pragma once

#include <QString>
#include <QStringList>

// Menu kinds: the index of the kind's text in the editor's kind list. A disabled item holds the
// bitwise complement of its kind, in memory and in every stored menu.
namespace TipoMenu {

constexpr int Normal = 0;
constexpr int Separador = 1;
constexpr int Calculadora = 2;
constexpr int TrocarOperador = 3;
constexpr int AlterarSenha = 4;
constexpr int Cascata = 5;
constexpr int LadoALado = 6;
constexpr int OrganizarIcones = 7;
constexpr int BarraFerramentas = 8;
constexpr int BarraStatus = 9;
constexpr int ConteudoAjuda = 10;
constexpr int LocalizarTopico = 11;
constexpr int ComoUtilizarAjuda = 12;
constexpr int Sobre = 13;
constexpr int Janelas = 14;
constexpr int CriadoPeloUsuario = 15;
constexpr int Quantidade = 16;

// The kind texts in kind order, as the editor's kind list holds them.
const QStringList &Textos();

// The text of a kind 0..15; a disabled value gives the text of its kind; empty out of range.
QString Texto(int tipoMenu);

constexpr bool Desabilitado(int tipoMenu)
{
    return tipoMenu < 0;
}
constexpr int Complemento(int tipoMenu)
{
    return ~tipoMenu;
}
constexpr int Tipo(int tipoMenu)
{
    return tipoMenu < 0 ? ~tipoMenu : tipoMenu;
}

// The show and status bar toggles carry a check mark in the preview, enabled or not.
constexpr bool TemMarca(int tipoMenu)
{
    return tipoMenu == 8 || tipoMenu == 9 || tipoMenu == -9 || tipoMenu == -10;
}

// Command items of the host's menu count as content of their submenu even without a screen.
constexpr bool EhComando(int tipoMenu)
{
    return tipoMenu >= 2;
}

} // namespace TipoMenu
