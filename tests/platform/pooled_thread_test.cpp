#include "platform/pooled_thread.h"
#include "platform/fatal_signals.h"
#include "platform/lightweight_semaphore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// What a thread saw of itself: where its stack was, its signal stack, a thread-local it found.
struct ThreadView {
    std::uintptr_t stack = 0;
    std::uintptr_t signal_stack = 0;
    int thread_local_found = -1;
};

thread_local int t_marker = 0;

// Touches 64 KiB of the thread's stack and tells where it was.
ThreadView look_around() {
    volatile char used[64 * 1024];
    std::memset(const_cast<char*>(used), 0x5A, sizeof used);
    ThreadView view;
    view.stack = reinterpret_cast<std::uintptr_t>(&used[0]);
#ifndef _WIN32
    stack_t current{};
    sigaltstack(nullptr, &current);
    view.signal_stack = (current.ss_flags & SS_DISABLE) != 0 ? 0 : reinterpret_cast<std::uintptr_t>(current.ss_sp);
#endif
    view.thread_local_found = t_marker;
    t_marker = 7;
    return view;
}

#ifndef _WIN32
// Only the POSIX host lends stacks from a pool; its cases run one thread at a time through this.
ThreadView run_one_thread() {
    ThreadView view;
    platform::PooledThread thread([&] { view = look_around(); });
    thread.join();
    return view;
}
#endif

TEST(PooledThread, ThreadsAliveTogetherHaveStacksOfTheirOwn) {
    platform::LightweightSemaphore both_looked;
    platform::LightweightSemaphore go;
    ThreadView first;
    ThreadView second;
    platform::PooledThread a([&] {
        first = look_around();
        both_looked.signal();
        go.wait();
    });
    platform::PooledThread b([&] {
        second = look_around();
        both_looked.signal();
        go.wait();
    });
    both_looked.wait();
    both_looked.wait();
    go.signal(2);
    a.join();
    b.join();
    EXPECT_NE(first.stack, second.stack);
    EXPECT_FALSE(a.joinable());
#ifndef _WIN32
    EXPECT_NE(first.signal_stack, 0u);
    EXPECT_NE(first.signal_stack, second.signal_stack);
#endif
}

#ifndef _WIN32
// The point of the pool: the next thread starts on the stacks the last one left, their pages still
// there; its thread-local objects are its own all the same.
TEST(PooledThread, TheNextThreadTakesTheStacksAnEndedOneLeftWithTheirPages) {
    const ThreadView first = run_one_thread();
    const long page = sysconf(_SC_PAGESIZE);
    unsigned char resident = 0;
    void* touched_page = reinterpret_cast<void*>(first.stack & ~static_cast<std::uintptr_t>(page - 1));
    ASSERT_EQ(mincore(touched_page, static_cast<std::size_t>(page), &resident), 0);
    EXPECT_EQ(resident & 1, 1) << "the ended thread's stack pages were discarded";
    const ThreadView second = run_one_thread();
    EXPECT_EQ(second.stack, first.stack);
    EXPECT_EQ(second.signal_stack, first.signal_stack);
    EXPECT_NE(first.signal_stack, 0u);
    EXPECT_EQ(first.thread_local_found, 0);
    EXPECT_EQ(second.thread_local_found, 0);
}

// Deeper than any stack (4 GiB of frames); the frame's use after the call keeps the recursion a
// recursion.
int overflow_stack(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth == 1 << 20) {
        return frame[0];
    }
    return overflow_stack(depth + 1) + frame[0];
}

[[noreturn]] void overflow_a_pooled_threads_stack() {
    platform::install_fatal_signal_handler({}, 79, nullptr);
    platform::PooledThread thread([] { overflow_stack(0); });
    thread.join();
    std::abort();
}

// The overflow faults on the stack's guard page, and the handler still runs, on the signal stack
// the pool lent the thread.
TEST(PooledThread, AStackOverflowIsReportedOnTheLentSignalStack) {
    EXPECT_EXIT(overflow_a_pooled_threads_stack(), testing::ExitedWithCode(79),
                "Fatal signal SIGSEGV \\(invalid memory access\\)");
}
#endif

}  // namespace
