/*
 * Collects one real and one CPU time per benchmark function and size as each batch of runs
 * arrives, then prints ratios from them once all runs are done. ReportRuns keeps iteration runs
 * until a median aggregate for the same key arrives, and from then on only that median counts.
 * Finalize divides each benchmark by its floor at the same size, and each name's 100,000-item time
 * by its 10,000-item one.
 */
#include "TRelatorioRazoes.h"

#include <cstdio>
#include <set>

void TRelatorioRazoes::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        const bool mediana = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type != Run::RT_Iteration && !mediana)
            continue;
        // The size comes from the run's argument text, e.g. "10000".
        const TChave chave{run.run_name.function_name, std::stoi(run.run_name.args)};
        // Without repetitions the last iteration run of a key stays; with them the median replaces
        // it, and later iteration runs no longer do.
        if (mediana || !m_medianas.count(chave))
            m_tempos[chave] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        if (mediana)
            m_medianas[chave] = true;
    }
}

const TRelatorioRazoes::TTempo *TRelatorioRazoes::Tempo(const std::string &nome, int tamanho) const
{
    const auto it = m_tempos.find({nome, tamanho});
    return it == m_tempos.end() ? nullptr : &it->second;
}

void TRelatorioRazoes::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nRatio to the floor of the same size, same run%28s real    cpu\n", "");
    for (const auto &[chave, tempo] : m_tempos) {
        const auto piso = m_pisos.find(chave.first);
        const TTempo *base = piso == m_pisos.end() ? nullptr : Tempo(piso->second, chave.second);
        if (!base)
            continue;
        std::printf("  %-26s %7d / %-24s %6.2f %6.2f\n", chave.first.c_str(), chave.second,
                    piso->second.c_str(), tempo.real / base->real, tempo.cpu / base->cpu);
    }
    std::printf("\nGrowth from 10,000 to 100,000 items%38s real    cpu\n", "");
    std::set<std::string> escritos; // a floor shared by several benchmarks is written once
    for (const auto &[nome, piso] : m_pisos) {
        for (const std::string &quem : {nome, piso}) {
            const TTempo *a = Tempo(quem, 10000);
            const TTempo *b = Tempo(quem, 100000);
            // Each name is printed once: a benchmark always, its floor only when it isn't itself a
            // benchmark with a floor, and only if both sizes ran.
            if (a && b && (quem == nome || !m_pisos.count(quem)) && escritos.insert(quem).second)
                std::printf("  %-72s %6.1f %6.1f\n", quem.c_str(), b->real / a->real, b->cpu / a->cpu);
        }
    }
}
