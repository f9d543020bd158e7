#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace menucfg::server {

// A fixed number of threads that run the database work of the server. Each thread keeps its own
// database connection, so the pool's size is also the bound on the connections a server holds.
// Network threads post work here and never wait on it.
class WorkerPool
{
public:
    struct Usage
    {
        int threads = 0;
        int busy = 0;
        int queued = 0;
    };

    WorkerPool(int threads, int maxQueued);
    ~WorkerPool(); // finishes what was posted, then joins
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // False when the queue is full: the caller answers "busy" instead of piling work up.
    bool post(std::function<void()> work);
    Usage usage() const;

private:
    void runWorker();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    int m_busy = 0;
    int m_maxQueued;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace menucfg::server
