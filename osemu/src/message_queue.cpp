#include "osemu/message_queue.h"

#include "osemu/interrupts.h"
#include "osemu/native_presentation.h"
#include "osemu/threads.h"
#include "platform/lightweight_semaphore.h"

#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <new>
#include <vector>

namespace osemu {

namespace {

struct PostedMessages {
    moodycamel::ConcurrentQueue<QueuedMessage> queue;
    // Waited on only by a parked thread (the idle thread, a test game's), and posted by the host's
    // threads (retraces, timers, task ends) at the console's pace: a spin before each wait burnt
    // the processor a poster or the renderer needed, tens of milliseconds before the next post.
    platform::LightweightSemaphore available{platform::LightweightSemaphore::Spin::Never};
};
PostedMessages g_posted;

std::atomic<std::uint8_t> g_requeue_mask{0};

ChainId receive_chain(std::uint32_t queue) { return static_cast<ChainId>(queue); }
ChainId send_chain(std::uint32_t queue) { return static_cast<ChainId>(queue + 4); }

bool is_native_wake(const QueuedMessage& m) {
    return (m.queue == kGameLoopQueue && m.message == kGameLoopWakeMessage) ||
           (m.queue == kSchedulerInterruptQueue && m.message == kSchedulerWakeMessage);
}

void enqueue_posted(const QueuedMessage& message) {
    if (!g_posted.queue.enqueue(message)) {
        if (is_native_wake(message)) {
            throw std::bad_alloc{};
        }
        return;  // a lost post; posters do not check
    }
    g_posted.available.signal();
}

QueuedMessage take_posted() {
    QueuedMessage message;
    while (!g_posted.queue.try_dequeue(message)) {
    }
    return message;
}

// Stores one posted message; false when it did not fit and must be tried again later.
bool deliver_one(std::uint8_t* rdram, const QueuedMessage& message) {
    // An event with no queue bound, and anything posted while the threads are being torn down,
    // has nowhere to go.
    if (message.queue == 0 || threads_tearing_down()) {
        return true;
    }
    return store_guest_message(rdram, message.queue, message.message, message.jam, false) || !message.requeue;
}

void wake_and_remove(std::uint8_t* rdram, ChainId chain) {
    if (!thread_chain_is_empty(rdram, chain)) {
        schedule_thread(rdram, thread_chain_pop(rdram, chain));
    }
}

}  // namespace

void create_message_queue(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t messages, std::int32_t capacity) {
    velm_os_mesg_queue record{rdram, queue};
    record.receive_waiters = 0;
    record.send_waiters = 0;
    record.valid_count = 0;
    record.first = 0;
    record.capacity = capacity;
    record.messages = messages;
}

bool store_guest_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, bool jam, bool block) {
    velm_os_mesg_queue record{rdram, queue};
    while (record.valid_count >= record.capacity) {
        if (!block || current_guest_thread() == 0) {
            return false;
        }
        thread_chain_insert(rdram, send_chain(queue), current_guest_thread());
        resume_next_and_wait(rdram);
    }
    const std::int32_t capacity = record.capacity;
    std::int32_t slot;
    if (jam) {
        record.first = (record.first + capacity - 1) % capacity;
        slot = record.first;
    } else {
        slot = (record.first + record.valid_count) % capacity;
    }
    GuestMemory{rdram}.set_u32(record.messages + 4u * static_cast<std::uint32_t>(slot), message);
    record.valid_count = record.valid_count + 1;
    wake_and_remove(rdram, receive_chain(queue));
    return true;
}

std::int32_t receive_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t destination, std::int32_t flags) {
    deliver_posted_messages(rdram);
    velm_os_mesg_queue record{rdram, queue};
    if (record.valid_count == 0) {
        if (flags != kOsMesgBlock) {
            yield_to_higher_priority(rdram);
            return -1;
        }
        while (record.valid_count == 0) {
            thread_chain_insert(rdram, receive_chain(queue), current_guest_thread());
            resume_next_and_wait(rdram);
        }
    }
    const GuestMemory mem{rdram};
    if (destination != 0) {
        mem.set_u32(destination, mem.u32(record.messages + 4u * static_cast<std::uint32_t>(record.first.get())));
    }
    record.valid_count = record.valid_count - 1;
    record.first = (record.first + 1) % record.capacity;
    wake_and_remove(rdram, send_chain(queue));
    yield_to_higher_priority(rdram);
    return 0;
}

namespace {
std::int32_t send_or_jam(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, std::int32_t flags,
                         bool jam) {
    if (!on_game_thread()) {
        enqueue_posted({queue, message, jam, false});
        return 0;
    }
    deliver_posted_messages(rdram);
    const bool stored = store_guest_message(rdram, queue, message, jam, flags == kOsMesgBlock);
    yield_to_higher_priority(rdram);
    return stored ? 0 : -1;
}
}  // namespace

std::int32_t send_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, std::int32_t flags) {
    return send_or_jam(rdram, queue, message, flags, false);
}

std::int32_t jam_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, std::int32_t flags) {
    return send_or_jam(rdram, queue, message, flags, true);
}

void post_host_message(std::uint32_t queue, std::uint32_t message, bool jam, MessageKind kind) {
    const bool requeue = (g_requeue_mask.load(std::memory_order_relaxed) >> static_cast<int>(kind)) & 1;
    enqueue_posted({queue, message, jam, requeue});
}

namespace {
// Stored at once only where the next delivery point would store it with nothing else changed:
// this thread may write guest queues and would deliver, and nothing posted is waiting to go in
// ahead of it.
bool completion_may_be_stored_at_once(std::uint32_t queue) {
    return queue != 0 && on_game_thread() && si_interrupts_enabled() && !threads_tearing_down() &&
           g_posted.available.available() == 0;
}
}  // namespace

void post_completion_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, MessageKind kind) {
    // It must also fit, and no thread may wait on the queue (whose wake would come earlier).
    if (completion_may_be_stored_at_once(queue)) {
        const velm_os_mesg_queue record{rdram, queue};
        if (record.valid_count < record.capacity && thread_chain_is_empty(rdram, receive_chain(queue))) {
            store_guest_message(rdram, queue, message, false, false);
            return;
        }
    }
    post_host_message(queue, message, false, kind);
}

bool completions_come_straight_back(std::uint8_t* rdram, std::uint32_t queue) {
    if (!completion_may_be_stored_at_once(queue)) {
        return false;
    }
    const velm_os_mesg_queue record{rdram, queue};
    return record.valid_count == 0 && record.capacity > 0 && record.first >= 0 && record.first < record.capacity &&
           thread_chain_is_empty(rdram, receive_chain(queue)) && thread_chain_is_empty(rdram, send_chain(queue));
}

void pass_completions_back(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, std::uint32_t count) {
    velm_os_mesg_queue record{rdram, queue};
    const std::int32_t capacity = record.capacity;
    const std::int32_t first = record.first;
    // Each store fills the first slot and its receive moves past it, so the last `capacity` stores
    // are the ones still to be seen in the slots.
    const std::uint32_t stored =
        count < static_cast<std::uint32_t>(capacity) ? count : static_cast<std::uint32_t>(capacity);
    const GuestMemory mem{rdram};
    for (std::uint32_t k = count - stored; k < count; ++k) {
        const auto slot = static_cast<std::uint32_t>(
            (first + static_cast<std::int64_t>(k % static_cast<std::uint32_t>(capacity))) % capacity);
        mem.set_u32(record.messages + 4u * slot, message);
    }
    record.first = static_cast<std::int32_t>(
        (first + static_cast<std::int64_t>(count % static_cast<std::uint32_t>(capacity))) % capacity);
    yield_to_higher_priority(rdram);
}

void deliver_posted_messages(std::uint8_t* rdram) {
    if (!si_interrupts_enabled()) {
        return;
    }
    std::vector<QueuedMessage> kept;
    while (g_posted.available.try_wait()) {
        const QueuedMessage message = take_posted();
        if (!deliver_one(rdram, message)) {
            kept.push_back(message);
        }
    }
    for (const QueuedMessage& message : kept) {
        enqueue_posted(message);
    }
}

void await_posted_message(std::uint8_t* rdram) {
    if (!si_interrupts_enabled()) {
        return;
    }
    g_posted.available.wait();
    const QueuedMessage message = take_posted();
    if (!deliver_one(rdram, message)) {
        enqueue_posted(message);
    }
}

void service_posted_messages(std::uint8_t* rdram) {
    if (on_game_thread()) {
        deliver_posted_messages(rdram);
        yield_to_higher_priority(rdram);
    }
}

void discard_posted_messages() {
    native_presentation_reset();
    while (g_posted.available.try_wait()) {
        take_posted();
    }
}

void withdraw_posted_messages(std::uint32_t queue, std::uint32_t message) {
    std::vector<QueuedMessage> kept;
    while (g_posted.available.try_wait()) {
        const QueuedMessage posted = take_posted();
        if (posted.queue != queue || posted.message != message) {
            kept.push_back(posted);
        }
    }
    for (const QueuedMessage& posted : kept) {
        enqueue_posted(posted);
    }
}

void set_message_requeue_kinds(const std::array<bool, 7>& flags) {
    std::uint8_t mask = 0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        mask |= static_cast<std::uint8_t>(flags[i] ? 1u << i : 0u);
    }
    g_requeue_mask.store(mask);
}

void wake_parked_thread() { enqueue_posted({0, 0, false, false}); }

void post_game_loop_wake() { enqueue_posted({kGameLoopQueue, kGameLoopWakeMessage, false, true}); }
void post_scheduler_wake() { enqueue_posted({kSchedulerInterruptQueue, kSchedulerWakeMessage, false, true}); }

}  // namespace osemu
