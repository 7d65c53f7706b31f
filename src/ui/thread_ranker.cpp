/*
 * Runs each ranking job on a thread of its own and hands the finished tables back on the owner's
 * thread. Start appends an entry to the list under the mutex and launches its thread. Run computes
 * the table, stores it with a finish number under the lock, then calls wake unless the ranker is
 * stopping. Deliver collects the finished entries, joins their threads, removes them, and calls
 * their done callbacks only after the lock is released.
 */
#include "ui/thread_ranker.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zelva {

ThreadRanker::ThreadRanker(std::function<void()> wake) : wake_(std::move(wake)) {}

ThreadRanker::~ThreadRanker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Ranking& ranking : rankings_) ranking.job.cancel->store(true);
    }
    // The joins happen outside the lock, because a running thread still needs mutex_ to store its
    // table; joining while holding it would deadlock.
    for (Ranking& ranking : rankings_) {
        if (ranking.thread.joinable()) ranking.thread.join();
    }
}

void ThreadRanker::Start(RankingJob job, std::function<void(FinderTable)> done) {
    const std::lock_guard lock(mutex_);
    Ranking& ranking = rankings_.emplace_back();
    ranking.job = std::move(job);
    ranking.done = std::move(done);
    // The lambda keeps a reference to the list element, which stays valid because std::list never
    // moves an element when others are added or erased.
    ranking.thread = std::thread([this, &ranking] { Run(ranking); });
}

void ThreadRanker::Run(Ranking& ranking) {
    const RankingJob& job = ranking.job;
    FinderTable table = RankForFinder(*job.catalogue, job.inputs, job.choices, job.cancel.get());
    {
        const std::lock_guard lock(mutex_);
        ranking.table = std::move(table);
        ranking.finished = true;
        // The first ranking to finish gets 1, the next 2, and Deliver sorts by this number.
        ranking.finishOrder = ++finishCount_;
        // While the destructor runs, wake_ is skipped; the destructor joins this thread and no
        // table is delivered.
        if (stopping_) return;
    }
    wake_();
}

void ThreadRanker::Deliver() {
    std::vector<std::pair<std::function<void(FinderTable)>, FinderTable>> ready;
    {
        const std::lock_guard lock(mutex_);
        std::vector<std::list<Ranking>::iterator> finished;
        for (auto it = rankings_.begin(); it != rankings_.end(); ++it) {
            if (it->finished) finished.push_back(it);
        }
        std::sort(finished.begin(), finished.end(),
                  [](const auto& a, const auto& b) { return a->finishOrder < b->finishOrder; });
        for (const auto& it : finished) {
            // Its thread has nothing left to do but return.
            it->thread.join();
            ready.emplace_back(std::move(it->done), std::move(it->table));
            rankings_.erase(it);
        }
    }
    // Called outside the lock, so a done callback may call Start or Pending without deadlocking on
    // the non-recursive mutex.
    for (auto& [done, table] : ready) done(std::move(table));
}

std::size_t ThreadRanker::Pending() {
    const std::lock_guard lock(mutex_);
    return rankings_.size();
}

}  // namespace zelva
