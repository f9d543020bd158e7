/*
 * Checks the menu record TDadosMenu, the TipoMenu kind helpers and the node text built by
 * TextoDoNo. The record's text fields cut whatever is assigned to them to a fixed length. A
 * disabled kind is stored as the bitwise complement of its enabled kind, so every helper is
 * checked on both forms. TextoDoNo turns caption, kind, shortcut and screen into the text a tree
 * node shows.
 */
#include "TDadosMenu.h"
#include "TipoMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(TDadosMenu, StartsEmptyAndOwnsNothing)
{
    // A fresh record holds no texts and no menu item or button, its kind, group and shortcut are
    // zero, and Proprio starts true.
    const TDadosMenu dados;
    EXPECT_TRUE(dados.Codigo.isEmpty() && dados.Caption.isEmpty() && dados.CaptionPadrao.isEmpty() &&
                dados.Bpl.isEmpty());
    EXPECT_EQ(dados.MenuItem, nullptr);
    EXPECT_EQ(dados.Botao, nullptr);
    EXPECT_EQ(dados.TipoMenu, 0);
    EXPECT_EQ(dados.Grupo, 0);
    EXPECT_EQ(dados.Atalho, 0);
    EXPECT_TRUE(dados.Proprio);
}

TEST(TDadosMenu, TextsAreCutToTheirFieldLengths)
{
    TDadosMenu dados;
    // Each assignment cuts to the field length: 25 digits keep 20, 81 and 100 characters keep 80,
    // and the 12-character screen keeps its first 10.
    dados.Codigo = QString(25, QLatin1Char('1'));
    dados.Caption = QString(81, QLatin1Char('c'));
    dados.CaptionPadrao = QString(100, QLatin1Char('p'));
    dados.Bpl = QStringLiteral("GER500001234");
    EXPECT_EQ(dados.Codigo.size(), 20);
    EXPECT_EQ(dados.Caption.size(), 80);
    EXPECT_EQ(dados.CaptionPadrao.size(), 80);
    EXPECT_EQ(dados.Bpl.text(), "GER5000012");
    // 79 letters plus an emoji make 81 UTF-16 units, and cutting at 80 would leave half a
    // surrogate pair, so the whole emoji is dropped and 79 remain.
    dados.Caption = QString(79, QLatin1Char('c')) + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(dados.Caption.size(), 79) << "a character outside the basic plane is not split";
}

TEST(TipoMenu, KindsTextsAndTheDisabledEncoding)
{
    ASSERT_EQ(TipoMenu::Textos().size(), 16);
    EXPECT_EQ(TipoMenu::Texto(0), "Normal");
    EXPECT_EQ(TipoMenu::Texto(7), "Organizar Ícones");
    EXPECT_EQ(TipoMenu::Texto(15), "Menu Criado pelo Usuário");
    // Complemento(15) is -16, so the disabled user kind reads the same text; 16 is past the table
    // and gives an empty string.
    EXPECT_EQ(TipoMenu::Texto(-16), "Menu Criado pelo Usuário");
    EXPECT_EQ(TipoMenu::Texto(16), "");
    // For each kind, the complement is -tipo-1 and is its own inverse, Tipo recovers the kind, and
    // only kinds 8 and 9 carry a mark in either form.
    for (int tipo = 0; tipo < 16; ++tipo) {
        EXPECT_EQ(TipoMenu::Complemento(tipo), -tipo - 1);
        EXPECT_EQ(TipoMenu::Complemento(TipoMenu::Complemento(tipo)), tipo);
        EXPECT_EQ(TipoMenu::Tipo(TipoMenu::Complemento(tipo)), tipo);
        EXPECT_TRUE(TipoMenu::Desabilitado(TipoMenu::Complemento(tipo)));
        EXPECT_EQ(TipoMenu::TemMarca(tipo), tipo == 8 || tipo == 9);
        EXPECT_EQ(TipoMenu::TemMarca(TipoMenu::Complemento(tipo)), tipo == 8 || tipo == 9);
    }
}

TEST(TDadosMenu, TextoDoNo)
{
    struct Caso
    {
        QString caption;
        QString bpl;
        int tipo;
        quint16 atalho;
        QString esperado;
    };
    const QString sete = QStringLiteral("       ");
    // Every ampersand is dropped, so a doubled one leaves nothing; 0x4000 with 'K' shows as Ctrl+K
    // after seven spaces; the screen in parentheses follows only for kind 0, not -1 or 15; a lone
    // dash with no shortcut becomes 18 dashes.
    const std::vector<Caso> casos = {
        {"&Clientes", "GER50000", 0, 0x4000 | 'K', "Clientes" + sete + "Ctrl+K (GER50000)"},
        {"&Clientes", "GER50000", -1, 0, "Clientes"},
        {"&Clientes", "GER50000", 15, 0, "Clientes"},
        {"Sa&ir && voltar", "", 13, 0, "Sair  voltar"},
        {"-", "", 1, 0, QString(18, QLatin1Char('-'))},
        {"-", "", 0, 0x4000 | 'K', "-" + sete + "Ctrl+K"},
        {"&-", "", 0, 0, QString(18, QLatin1Char('-'))},
        {"", "", 0, 0, ""},
    };
    for (const Caso &caso : casos) {
        TDadosMenu dados;
        dados.Caption = caso.caption;
        dados.Bpl = caso.bpl;
        dados.TipoMenu = caso.tipo;
        dados.Atalho = caso.atalho;
        EXPECT_EQ(TextoDoNo(dados), caso.esperado) << caso.caption.toStdString();
    }
}

} // namespace
