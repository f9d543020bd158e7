#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <utility>

// Prints, after the usual table, each benchmark's time divided by its floor's of the same size in
// the same run, on both clocks (on a machine shared with other work the CPU time is the steadier
// one), and how both grow from 10,000 to 100,000 items (10 is linear). With repetitions, the
// medians are taken.
class TRelatorioRazoes : public benchmark::ConsoleReporter
{
public:
    // Benchmark name -> the name of its floor.
    explicit TRelatorioRazoes(std::map<std::string, std::string> pisos) : m_pisos(std::move(pisos)) {}

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    struct TTempo
    {
        double real = 0;
        double cpu = 0;
    };
    using TChave = std::pair<std::string, int>; // function, size
    const TTempo *Tempo(const std::string &nome, int tamanho) const;

    std::map<std::string, std::string> m_pisos;
    std::map<TChave, TTempo> m_tempos;
    std::map<TChave, bool> m_medianas;
};
