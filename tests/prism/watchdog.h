// Runs a piece of a test on a thread of its own and ends the process with a failure when it has
// not returned in time, naming what it was doing: a deadlock fails the test instead of hanging
// the run. The stuck threads cannot be joined, so nothing else of the test runs after that.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace prism_test {

inline void finishWithin(std::chrono::seconds limit, const std::function<std::string()>& describe,
                         const std::function<void()>& body) {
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
    if (!condition.wait_for(lock, limit, [&] { return done; })) {
        ADD_FAILURE() << describe() << ": no end after " << limit.count() << " s";
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }
    lock.unlock();
    worker.join();
}

}  // namespace prism_test
