// The workload side of the present queue for its tests: records every id the present thread
// waits for, and holds chosen ids back until the test releases them.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace prism_test {

class FakeWorkloadSide {
public:
    void hold(uint64_t id) {
        std::lock_guard lock(mutex_);
        held_.push_back(id);
    }
    void release(uint64_t id) {
        {
            std::lock_guard lock(mutex_);
            std::erase(held_, id);
        }
        condition_.notify_all();
    }
    void wait(uint64_t id) {
        std::unique_lock lock(mutex_);
        waited_.push_back(id);
        condition_.notify_all();
        condition_.wait(lock, [&] { return std::find(held_.begin(), held_.end(), id) == held_.end(); });
    }
    void waitUntilWaitedFor(uint64_t id) {
        std::unique_lock lock(mutex_);
        condition_.wait(lock, [&] { return std::find(waited_.begin(), waited_.end(), id) != waited_.end(); });
    }
    std::vector<uint64_t> waited() {
        std::lock_guard lock(mutex_);
        return waited_;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    std::vector<uint64_t> held_;
    std::vector<uint64_t> waited_;
};

}  // namespace prism_test
