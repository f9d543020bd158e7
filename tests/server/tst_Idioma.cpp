/*
 * Tests two language helpers: PrefixoIdioma builds an upper-case prefix with an underscore from
 * the last path component of a translation file, and SistemaComIdioma puts a language code before
 * a system code.
 */
#include "Idioma.h"

#include <gtest/gtest.h>

namespace {

// Only a bare three-letter last component counts, in any letter case and with either slash style;
// an extension, a longer name, a directory match, POR or an empty path give no prefix.
TEST(Idioma, PrefixoDaListaDeSistemasVemDoNomeDoArquivoDeTraducao)
{
    const struct
    {
        QString caminho;
        QString prefixo;
    } casos[] = {
        {QStringLiteral("ESP"), QStringLiteral("ESP_")},
        {QStringLiteral("esp"), QStringLiteral("ESP_")},
        {QStringLiteral("/opt/host/traducoes/Esp"), QStringLiteral("ESP_")},
        {QStringLiteral(":/menucfg/traducoes/ING"), QStringLiteral("ING_")},
        {QStringLiteral("C:\\Sistema\\Idiomas\\ing"), QStringLiteral("ING_")},
        {QStringLiteral("ESP.qm"), QString()},
        {QStringLiteral("/traducoes/ING.txt"), QString()},
        {QStringLiteral("ESPANHOL"), QString()},
        {QStringLiteral("/ESP/traducao"), QString()},
        {QStringLiteral("POR"), QString()},
        {QString(), QString()},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(PrefixoIdioma(caso.caminho), caso.prefixo) << caso.caminho.toStdString();
}

// POR and an empty language leave the code as it is; any other language is put in front, e.g. ESP
// and PLS give ESP_PLS.
TEST(Idioma, CodigoDoSistemaLevaOIdiomaNaFrenteSalvoEmPortugues)
{
    const struct
    {
        QString idioma;
        QString enviado;
    } casos[] = {
        {QStringLiteral("POR"), QStringLiteral("PLS")},
        {QStringLiteral("ESP"), QStringLiteral("ESP_PLS")},
        {QStringLiteral("ING"), QStringLiteral("ING_PLS")},
        {QStringLiteral("FRA"), QStringLiteral("FRA_PLS")},
        {QString(), QStringLiteral("PLS")},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(SistemaComIdioma(QStringLiteral("PLS"), caso.idioma), caso.enviado)
            << caso.idioma.toStdString();
}

} // namespace
