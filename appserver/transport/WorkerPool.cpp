/*
 * Runs posted work on a fixed set of threads fed from one mutex-guarded queue. post() refuses work
 * when the queue already holds maxQueued items or the pool is stopping. The destructor lets the
 * threads drain what is left before joining them.
 */
#include "WorkerPool.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace menucfg::server {

// Both limits are raised to at least 1, so zero or negative settings still give one thread and
// room for one queued item.
WorkerPool::WorkerPool(int threads, int maxQueued) : m_maxQueued(std::max(1, maxQueued))
{
    const int count = std::max(1, threads);
    m_threads.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this] { runWorker(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

bool WorkerPool::post(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || int(m_queue.size()) >= m_maxQueued)
            return false;
        m_queue.push_back(std::move(work));
    }
    m_wake.notify_one();
    return true;
}

WorkerPool::Usage WorkerPool::usage() const
{
    std::lock_guard lock(m_mutex);
    return Usage{int(m_threads.size()), m_busy, int(m_queue.size())};
}

void WorkerPool::runWorker()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            // Wakes on stop or on new work; while stopping it keeps taking work until the queue is
            // empty, which is how the destructor finishes what was posted.
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping and nothing left
            work = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_busy;
        }
        try {
            work();
        } catch (const std::exception &error) {
            // The work answers its own faults; this only keeps the thread alive for the next one.
            std::fprintf(stderr, "menucfg-server: falha não tratada: %s\n", error.what());
        }
        work = nullptr; // what the work held goes before the thread counts as free
        std::lock_guard lock(m_mutex);
        --m_busy;
    }
}

} // namespace menucfg::server
