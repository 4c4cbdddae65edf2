/*
 * Runs a job routine on a worker thread in step with the progress dialog: the thread yields until
 * markReady(), then runs the routine with a JobContext bound to the channel and passes its result
 * to finish(). The result is stored as an int with 0 for none, so only the first finish() is kept
 * and reaches the handler; runJobHere() runs the routine inline with no channel, so cancelled()
 * stays false there.
 */
#include "common/job.h"

#include <cstdio>

void JobChannel::setFinishHandler(std::function<void(JobResult)> handler) {
    std::lock_guard lock(m_handlerMutex);
    m_finishHandler = std::move(handler);
}

bool JobChannel::waitUntilReady() {
    // Raised before the loop and cleared on both exits, so workerWaiting() spans exactly the wait;
    // clearing m_ready at the end makes the next job wait for its own markReady().
    m_waiting.store(true, std::memory_order_release);
    while (!m_ready.load(std::memory_order_acquire)) {
        if (cancelRequested()) {
            m_waiting.store(false, std::memory_order_release);
            return false;
        }
        std::this_thread::yield();
    }
    m_ready.store(false, std::memory_order_release);
    m_waiting.store(false, std::memory_order_release);
    return true;
}

void JobChannel::finish(JobResult result) {
    // JobResult values start at 1, so only the call that finds 0 stores its result; later calls
    // return without calling the handler.
    int expected = 0;
    if (!m_result.compare_exchange_strong(expected, static_cast<int>(result)))
        return;
    // Copied under the lock and called outside it, so the handler may itself call
    // setFinishHandler() without deadlocking on the non-recursive mutex.
    std::function<void(JobResult)> handler;
    {
        std::lock_guard lock(m_handlerMutex);
        handler = m_finishHandler;
    }
    if (handler)
        handler(result);
}

std::optional<JobResult> JobChannel::result() const {
    int value = m_result.load();
    if (value == 0)
        return std::nullopt;
    return static_cast<JobResult>(value);
}

void JobChannel::reset() {
    m_ready.store(false);
    m_cancel.store(false);
    m_result.store(0);
}

void JobContext::count(int item, int total) {
    char text[32];
    std::snprintf(text, sizeof text, "%i/%i", item, total);
    m_progress.setCount(text);
}

void Worker::start(JobChannel& channel, ProgressSink& progress, Prompter& prompter,
                   JobRoutine routine) {
    // Assigning over a joinable std::thread would terminate the program, so the previous job is
    // joined first; the lambda holds channel, progress and prompter by reference, so they must
    // outlive the thread.
    join();
    m_thread = std::thread([&channel, &progress, &prompter, routine = std::move(routine)] {
        if (!channel.waitUntilReady()) {
            channel.finish(JobResult::Failure);
            return;
        }
        JobContext context(progress, prompter, &channel);
        channel.finish(routine(context));
    });
}

void Worker::join() {
    if (m_thread.joinable())
        m_thread.join();
}

JobResult runJobHere(const JobRoutine& routine, ProgressSink& progress, Prompter& prompter) {
    JobContext context(progress, prompter);
    return routine(context);
}
