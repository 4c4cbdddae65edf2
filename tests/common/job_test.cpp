/*
 * Tests the handshake between Worker, JobChannel and a ProgressSink. A started worker waits until
 * markReady(), only then runs its routine, and forwards the routine's title, range, count and
 * position calls to the sink. Only the first finish() result is kept, and requestCancel() either
 * stops a routine that checks cancelled() or keeps one from running. After reset(), a new job
 * waits for a new markReady().
 */
#include "common/job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>

namespace {

// A progress display that records what the job wrote, in order.
class RecordingProgress : public ProgressSink {
public:
    void setTitle(const std::string& t) override { add("title " + t); }
    void setCount(const std::string& c) override { add("count " + c); }
    void setRange(int low, int high) override {
        add("range " + std::to_string(low) + ".." + std::to_string(high));
    }
    void setPosition(int p) override { add("position " + std::to_string(p)); }
    // Returns a copy taken under the lock, since the worker thread may still add events while the
    // test reads them.
    std::vector<std::string> events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    void add(const std::string& e) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(e);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

// The latch of these tests: returns once the worker sits in waitUntilReady().
void waitUntilWaiting(const JobChannel& channel) {
    // Spins with yield because the channel offers only a polled flag to tell when the worker is
    // waiting.
    while (!channel.workerWaiting())
        std::this_thread::yield();
}

} // namespace

TEST(Job, WaitsForTheDialogBeforeReportingAndKeepsAQuickResult) {
    JobChannel channel;
    RecordingProgress progress;
    RecordingPrompter prompter;
    std::atomic<bool> started{false};
    Worker worker;
    worker.start(channel, progress, prompter, [&](JobContext& job) {
        started = true;
        job.title("Loading Maps...");
        job.range(3);
        job.count(1, 3);
        job.position(1);
        return JobResult::Success;
    });
    // Once the worker is seen waiting, nothing but markReady() can let the routine run.
    waitUntilWaiting(channel);
    // Before markReady() the routine has not started, no result is set and nothing reached the
    // progress sink.
    EXPECT_FALSE(started);
    EXPECT_FALSE(channel.result());
    EXPECT_TRUE(progress.events().empty());
    channel.markReady();
    worker.join();
    EXPECT_EQ(channel.result(), JobResult::Success);
    // range(3) arrives as the span 0..3 and count(1, 3) as the text "1/3", in the order the
    // routine called them.
    EXPECT_EQ(progress.events(), (std::vector<std::string>{"title Loading Maps...", "range 0..3",
                                                           "count 1/3", "position 1"}));
}

TEST(Job, FinishedBeforeTheDialogHandlerIsSetStillDeliversItsResult) {
    JobChannel channel;
    NullProgress progress;
    RecordingPrompter prompter;
    // Marking the channel ready before start lets the worker run without waiting.
    channel.markReady();
    Worker worker;
    worker.start(channel, progress, prompter, [](JobContext&) { return JobResult::NothingDone; });
    worker.join();
    std::optional<JobResult> delivered;
    // A handler set after the job finished is not called, so the starter must read result()
    // itself.
    channel.setFinishHandler([&](JobResult r) { delivered = r; });
    EXPECT_EQ(channel.result(), JobResult::NothingDone);
    EXPECT_FALSE(delivered); // already finished: the starter reads result()
}

TEST(Job, OnlyTheFirstResultCounts) {
    JobChannel channel;
    int calls = 0;
    channel.setFinishHandler([&](JobResult) { ++calls; });
    channel.finish(JobResult::Failure);
    // The later Success is ignored: the result stays Failure and the handler has run only once.
    channel.finish(JobResult::Success);
    EXPECT_EQ(channel.result(), JobResult::Failure);
    EXPECT_EQ(calls, 1);
}

TEST(Job, CancelStopsACooperativeJobAndKeepsWhatItDid) {
    JobChannel channel;
    NullProgress progress;
    RecordingPrompter prompter;
    std::atomic<int> itemsDone{0};
    channel.markReady();
    Worker worker;
    worker.start(channel, progress, prompter, [&](JobContext& job) {
        for (int i = 0; i < 1000000; ++i) {
            if (job.cancelled())
                return JobResult::Failure;
            ++itemsDone;
            // The 50 microsecond pause per item keeps the loop running long enough for the cancel
            // to land mid-way.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return JobResult::Success;
    });
    // Waits for at least five items so the cancel meets a routine that is already running.
    while (itemsDone < 5)
        std::this_thread::yield();
    channel.requestCancel();
    worker.join();
    EXPECT_EQ(channel.result(), JobResult::Failure);
    EXPECT_GE(itemsDone.load(), 5);
    EXPECT_LT(itemsDone.load(), 1000000);
}

TEST(Job, CancelBeforeTheDialogIsReadyEndsWithoutRunning) {
    JobChannel channel;
    NullProgress progress;
    RecordingPrompter prompter;
    bool ran = false;
    Worker worker;
    worker.start(channel, progress, prompter, [&](JobContext&) {
        ran = true;
        return JobResult::Success;
    });
    // Cancelling before markReady() ends the job as Failure without ever running the routine.
    channel.requestCancel();
    worker.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(channel.result(), JobResult::Failure);
}

TEST(Job, SecondJobWaitsForTheSecondReadySignal) {
    JobChannel channel;
    NullProgress progress;
    RecordingPrompter prompter;
    channel.markReady();
    {
        Worker first;
        first.start(channel, progress, prompter, [](JobContext&) { return JobResult::Success; });
    }
    // After reset(), the earlier markReady() no longer lets a job through, so the second worker
    // must wait again.
    channel.reset();
    std::atomic<bool> secondRan{false};
    Worker second;
    second.start(channel, progress, prompter, [&](JobContext&) {
        secondRan = true;
        return JobResult::Success;
    });
    waitUntilWaiting(channel);
    EXPECT_FALSE(secondRan);
    channel.markReady();
    second.join();
    EXPECT_TRUE(secondRan);
}
