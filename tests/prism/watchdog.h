// Runs a piece of a test on a thread of its own and ends the process with a failure when it has
// not returned in time, naming what it was doing: a deadlock fails the test instead of hanging
// the run. The stuck threads cannot be joined, so nothing else of the test runs after that.
// A body that counts its steps in `progress` has the limit for each stretch without a step: a
// loaded machine (every GPU program of a test run at once on the software driver) slows every
// step of a long sequence, a deadlock stops them.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace prism_test {

inline void finishWithin(std::chrono::seconds limit, const std::function<std::string()>& describe,
                         const std::function<void()>& body, const std::atomic<std::size_t>* progress = nullptr) {
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    std::thread worker([&] {
        body();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        condition.notify_all();
    });
    std::unique_lock lock(mutex);
    std::size_t seen = progress != nullptr ? progress->load() : 0;
    while (!condition.wait_for(lock, limit, [&] { return done; })) {
        if (progress != nullptr && progress->load() != seen) {
            seen = progress->load();
            continue;
        }
        ADD_FAILURE() << describe() << (progress != nullptr ? ": no step ended for " : ": no end after ")
                      << limit.count() << " s";
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }
    lock.unlock();
    worker.join();
}

}  // namespace prism_test
