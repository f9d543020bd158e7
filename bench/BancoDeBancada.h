#pragma once

#include <QString>
#include <chrono>
#include <ctime>

// The server's benchmarks' database: a default menu of 2,000 items for the system FIN and the
// configuration of the operator 000000000001 of the same size, with images, shortcuts, own
// captions and disabled items, written into the database of the URL.
void CarregaBancoDeBancada(const QString &url);

// Time of a run by the calling thread: wall clock and the thread's own CPU (what the machine's
// other load does not inflate; on PostgreSQL it leaves out the database server's work).
struct Clock
{
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = threadCpuSeconds();

    static double threadCpuSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }
    double wallSeconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    double cpuSeconds() const { return threadCpuSeconds() - cpu; }
};
