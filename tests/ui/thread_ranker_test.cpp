#include "ui/thread_ranker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/sample_catalogue.h"

namespace zelva::test {
namespace {

using namespace std::chrono_literals;

// Counts the wake-ups that the rankings' threads send, as the window's queued call would.
class Waker {
public:
    std::function<void()> Wake() {
        return [this] {
            const std::lock_guard lock(mutex_);
            ++wakes_;
            woken_.notify_all();
        };
    }
    // Waits until at least `count` wake-ups have come; false after ten seconds.
    bool WaitFor(int count) {
        std::unique_lock lock(mutex_);
        return woken_.wait_for(lock, 10s, [&] { return wakes_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
};

RankingJob Job(std::string catalogue, const std::string& current) {
    RankingJob job;
    job.catalogue = std::make_shared<const std::string>(std::move(catalogue));
    job.inputs.OutputCurrent = current;
    return job;
}

// Each ranking's table reaches its own `done` on the thread that delivers, whole and equal to
// the finder's table for its job, and only then.
TEST(ThreadRanker, HandsEachTableToItsOwnDoneWhenDelivered) {
    Waker waker;
    ThreadRanker ranker(waker.Wake());
    std::vector<std::string> delivered;
    std::vector<std::size_t> rows;
    for (const char* current : {"3", "10"}) {
        ranker.Start(Job(SampleCatalogue(), current), [&, current](FinderTable table) {
            delivered.emplace_back(current);
            rows.push_back(table.RowCount());
        });
    }
    ASSERT_TRUE(waker.WaitFor(2));
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(ranker.Pending(), 2u);
    ranker.Deliver();
    EXPECT_EQ(ranker.Pending(), 0u);
    ASSERT_EQ(delivered.size(), 2u);
    for (std::size_t i = 0; i < delivered.size(); ++i) {
        DesignSheet inputs;
        inputs.OutputCurrent = delivered[i];
        EXPECT_EQ(rows[i], RankForFinder(SampleCatalogue(), inputs, {}).RowCount()) << i;
    }
    ranker.Deliver();  // nothing more
    EXPECT_EQ(delivered.size(), 2u);
}

// A ranker that goes while its rankings run cancels them, waits for their threads and hands
// nothing over; a cancelled ranking ends long before a whole one would.
TEST(ThreadRanker, GoingCancelsWhatRunsAndHandsNothingOver) {
    std::string large;
    for (int i = 0; i < 20000; ++i) {
        large += CoreRecord("C" + std::to_string(i) + "-26", "68.8", "165.1", "65", "4.47");
    }
    Waker waker;
    bool called = false;
    std::vector<std::shared_ptr<std::atomic<bool>>> cancels;
    const auto start = std::chrono::steady_clock::now();
    {
        ThreadRanker ranker(waker.Wake());
        for (int i = 0; i < 3; ++i) {
            RankingJob job = Job(large, "10");
            cancels.push_back(job.cancel);
            ranker.Start(std::move(job), [&](FinderTable) { called = true; });
        }
    }
    EXPECT_FALSE(called);
    for (const auto& cancel : cancels) EXPECT_TRUE(cancel->load());
    // Not a timing test: only far below a whole ranking of 20,000 cores × 5 rings three times.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace zelva::test
