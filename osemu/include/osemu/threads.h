#pragma once
// Guest threads: each runs on a host thread of its own (a pooled one: a reset ends every guest
// thread and the next boot starts as many again), and a single run permission passes
// between them, so at most one executes translated code and a higher priority takes over at once.
// Thread records, the ready chain's links and the waiting lists live in guest RAM, where the game
// keeps them.

#include "platform/lightweight_semaphore.h"
#include "platform/pooled_thread.h"
#include "runtime/guest_record.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace osemu {

// The game's thread record (only the fields the OS emulation writes).
struct velm_os_thread : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> next{this, 0x00};
    GuestField<std::int32_t> priority{this, 0x04};
    GuestField<std::uint32_t> chain{this, 0x08};
    GuestField<std::uint16_t> state{this, 0x10};
    GuestField<std::int32_t> id{this, 0x14};
    GuestField<std::uint32_t> stack{this, 0x28};
};

struct UltraThreadContext {
    platform::PooledThread host_thread;
    platform::LightweightSemaphore running;  // the run permission
    platform::LightweightSemaphore ready;    // the new host thread has named itself
};

// Reads and writes the host pointer a thread record keeps at +0x20.
UltraThreadContext* thread_context_of(std::uint8_t* rdram, std::uint32_t thread);
void set_thread_context_of(std::uint8_t* rdram, std::uint32_t thread, UltraThreadContext* context);

// Thrown on a guest thread's host thread to unwind it once the runtime has ended the thread (a quit
// or a reset). It is no error, so it is no std::exception: a handler that catches failures to log
// them and go on must not swallow the ending and let the ended thread run on.
class thread_terminated {};

// Chains: -1 names the ready chain; anything else is the guest address of a chain head word.
using ChainId = std::int32_t;
constexpr ChainId kReadyChain = -1;

void thread_chain_insert(std::uint8_t* rdram, ChainId chain, std::uint32_t thread);
std::uint32_t thread_chain_pop(std::uint8_t* rdram, ChainId chain);
std::uint32_t thread_chain_peek(std::uint8_t* rdram, ChainId chain);
bool thread_chain_is_empty(std::uint8_t* rdram, ChainId chain);
bool thread_chain_remove(std::uint8_t* rdram, ChainId chain, std::uint32_t thread);
void clear_ready_chain();

void create_guest_thread(std::uint8_t* rdram, std::uint32_t thread, std::int32_t id, std::uint32_t entry,
                         std::uint32_t arg, std::uint32_t sp, std::int32_t priority);
void start_guest_thread(std::uint8_t* rdram, std::uint32_t thread);
void set_guest_thread_priority(std::uint8_t* rdram, std::uint32_t thread, std::int32_t priority);
std::int32_t get_guest_thread_priority(std::uint8_t* rdram, std::uint32_t thread);
void yield_to_higher_priority(std::uint8_t* rdram);
void schedule_thread(std::uint8_t* rdram, std::uint32_t thread);
void resume_next_ready_thread(std::uint8_t* rdram);
void resume_next_and_wait(std::uint8_t* rdram);
void hand_over_to_thread(std::uint8_t* rdram, std::uint32_t thread);
void wait_run_permission(std::uint8_t* rdram, UltraThreadContext* context);
[[noreturn]] void park_current_thread(std::uint8_t* rdram);

// Reset: ends every guest thread, the calling one included (throws thread_terminated on it).
[[noreturn]] void end_all_guest_threads(std::uint8_t* rdram);
void wait_all_guest_threads_gone();
// Quit: from the moment the exit is requested no guest thread is resumed, and the one that runs
// ends at its next OS call (throws thread_terminated), so the game takes no further step while the
// quit's teardown goes on. The stretch it runs when the quit comes cannot be stopped; it finishes
// up to that call (a save it writes completes).
// end_guest_threads_at_exit then ends every guest thread from a host thread that runs none; true
// when all have gone within the time allowed.
bool end_guest_threads_at_exit(std::uint8_t* rdram);
std::size_t guest_thread_count();
// True while a reset or the quit ends the guest threads.
bool threads_tearing_down();

std::uint32_t current_guest_thread();
bool on_game_thread();
void mark_start_thread();
// Marks the calling host thread as the game's for its life and then restores the mark it had: for
// a benchmark that calls the game's routines on its own thread as a game thread would.
class ScopedGameThreadMark {
public:
    ScopedGameThreadMark();
    ~ScopedGameThreadMark();
    ScopedGameThreadMark(const ScopedGameThreadMark&) = delete;
    ScopedGameThreadMark& operator=(const ScopedGameThreadMark&) = delete;

private:
    bool previous_;
};

void install_thread_name_callback(std::function<void(std::string& out, std::uint32_t thread)> callback);
void start_thread_cleaner();
void join_thread_cleaner();

// Names the calling host thread and gives it the alternate stack of the fatal-signal report.
void name_host_thread(std::string_view name);
void apply_host_thread_priority(int level);

}  // namespace osemu
