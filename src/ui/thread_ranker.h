#pragma once

// The assistant's rankings, each on a thread of its own. A finished table waits under the
// ranker's lock until the owner's thread, woken by `wake`, takes it with Deliver, so that the
// table passes between the threads through this lock alone and never through the window toolkit.

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "design/finder_table.h"
#include "ui/assistant_view.h"

namespace zelva {

class ThreadRanker : public IRanker {
public:
    // `wake` is called on a ranking's thread once its table is ready; it must make the owner's
    // thread call Deliver soon (a queued call in the window), and touch nothing else.
    explicit ThreadRanker(std::function<void()> wake);
    // Cancels every ranking still running and waits for its thread; no table is handed over.
    ~ThreadRanker() override;
    ThreadRanker(const ThreadRanker&) = delete;
    ThreadRanker& operator=(const ThreadRanker&) = delete;

    void Start(RankingJob job, std::function<void(FinderTable)> done) override;
    // On the owner's thread: hands every finished table to its `done`, in the order the
    // rankings finished.
    void Deliver();
    // Rankings started and not yet delivered.
    std::size_t Pending();

private:
    struct Ranking {
        RankingJob job;
        std::function<void(FinderTable)> done;
        std::thread thread;
        bool finished = false;
        FinderTable table;
        std::uint64_t finishOrder = 0;
    };
    void Run(Ranking& ranking);

    std::function<void()> wake_;
    std::mutex mutex_;
    // A ranking's thread reads its job, which nobody changes while it runs; everything else of
    // the list is guarded by mutex_. A list, so that a running ranking never moves.
    std::list<Ranking> rankings_;
    std::uint64_t finishCount_ = 0;
    bool stopping_ = false;
};

}  // namespace zelva
