#include "osemu/threads.h"

#include "osemu/errors.h"
#include "osemu/interrupts.h"
#include "osemu/message_queue.h"
#include "osemu/runtime_services.h"
#include "platform/fatal_signals.h"
#include "platform/thread_name.h"

#include <concurrentqueue/concurrentqueue.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace osemu {

namespace {

constexpr std::uint32_t kContextOffset = 0x20;

thread_local std::uint32_t t_current_thread = 0;
thread_local bool t_on_game_thread = false;

// Touched only by the holder of the run permission (or the Game Start Thread while none runs).
std::uint32_t g_ready_head = 0;

struct Registry {
    std::mutex mutex;
    std::condition_variable removed;
    std::vector<std::pair<std::uint32_t, UltraThreadContext*>> entries;
};
Registry g_registry;

// Set while a reset or the quit tears the guest threads down: nothing is delivered then, so no
// detached thread is moved onto the ready chain.
std::atomic<bool> g_teardown{false};

struct RetiredContexts {
    moodycamel::ConcurrentQueue<UltraThreadContext*> queue;
    platform::LightweightSemaphore available{platform::LightweightSemaphore::Spin::Never};
};
RetiredContexts g_retired;
std::thread g_cleaner;
// Contexts the cleaner took up after the exit flag was set: a thread ended by the quit may still be
// signalled by the guest thread that held the run permission, so they are freed only once every
// guest thread has gone (join_thread_cleaner).
std::mutex g_left_at_exit_mutex;
std::vector<UltraThreadContext*> g_left_at_exit;

std::mutex g_name_callback_mutex;
std::function<void(std::string&, std::uint32_t)> g_name_callback;

std::uint32_t read_head(std::uint8_t* rdram, ChainId chain) {
    return chain == kReadyChain ? g_ready_head : GuestMemory{rdram}.u32(static_cast<std::uint32_t>(chain));
}

void write_head(std::uint8_t* rdram, ChainId chain, std::uint32_t thread) {
    if (chain == kReadyChain) {
        g_ready_head = thread;
    } else {
        GuestMemory{rdram}.set_u32(static_cast<std::uint32_t>(chain), thread);
    }
}

// Writes the link that precedes a chain position: the head word, or a thread's next word.
void write_link(std::uint8_t* rdram, ChainId chain, std::uint32_t previous, std::uint32_t thread) {
    if (previous == 0) {
        write_head(rdram, chain, thread);
    } else {
        velm_os_thread{rdram, previous}.next = thread;
    }
}

void signal_thread(std::uint8_t* rdram, std::uint32_t thread) {
    // Once the user quit, no guest thread takes another step: the one that would have been resumed
    // waits until the quit's teardown ends it. A detached record (ended by a reset) has no context
    // left to signal.
    if (exit_requested()) {
        return;
    }
    if (UltraThreadContext* context = thread_context_of(rdram, thread)) {
        context->running.signal();
    }
}

// Also ends the calling thread once the user quit: whatever the game would do next (another update,
// another frame, a save begun) is no longer wanted, and a fatal condition it would meet on the way
// must not turn a plain quit into a crash.
void throw_if_detached(std::uint8_t* rdram, UltraThreadContext* own) {
    if (own == nullptr || exit_requested() || thread_context_of(rdram, t_current_thread) != own) {
        throw thread_terminated{};
    }
}

void retire(UltraThreadContext* context) {
    // Queued for joining before leaving the registry: the quit waits for an empty registry and then
    // drains the queue once, so a thread that left the registry first could still be enqueueing
    // while the process ends, never joined, on a queue being destroyed.
    g_retired.queue.enqueue(context);
    g_retired.available.signal();
    bool last = false;
    {
        std::lock_guard lock(g_registry.mutex);
        auto& entries = g_registry.entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [context](const auto& entry) { return entry.second == context; }),
                      entries.end());
        last = entries.empty();
    }
    // Whoever waits, waits for the last one: a wake for each thread of a reset would only cost the
    // waiter a trip through the scheduler while the others still unwind.
    if (last) {
        g_registry.removed.notify_all();
    }
}

std::string guest_thread_name(std::uint32_t thread, std::int32_t id) {
    std::function<void(std::string&, std::uint32_t)> callback;
    {
        std::lock_guard lock(g_name_callback_mutex);
        callback = g_name_callback;
    }
    std::string name;
    if (callback) {
        callback(name, thread);
    } else {
        name = "Game Thread " + std::to_string(id);
    }
    return name;
}

void guest_thread_main(UltraThreadContext* context, std::uint32_t arg, std::uint32_t entry, std::uint32_t thread,
                       std::uint8_t* rdram) {
    t_current_thread = thread;
    t_on_game_thread = true;
    const std::string name = guest_thread_name(thread, velm_os_thread{rdram, thread}.id);
    name_host_thread(name);
    context->ready.signal();

    try {
        run_logging_escapes(name, [&] {
            try {
                wait_run_permission(rdram, context);
                if (thread_context_of(rdram, thread) == context) {
                    run_guest_thread_function(rdram, entry, velm_os_thread{rdram, thread}.stack, arg);
                    if (thread_context_of(rdram, thread) == context) {
                        set_thread_context_of(rdram, thread, nullptr);
                        resume_next_ready_thread(rdram);
                    }
                }
            } catch (const thread_terminated&) {
            }
        });
    } catch (...) {
        // Logged already; after the quit it is one more thing the game met that nobody waits for.
        if (!exit_requested()) {
            throw;
        }
    }
    retire(context);
}

void join_and_free(UltraThreadContext* context) {
    context->host_thread.join();
    delete context;
}

void drain_retired(bool blocking_until_exit) {
    UltraThreadContext* context = nullptr;
    for (;;) {
        if (blocking_until_exit) {
            if (exit_requested()) {
                return;
            }
            if (!g_retired.available.wait_for(std::chrono::milliseconds(10))) {
                continue;
            }
        } else if (!g_retired.available.try_wait()) {
            return;
        }
        while (!g_retired.queue.try_dequeue(context)) {
        }
        // Checked after taking the context up: one retired by the quit is seen with the flag set.
        if (blocking_until_exit && exit_requested()) {
            std::lock_guard lock(g_left_at_exit_mutex);
            g_left_at_exit.push_back(context);
            return;
        }
        join_and_free(context);
    }
}

bool detach_thread(std::uint8_t* rdram, std::uint32_t thread, UltraThreadContext* context) {
    return GuestMemory{rdram}.replace_u64_atomic(thread + kContextOffset, reinterpret_cast<std::uintptr_t>(context), 0);
}

}  // namespace

UltraThreadContext* thread_context_of(std::uint8_t* rdram, std::uint32_t thread) {
    return reinterpret_cast<UltraThreadContext*>(
        static_cast<std::uintptr_t>(GuestMemory{rdram}.u64_atomic(thread + kContextOffset)));
}

void set_thread_context_of(std::uint8_t* rdram, std::uint32_t thread, UltraThreadContext* context) {
    GuestMemory{rdram}.set_u64_atomic(thread + kContextOffset, reinterpret_cast<std::uintptr_t>(context));
}

void thread_chain_insert(std::uint8_t* rdram, ChainId chain, std::uint32_t thread) {
    velm_os_thread inserted{rdram, thread};
    const std::int32_t priority = inserted.priority;
    std::uint32_t previous = 0;
    std::uint32_t current = read_head(rdram, chain);
    while (current != 0 && velm_os_thread{rdram, current}.priority > priority) {
        previous = current;
        current = velm_os_thread{rdram, current}.next;
    }
    inserted.next = current;
    inserted.chain = static_cast<std::uint32_t>(chain);
    write_link(rdram, chain, previous, thread);
}

std::uint32_t thread_chain_pop(std::uint8_t* rdram, ChainId chain) {
    const std::uint32_t head = read_head(rdram, chain);
    velm_os_thread popped{rdram, head};
    write_head(rdram, chain, popped.next);
    popped.chain = 0;
    return head;
}

std::uint32_t thread_chain_peek(std::uint8_t* rdram, ChainId chain) { return read_head(rdram, chain); }

bool thread_chain_is_empty(std::uint8_t* rdram, ChainId chain) { return read_head(rdram, chain) == 0; }

bool thread_chain_remove(std::uint8_t* rdram, ChainId chain, std::uint32_t thread) {
    if (chain == 0) {
        return false;
    }
    std::uint32_t previous = 0;
    for (std::uint32_t current = read_head(rdram, chain); current != 0; current = velm_os_thread{rdram, current}.next) {
        if (current == thread) {
            write_link(rdram, chain, previous, velm_os_thread{rdram, thread}.next);
            return true;
        }
        previous = current;
    }
    return false;
}

void clear_ready_chain() { g_ready_head = 0; }

void create_guest_thread(std::uint8_t* rdram, std::uint32_t thread, std::int32_t id, std::uint32_t entry,
                         std::uint32_t arg, std::uint32_t sp, std::int32_t priority) {
    velm_os_thread record{rdram, thread};
    record.priority = priority;
    record.next = 0;
    record.stack = sp - 16;
    record.chain = 0;
    record.id = id;
    record.state = 0;

    if (thread % 8 != 0) {
        // The context pointer is a doubleword host threads share; the console's records are
        // doubleword aligned anyway.
        char text[96];
        std::snprintf(text, sizeof text, "Thread record at 0x%08X is not 8-byte aligned\n", thread);
        fatal_exit(text, 1);
    }
    auto* context = new UltraThreadContext;
    bool detached_at_once = false;
    {
        // Checked under the registry mutex, which the teardown's detach pass holds: a thread
        // created after that pass is detached here, so nothing waits for it to end.
        std::lock_guard lock(g_registry.mutex);
        detached_at_once = g_teardown.load();
        set_thread_context_of(rdram, thread, detached_at_once ? nullptr : context);
        g_registry.entries.emplace_back(thread, context);
    }
    try {
        context->host_thread = platform::PooledThread([=] { guest_thread_main(context, arg, entry, thread, rdram); });
    } catch (...) {
        {
            std::lock_guard lock(g_registry.mutex);
            g_registry.entries.pop_back();
        }
        set_thread_context_of(rdram, thread, nullptr);
        delete context;
        throw;
    }
    context->ready.wait();
    if (detached_at_once) {
        context->running.signal();  // it finds itself detached and unwinds at once
    }
}

void start_guest_thread(std::uint8_t* rdram, std::uint32_t thread) {
    if (t_current_thread != 0) {
        schedule_thread(rdram, thread);
        yield_to_higher_priority(rdram);
    } else {
        velm_os_thread{rdram, thread}.state = 1;
        signal_thread(rdram, thread);
    }
}

void set_guest_thread_priority(std::uint8_t* rdram, std::uint32_t thread, std::int32_t priority) {
    if (thread == 0) {
        thread = t_current_thread;
    }
    velm_os_thread record{rdram, thread};
    if (record.priority == priority) {
        return;
    }
    record.priority = priority;
    if (thread != t_current_thread && record.state != 0) {
        // Re-sort the thread in its chain. A started thread that waits on no chain (the parked
        // idle thread) has nowhere to be re-inserted.
        const auto chain = static_cast<ChainId>(static_cast<std::uint32_t>(record.chain));
        if (thread_chain_remove(rdram, chain, thread)) {
            thread_chain_insert(rdram, chain, thread);
        }
    }
    yield_to_higher_priority(rdram);
}

std::int32_t get_guest_thread_priority(std::uint8_t* rdram, std::uint32_t thread) {
    return velm_os_thread{rdram, thread == 0 ? t_current_thread : thread}.priority;
}

void yield_to_higher_priority(std::uint8_t* rdram) {
    // Every OS call of a guest thread passes here: after the quit it is where the thread stops, even
    // when it would not have had to wait (a message already queued).
    if (t_current_thread != 0 && exit_requested()) {
        throw thread_terminated{};
    }
    if (!si_interrupts_enabled() || t_current_thread == 0 || thread_chain_is_empty(rdram, kReadyChain)) {
        return;
    }
    const std::uint32_t head = thread_chain_peek(rdram, kReadyChain);
    if (velm_os_thread{rdram, head}.priority > velm_os_thread{rdram, t_current_thread}.priority) {
        thread_chain_pop(rdram, kReadyChain);
        schedule_thread(rdram, t_current_thread);
        hand_over_to_thread(rdram, head);
    }
}

void schedule_thread(std::uint8_t* rdram, std::uint32_t thread) {
    thread_chain_insert(rdram, kReadyChain, thread);
    velm_os_thread{rdram, thread}.state = 1;
}

void resume_next_ready_thread(std::uint8_t* rdram) {
    if (exit_requested()) {
        return;  // nothing is resumed after the quit; an empty chain is then no fault either
    }
    if (thread_chain_is_empty(rdram, kReadyChain)) {
        throw std::runtime_error("No threads left to run!\n");
    }
    signal_thread(rdram, thread_chain_pop(rdram, kReadyChain));
}

void resume_next_and_wait(std::uint8_t* rdram) {
    UltraThreadContext* own = thread_context_of(rdram, t_current_thread);
    throw_if_detached(rdram, own);
    resume_next_ready_thread(rdram);
    wait_run_permission(rdram, own);
}

void hand_over_to_thread(std::uint8_t* rdram, std::uint32_t thread) {
    UltraThreadContext* own = thread_context_of(rdram, t_current_thread);
    throw_if_detached(rdram, own);
    signal_thread(rdram, thread);
    wait_run_permission(rdram, own);
}

void wait_run_permission(std::uint8_t* rdram, UltraThreadContext* context) {
    context->running.wait();
    throw_if_detached(rdram, context);
}

void park_current_thread(std::uint8_t* rdram) {
    if (t_current_thread == 0) {
        // Only a guest thread can wait for the run permission; a host thread (the Game Start
        // Thread running the boot) would wait on nothing for ever.
        fatal_exit("A thread that runs no guest thread cannot be parked\n", 1);
    }
    UltraThreadContext* own = thread_context_of(rdram, t_current_thread);
    for (;;) {
        throw_if_detached(rdram, own);
        await_posted_message(rdram);
        throw_if_detached(rdram, own);
        if (si_interrupts_enabled() && !thread_chain_is_empty(rdram, kReadyChain)) {
            const std::uint32_t head = thread_chain_peek(rdram, kReadyChain);
            if (velm_os_thread{rdram, head}.priority > velm_os_thread{rdram, t_current_thread}.priority) {
                thread_chain_pop(rdram, kReadyChain);
                schedule_thread(rdram, t_current_thread);
                hand_over_to_thread(rdram, head);
            }
        }
    }
}

namespace {
// Detaches every registered thread and wakes those waiting for the run permission, except `keep`.
// The chains are left alone: only the holder of the run permission may touch them.
void detach_all_threads_locked(std::uint8_t* rdram, const UltraThreadContext* keep) {
    g_teardown.store(true);
    for (const auto& [thread, context] : g_registry.entries) {
        detach_thread(rdram, thread, context);
    }
    for (const auto& [thread, context] : g_registry.entries) {
        if (context != keep) {
            context->running.signal();
        }
    }
}
}  // namespace

void end_all_guest_threads(std::uint8_t* rdram) {
    UltraThreadContext* own = t_current_thread != 0 ? thread_context_of(rdram, t_current_thread) : nullptr;
    {
        std::lock_guard lock(g_registry.mutex);
        detach_all_threads_locked(rdram, own);
        // The caller holds the run permission, so the ready chain is its to clear.
        clear_ready_chain();
    }
    throw thread_terminated{};
}

void wait_all_guest_threads_gone() {
    std::unique_lock lock(g_registry.mutex);
    g_registry.removed.wait(lock, [] { return g_registry.entries.empty(); });
    g_teardown.store(false);
}

bool end_guest_threads_at_exit(std::uint8_t* rdram) {
    // Called on a host thread that runs no guest thread, while one guest thread may still hold the
    // run permission: every thread is detached through its context word, and each one unwinds at
    // its next wait for the permission or, parked, at the next delivery.
    std::unique_lock lock(g_registry.mutex);
    detach_all_threads_locked(rdram, nullptr);
    for (std::size_t i = 0; i < g_registry.entries.size(); ++i) {
        wake_parked_thread();
    }
    if (!g_registry.removed.wait_for(lock, std::chrono::seconds(2), [] { return g_registry.entries.empty(); })) {
        return false;
    }
    // Every thread has gone: a later start begins with no teardown under way and no thread ready.
    g_teardown.store(false);
    clear_ready_chain();
    return true;
}

bool threads_tearing_down() { return g_teardown.load(std::memory_order_relaxed); }

std::size_t guest_thread_count() {
    std::lock_guard lock(g_registry.mutex);
    return g_registry.entries.size();
}

std::uint32_t current_guest_thread() { return t_current_thread; }
bool on_game_thread() { return t_on_game_thread; }
void mark_start_thread() { t_on_game_thread = true; }

ScopedGameThreadMark::ScopedGameThreadMark() : previous_(t_on_game_thread) { t_on_game_thread = true; }
ScopedGameThreadMark::~ScopedGameThreadMark() { t_on_game_thread = previous_; }

void install_thread_name_callback(std::function<void(std::string& out, std::uint32_t thread)> callback) {
    std::lock_guard lock(g_name_callback_mutex);
    g_name_callback = std::move(callback);
}

void start_thread_cleaner() {
    g_cleaner = std::thread([] {
        name_host_thread("Thread Cleaner");
        drain_retired(true);
    });
}

void join_thread_cleaner() {
    if (g_cleaner.joinable()) {
        g_cleaner.join();
    }
    std::vector<UltraThreadContext*> left;
    {
        std::lock_guard lock(g_left_at_exit_mutex);
        left.swap(g_left_at_exit);
    }
    for (UltraThreadContext* context : left) {
        join_and_free(context);
    }
    drain_retired(false);
}

void name_host_thread(std::string_view name) {
    platform::set_current_thread_name(name);
    // Every thread the emulation starts names itself first; a fault on it, even one that
    // overflowed its stack, is then still reported.
    platform::use_alternate_signal_stack();
}

void apply_host_thread_priority(int level) {
    // The levels carry no host scheduler priority on this system; only their range is checked.
    if (level < 0 || level > 4) {
        throw std::runtime_error("Invalid thread priority!");
    }
}

}  // namespace osemu
