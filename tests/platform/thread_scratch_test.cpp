#include "platform/thread_scratch.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif
#include <atomic>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using platform::ThreadScratch;

static_assert(std::is_trivially_destructible_v<ThreadScratch<std::vector<int>>>,
              "a thread_local holder must have nothing to destroy itself");

// Counts its destructions, and those that found their contents whole: a heap string too long to
// be kept inline, which a second free or freed storage would have spoiled.
std::atomic<int> g_destroyed{0};
std::atomic<int> g_destroyed_whole{0};
const std::string kContents(64, 'x');

struct Counted {
    std::string contents;
    ~Counted() {
        g_destroyed.fetch_add(1);
        if (contents == kContents) {
            g_destroyed_whole.fetch_add(1);
        }
    }
};

constinit thread_local ThreadScratch<Counted> t_first;
constinit thread_local ThreadScratch<Counted> t_second;
constinit thread_local ThreadScratch<Counted> t_made_late;
constinit thread_local ThreadScratch<std::vector<int>> t_numbers;
constinit thread_local ThreadScratch<std::vector<int>> t_other_numbers;

// Its destruction is the thread's first use of t_made_late.
struct MakesAnotherWhenDestroyed {
    ~MakesAnotherWhenDestroyed() { t_made_late->contents = kContents; }
};
constinit thread_local ThreadScratch<MakesAnotherWhenDestroyed> t_maker;

void reset_counts() {
    g_destroyed = 0;
    g_destroyed_whole = 0;
}

TEST(ThreadScratch, AThreadKeepsOneObjectPerScratch) {
    std::vector<int>& numbers = t_numbers.get();
    numbers.push_back(3);
    EXPECT_EQ(&t_numbers.get(), &numbers);
    EXPECT_EQ(&*t_numbers, &numbers);
    EXPECT_EQ(t_numbers->back(), 3);
    EXPECT_NE(&t_other_numbers.get(), &numbers);
}

TEST(ThreadScratch, EachThreadStartsFromAFreshObjectOfItsOwn) {
    t_numbers->assign({1, 2, 3});
    const std::vector<int>* here = &t_numbers.get();
    const std::vector<int>* there = nullptr;
    bool started_empty = false;
    std::thread([&] {
        started_empty = t_numbers->empty();
        t_numbers->push_back(9);
        there = &t_numbers.get();
    }).join();
    EXPECT_TRUE(started_empty);
    EXPECT_NE(there, here);
    EXPECT_EQ(*t_numbers, (std::vector<int>{1, 2, 3}));
}

// The objects of a thread that ends are destroyed once each, whole, before its join returns; one
// made by another's destruction too. Several threads, so that a second free of any shows.
TEST(ThreadScratch, AnEndingThreadDestroysEachOfItsObjectsOnceAndWhole) {
    struct Case {
        const char* name;
        void (*use)();
        int objects;
    };
    const Case cases[] = {
        {"one object", [] { t_first->contents = kContents; }, 1},
        {"two objects",
         [] {
             t_first->contents = kContents;
             t_second->contents = kContents;
         },
         2},
        {"one made while the thread ends", [] { t_maker.get(); }, 1},
        {"none", [] {}, 0},
    };
    constexpr int kThreads = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_counts();
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back(c.use);
        }
        for (auto& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(g_destroyed.load(), c.objects * kThreads);
        EXPECT_EQ(g_destroyed_whole.load(), c.objects * kThreads);
    }
}

#if defined(_WIN32)
// A thread Windows starts itself, not through the threads library (a driver's, say), ends the same.
TEST(ThreadScratch, AThreadStartedByWindowsDestroysItsObjects) {
    reset_counts();
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
            t_first->contents = kContents;
            return 0;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(g_destroyed.load(), 1);
    EXPECT_EQ(g_destroyed_whole.load(), 1);
}
#endif

}  // namespace
