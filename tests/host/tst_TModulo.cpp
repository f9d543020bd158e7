/*
 * Tests the module table: SiglaModulo and NomeModulo give each number from 0 to QtdModulos - 1 a
 * distinct upper-case three-letter acronym and a non-empty name, and empty strings for any number
 * outside that range.
 */
#include "TModulo.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(TModulo, FixedModulesHaveTheirAcronymsAndNames)
{
    struct Caso
    {
        int modulo;
        const char *sigla;
        const char *nome;
    };
    // 15 and 40 are written as numbers, and the constants are checked against them below, so both
    // the table and the constants are pinned.
    const Caso casos[] = {
        {modGER, "GER", "Gerenciador"},
        {modFIN, "FIN", "Financeiro"},
        {modEST, "EST", "Estoque"},
        {modFAT, "FAT", "Faturamento"},
        {modCOM, "COM", "Compras"},
        {modCTB, "CTB", "Contabilidade"},
        {modFOL, "FOL", "Folha de Pagamento"},
        {15, "KVR", "Automação Comercial"},
        {40, "PLS", "Pallas Suite"},
    };
    for (const Caso &caso : casos) {
        EXPECT_EQ(SiglaModulo(caso.modulo), QString::fromUtf8(caso.sigla)) << caso.modulo;
        EXPECT_EQ(NomeModulo(caso.modulo), QString::fromUtf8(caso.nome)) << caso.modulo;
    }
    EXPECT_EQ(modKVR, 15);
    EXPECT_EQ(modPLS, 40);
}

TEST(TModulo, EveryModuleFromZeroTo84HasAUniqueAcronymAndAName)
{
    QSet<QString> siglas;
    // Each module in range must have exactly three upper-case letters and a name.
    for (int m = 0; m < QtdModulos; ++m) {
        const QString sigla = SiglaModulo(m);
        EXPECT_EQ(sigla.size(), 3) << m;
        EXPECT_EQ(sigla, sigla.toUpper()) << m;
        EXPECT_FALSE(NomeModulo(m).isEmpty()) << m;
        // Only module 15 may look like a KVR variant, or the system list would take it for one.
        if (m != modKVR) {
            EXPECT_FALSE(sigla.startsWith(QStringLiteral("KVR"))) << m;
        }
        siglas.insert(sigla);
    }
    EXPECT_EQ(QtdModulos, 85);
    // The set size equals the count only if no two modules share an acronym.
    EXPECT_EQ(siglas.size(), QtdModulos);
    // 84 is the last valid number, since the range is 0 to 84 inclusive.
    EXPECT_FALSE(SiglaModulo(84).isEmpty());
}

TEST(TModulo, NumbersOutsideTheEnumerationHaveNoAcronymNorName)
{
    // -1 is below the range, 85 is just past its end, and 1000 is far beyond it.
    for (int m : {-1, 85, 1000}) {
        EXPECT_EQ(SiglaModulo(m), QString()) << m;
        EXPECT_EQ(NomeModulo(m), QString()) << m;
    }
}

} // namespace
