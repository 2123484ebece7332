#pragma once
// Paces native frames: the producer thread asks for a wake ticket at the frame clock's deadline and
// hands it to the game loop through the wake latch; the game loop's wake handler claims one of the
// game's two frame banks with it. A bank slot is reused only after both the game (the task's reply)
// and the host (the Gfx Thread's present) are done with it.
//
// Lock order, the one order every path takes them in:
//   callback mutex -> latch mutex -> main mutex -> notify mutex.
// The present registry's mutex comes before the main mutex (completions); the main mutex is released
// before the producer is notified, and no lock is held while a callback runs.

#include "native/frame_clock.h"

#include "runtime/guest_context.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>

namespace velm::native_session {

struct NativeWakeTicket {
    std::uint64_t generation = 0;
    std::uint64_t serial = 0;

    friend bool operator==(const NativeWakeTicket&, const NativeWakeTicket&) = default;
};

class NativeScheduler;

// The bank slot claimed for one native frame, and this thread's unpublished frame while it is built.
struct NativeFrameClaim {
    NativeWakeTicket ticket;
    std::uint32_t bank = 0;
    std::int64_t elapsed = 0;
    std::uint32_t rate = 0;
    NativeScheduler* scheduler = nullptr;
};

enum class NativeCompletion { Guest, Host };

// The session's callbacks, run by the wake handler on a copy of the game's register file.
using NativeFrameBuild = std::uint32_t (*)(std::uint8_t* rdram, guest_context* ctx, const NativeFrameClaim& claim,
                                           NativeScheduler& scheduler);
using NativeTick = void (*)(std::uint8_t* rdram, guest_context* ctx, std::int64_t now);

// The ticket handed from the producer to the game loop.
class NativeWakeLatch {
public:
    bool arm(const NativeWakeTicket& ticket);
    std::optional<NativeWakeTicket> take();
    bool armed();

private:
    std::mutex mutex_;
    NativeWakeTicket ticket_;
    bool armed_ = false;
};

class NativeScheduler {
public:
    bool activate(std::uint32_t rate, std::int64_t now, std::uint32_t bank, NativeFrameBuild frame_build,
                  NativeTick tick);
    bool start(std::uint32_t rate, std::int64_t now, std::uint32_t bank);
    void change_rate(std::uint32_t rate, std::int64_t now);
    void deactivate(std::int64_t now);
    void reset(std::int64_t now);
    bool is_active();
    bool banks_idle();
    std::optional<NativeWakeTicket> issue_ticket(std::int64_t now);
    void revoke_ticket(const NativeWakeTicket& ticket);
    bool ticket_due(const NativeWakeTicket& ticket, std::int64_t now);
    std::optional<NativeFrameClaim> claim_bank(const NativeWakeTicket& ticket, std::int64_t now);
    bool publish_frame(const NativeFrameClaim& claim);
    bool bank_published(const NativeFrameClaim& claim);
    bool complete_bank(const NativeFrameClaim& claim, NativeCompletion side);
    std::uint64_t wake_generation();
    void notify_producer();
    // The frame clock's next deadline, none while inactive.
    std::optional<std::int64_t> frame_deadline();

    // The producer's deadline: none while a wake is latched or outstanding, the next bank is busy or
    // the clock is off.
    std::optional<std::int64_t> producer_deadline();
    // Sleeps until a notification, a stop request or the deadline.
    void wait_for_change(std::stop_token stop, std::uint64_t seen, std::optional<std::int64_t> deadline,
                         std::int64_t now);
    std::uint64_t notify_count();

    NativeWakeLatch& latch() { return latch_; }
    // Guards the callbacks and orders wake production against the presentation reset.
    std::mutex& callback_mutex() { return callback_mutex_; }
    NativeFrameBuild frame_build_callback();
    NativeTick tick_callback();
    // Under callback_mutex().
    void clear_callbacks_locked();

private:
    struct BankSlot {
        std::int32_t state = 0;  // 0 free, 1 claimed, 2 published
        NativeWakeTicket ticket;
        bool guest_done = false;
        bool host_done = false;
    };

    bool start_locked(std::uint32_t rate, std::int64_t now, std::uint32_t bank);
    void new_generation_locked();
    bool slot_busy_locked() const;

    std::mutex main_mutex_;
    native_time::NativeFrameClock clock_;
    BankSlot slots_[2];
    NativeWakeTicket outstanding_;
    bool has_outstanding_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t serial_ = 0;
    std::uint32_t next_bank_ = 0;

    std::mutex notify_mutex_;
    std::condition_variable_any notify_;
    std::uint64_t notify_counter_ = 0;

    NativeWakeLatch latch_;

    std::mutex callback_mutex_;
    NativeFrameBuild frame_build_ = nullptr;
    NativeTick tick_ = nullptr;
};

NativeScheduler& native_scheduler();

// Issues a ticket when due, latches it and sends the wake; a wake not sent revokes its ticket.
void native_scheduler_produce_wake(NativeScheduler& scheduler, std::int64_t now, bool (*sender)());

// This thread's native frame under construction, or null.
const NativeFrameClaim* native_current_unpublished_frame();
bool native_in_unpublished_frame();

// Makes a claim this thread's unpublished frame for its lifetime, restoring the previous one.
class NativeUnpublishedFrameScope {
public:
    explicit NativeUnpublishedFrameScope(const NativeFrameClaim* claim);
    ~NativeUnpublishedFrameScope();
    NativeUnpublishedFrameScope(const NativeUnpublishedFrameScope&) = delete;
    NativeUnpublishedFrameScope& operator=(const NativeUnpublishedFrameScope&) = delete;

private:
    const NativeFrameClaim* previous_;
};

}  // namespace velm::native_session
