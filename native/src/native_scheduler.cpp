#include "native/native_scheduler.h"

#include <chrono>
#include <limits>
#include <stdexcept>

namespace velm::native_session {

namespace {

constexpr std::uint32_t kManualMode = native_time::kFrameRateModeManual;

thread_local const NativeFrameClaim* t_unpublished_frame = nullptr;

std::uint64_t raised(std::uint64_t value, const char* exhausted) {
    if (value == std::numeric_limits<std::uint64_t>::max()) {
        throw std::overflow_error(exhausted);
    }
    return value + 1;
}

}  // namespace

bool NativeWakeLatch::arm(const NativeWakeTicket& ticket) {
    std::lock_guard lock(mutex_);
    if (ticket.generation == 0 || ticket.serial == 0 || armed_) {
        return false;
    }
    ticket_ = ticket;
    armed_ = true;
    return true;
}

std::optional<NativeWakeTicket> NativeWakeLatch::take() {
    std::lock_guard lock(mutex_);
    if (!armed_) {
        return std::nullopt;
    }
    armed_ = false;
    return ticket_;
}

bool NativeWakeLatch::armed() {
    std::lock_guard lock(mutex_);
    return armed_;
}

void NativeScheduler::new_generation_locked() {
    generation_ = raised(generation_, "Native wake generation exhausted");
    has_outstanding_ = false;
}

bool NativeScheduler::slot_busy_locked() const { return slots_[0].state != 0 || slots_[1].state != 0; }

bool NativeScheduler::start_locked(std::uint32_t rate, std::int64_t now, std::uint32_t bank) {
    if (bank > 1) {
        throw std::invalid_argument("Invalid native task bank");
    }
    if (clock_.rate != 0 || slot_busy_locked()) {
        return false;
    }
    native_time::NativeFrameClock clock = clock_;
    clock.set_mode(kManualMode, rate, now);
    clock.restart(now);
    const std::uint64_t generation = raised(generation_, "Native wake generation exhausted");
    clock_ = clock;
    next_bank_ = bank;
    generation_ = generation;
    has_outstanding_ = false;
    return true;
}

bool NativeScheduler::activate(std::uint32_t rate, std::int64_t now, std::uint32_t bank, NativeFrameBuild frame_build,
                               NativeTick tick) {
    if (frame_build == nullptr) {
        return false;
    }
    bool started = false;
    {
        std::lock_guard callbacks(callback_mutex_);
        {
            std::lock_guard lock(main_mutex_);
            started = start_locked(rate, now, bank);
        }
        if (started) {
            frame_build_ = frame_build;
            tick_ = tick;
        }
    }
    notify_producer();
    return started;
}

bool NativeScheduler::start(std::uint32_t rate, std::int64_t now, std::uint32_t bank) {
    bool started = false;
    {
        std::lock_guard lock(main_mutex_);
        started = start_locked(rate, now, bank);
    }
    notify_producer();
    return started;
}

void NativeScheduler::change_rate(std::uint32_t rate, std::int64_t now) {
    {
        std::lock_guard lock(main_mutex_);
        if (clock_.rate == 0) {
            throw std::logic_error("Cannot change inactive native rate");
        }
        native_time::NativeFrameClock clock = clock_;
        clock.set_mode(kManualMode, rate, now);
        new_generation_locked();
        clock_ = clock;
    }
    notify_producer();
}

void NativeScheduler::deactivate(std::int64_t now) {
    {
        std::lock_guard callbacks(callback_mutex_);
        {
            std::lock_guard lock(main_mutex_);
            native_time::NativeFrameClock clock = clock_;
            clock.set_mode(0, 0, now);
            new_generation_locked();
            clock_ = clock;
        }
        clear_callbacks_locked();
    }
    notify_producer();
}

void NativeScheduler::reset(std::int64_t now) {
    {
        std::lock_guard lock(main_mutex_);
        native_time::NativeFrameClock clock = clock_;
        clock.set_mode(0, 0, now);
        new_generation_locked();
        clock_ = clock;
        slots_[0] = {};
        slots_[1] = {};
        next_bank_ = 0;
    }
    notify_producer();
}

bool NativeScheduler::is_active() {
    std::lock_guard lock(main_mutex_);
    return clock_.rate != 0;
}

bool NativeScheduler::banks_idle() {
    std::lock_guard lock(main_mutex_);
    return !slot_busy_locked();
}

std::optional<NativeWakeTicket> NativeScheduler::issue_ticket(std::int64_t now) {
    std::optional<NativeWakeTicket> ticket;
    {
        std::lock_guard lock(main_mutex_);
        const std::optional<std::int64_t> deadline = clock_.next_deadline();
        if (deadline && !has_outstanding_ && slots_[next_bank_].state == 0 && now >= *deadline) {
            serial_ = raised(serial_, "Native wake serial exhausted");
            outstanding_ = {generation_, serial_};
            has_outstanding_ = true;
            ticket = outstanding_;
        }
    }
    notify_producer();
    return ticket;
}

void NativeScheduler::revoke_ticket(const NativeWakeTicket& ticket) {
    {
        std::lock_guard lock(main_mutex_);
        if (has_outstanding_ && outstanding_ == ticket) {
            has_outstanding_ = false;
        }
    }
    notify_producer();
}

bool NativeScheduler::ticket_due(const NativeWakeTicket& ticket, std::int64_t now) {
    std::lock_guard lock(main_mutex_);
    // Issued only at a deadline with the next slot free: a ticket still outstanding in its own
    // generation is due; a rate change, stop or reset since then made it stale.
    return has_outstanding_ && outstanding_ == ticket && ticket.generation == generation_ && clock_.rate != 0 &&
           now >= clock_.last;
}

std::optional<NativeFrameClaim> NativeScheduler::claim_bank(const NativeWakeTicket& ticket, std::int64_t now) {
    std::optional<NativeFrameClaim> claim;
    {
        std::lock_guard lock(main_mutex_);
        const bool outstanding = has_outstanding_ && outstanding_ == ticket && ticket.generation == generation_;
        has_outstanding_ = false;
        if (outstanding && clock_.rate != 0 && slots_[next_bank_].state == 0) {
            if (const std::optional<native_time::NativeFrameGrant> grant = clock_.take_frame(now)) {
                slots_[next_bank_] = {1, ticket, false, false};
                claim = NativeFrameClaim{ticket, next_bank_, grant->elapsed, grant->rate, this};
                next_bank_ ^= 1;
            }
        }
    }
    notify_producer();
    return claim;
}

bool NativeScheduler::publish_frame(const NativeFrameClaim& claim) {
    bool published = false;
    {
        std::lock_guard lock(main_mutex_);
        BankSlot& slot = slots_[claim.bank & 1];
        if (claim.bank <= 1 && slot.state == 1 && slot.ticket == claim.ticket) {
            slot.state = 2;
            published = true;
        }
    }
    notify_producer();
    return published;
}

bool NativeScheduler::bank_published(const NativeFrameClaim& claim) {
    std::lock_guard lock(main_mutex_);
    const BankSlot& slot = slots_[claim.bank & 1];
    return claim.bank <= 1 && slot.state == 2 && slot.ticket == claim.ticket;
}

bool NativeScheduler::complete_bank(const NativeFrameClaim& claim, NativeCompletion side) {
    bool completed = false;
    {
        std::lock_guard lock(main_mutex_);
        BankSlot& slot = slots_[claim.bank & 1];
        if (claim.bank <= 1 && slot.state == 2 && slot.ticket == claim.ticket) {
            bool& done = side == NativeCompletion::Guest ? slot.guest_done : slot.host_done;
            if (!done) {
                done = true;
                completed = true;
                if (slot.guest_done && slot.host_done) {
                    slot = {};
                }
            }
        }
    }
    notify_producer();
    return completed;
}

std::uint64_t NativeScheduler::wake_generation() {
    std::lock_guard lock(main_mutex_);
    return generation_;
}

std::optional<std::int64_t> NativeScheduler::frame_deadline() {
    std::lock_guard lock(main_mutex_);
    return clock_.next_deadline();
}

void NativeScheduler::notify_producer() {
    {
        std::lock_guard lock(notify_mutex_);
        ++notify_counter_;
    }
    notify_.notify_all();
}

std::uint64_t NativeScheduler::notify_count() {
    std::lock_guard lock(notify_mutex_);
    return notify_counter_;
}

std::optional<std::int64_t> NativeScheduler::producer_deadline() {
    if (latch_.armed()) {
        return std::nullopt;
    }
    std::lock_guard lock(main_mutex_);
    if (has_outstanding_ || slots_[next_bank_].state != 0) {
        return std::nullopt;
    }
    return clock_.next_deadline();
}

void NativeScheduler::wait_for_change(std::stop_token stop, std::uint64_t seen, std::optional<std::int64_t> deadline,
                                      std::int64_t now) {
    std::unique_lock lock(notify_mutex_);
    const auto changed = [&] { return notify_counter_ != seen; };
    if (deadline) {
        notify_.wait_for(lock, stop, std::chrono::nanoseconds(*deadline - now), changed);
    } else {
        notify_.wait(lock, stop, changed);
    }
}

NativeFrameBuild NativeScheduler::frame_build_callback() {
    std::lock_guard lock(callback_mutex_);
    return frame_build_;
}

NativeTick NativeScheduler::tick_callback() {
    std::lock_guard lock(callback_mutex_);
    return tick_;
}

void NativeScheduler::clear_callbacks_locked() {
    frame_build_ = nullptr;
    tick_ = nullptr;
}

NativeScheduler& native_scheduler() {
    static NativeScheduler scheduler;
    return scheduler;
}

void native_scheduler_produce_wake(NativeScheduler& scheduler, std::int64_t now, bool (*sender)()) {
    std::lock_guard callbacks(scheduler.callback_mutex());
    if (scheduler.latch().armed()) {
        return;
    }
    const std::optional<NativeWakeTicket> ticket = scheduler.issue_ticket(now);
    if (!ticket) {
        return;
    }
    if (!scheduler.latch().arm(*ticket)) {
        scheduler.revoke_ticket(*ticket);
        return;
    }
    bool sent = false;
    try {
        sent = sender();
    } catch (...) {
        scheduler.latch().take();
        scheduler.revoke_ticket(*ticket);
        throw;
    }
    if (!sent) {
        scheduler.latch().take();
        scheduler.revoke_ticket(*ticket);
    }
}

const NativeFrameClaim* native_current_unpublished_frame() { return t_unpublished_frame; }
bool native_in_unpublished_frame() { return t_unpublished_frame != nullptr; }

NativeUnpublishedFrameScope::NativeUnpublishedFrameScope(const NativeFrameClaim* claim)
    : previous_(t_unpublished_frame) {
    t_unpublished_frame = claim;
}

NativeUnpublishedFrameScope::~NativeUnpublishedFrameScope() { t_unpublished_frame = previous_; }

}  // namespace velm::native_session
