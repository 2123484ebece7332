#include "../pooled_thread_host.h"
#include "alternate_signal_stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {

// One thread's memory: a guard page, the signal stack, a guard page, the thread's stack (the C
// library puts the thread's own records at its top).
struct pooled_thread_host::ThreadStackBlock {
    void* base = nullptr;
    std::size_t size = 0;
};

namespace {

using pooled_thread_host::ThreadStackBlock;

// Kept free for the next threads; more than this many ended threads' blocks are unmapped.
constexpr std::size_t kKeptStackBlocks = 16;

struct ThreadStackPool {
    std::mutex mutex;
    std::vector<ThreadStackBlock> free;
};

ThreadStackPool& thread_stack_pool() {
    // Immortal: a thread may be joined while the process ends.
    static auto* pool = new ThreadStackPool;
    return *pool;
}

std::size_t page_bytes() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// The stack size a thread gets by default (the C library's choice), rounded to whole pages.
std::size_t thread_stack_bytes() {
    static const std::size_t bytes = [] {
        pthread_attr_t attributes;
        std::size_t size = 0;
        if (::pthread_attr_init(&attributes) == 0) {
            ::pthread_attr_getstacksize(&attributes, &size);
            ::pthread_attr_destroy(&attributes);
        }
        const std::size_t page = page_bytes();
        size = size < (std::size_t{1} << 20) ? std::size_t{8} << 20 : size;
        return (size + page - 1) / page * page;
    }();
    return bytes;
}

std::size_t signal_stack_offset() { return page_bytes(); }
std::size_t thread_stack_offset() { return 2 * page_bytes() + posix_detail::kAlternateStackSize; }

ThreadStackBlock take_stack_block() {
    auto& pool = thread_stack_pool();
    {
        std::lock_guard lock(pool.mutex);
        if (!pool.free.empty()) {
            const ThreadStackBlock block = pool.free.back();
            pool.free.pop_back();
            return block;
        }
    }
    const std::size_t page = page_bytes();
    const std::size_t size = thread_stack_offset() + thread_stack_bytes();
    void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) {
        throw std::system_error(errno, std::generic_category(), "A thread's stack could not be mapped");
    }
    auto* bytes = static_cast<char*>(base);
    if (::mprotect(bytes, page, PROT_NONE) != 0 ||
        ::mprotect(bytes + thread_stack_offset() - page, page, PROT_NONE) != 0) {
        const int error = errno;
        ::munmap(base, size);
        throw std::system_error(error, std::generic_category(), "A thread's stack guard could not be set");
    }
    return {base, size};
}

void give_back_stack_block(const ThreadStackBlock& block) {
    auto& pool = thread_stack_pool();
    {
        std::lock_guard lock(pool.mutex);
        if (pool.free.size() < kKeptStackBlocks) {
            pool.free.push_back(block);
            return;
        }
    }
    ::munmap(block.base, block.size);
}

struct PooledThreadStart {
    std::function<void()> body;
    void* signal_stack;
};

void* run_pooled_thread(void* raw) noexcept {
    auto* start = static_cast<PooledThreadStart*>(raw);
    posix_detail::use_lent_alternate_signal_stack(start->signal_stack);
    const std::function<void()> body = std::move(start->body);
    delete start;
    body();
    return nullptr;
}

}  // namespace

struct PooledThread::Running {
    pthread_t thread{};
    ThreadStackBlock block;
};

PooledThread::Running* pooled_thread_host::start(std::function<void()> body) {
    auto running = std::make_unique<PooledThread::Running>();
    running->block = take_stack_block();
    auto* bytes = static_cast<char*>(running->block.base);
    pthread_attr_t attributes;
    int error = ::pthread_attr_init(&attributes);
    if (error == 0) {
        error = ::pthread_attr_setstack(&attributes, bytes + thread_stack_offset(), thread_stack_bytes());
        if (error == 0) {
            auto* start = new PooledThreadStart{std::move(body), bytes + signal_stack_offset()};
            error = ::pthread_create(&running->thread, &attributes, run_pooled_thread, start);
            if (error != 0) {
                delete start;
            }
        }
        ::pthread_attr_destroy(&attributes);
    }
    if (error != 0) {
        give_back_stack_block(running->block);
        throw std::system_error(error, std::generic_category(), "A thread could not be started");
    }
    return running.release();
}

void pooled_thread_host::join_and_free(PooledThread::Running* running) {
    const int error = ::pthread_join(running->thread, nullptr);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "The thread could not be joined");
    }
    give_back_stack_block(running->block);
    delete running;
}

}  // namespace platform
