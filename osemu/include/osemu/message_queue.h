#pragma once
// Message queues on the game's own queue records in guest RAM, and the one path by which host
// threads reach the game: they post into a host-side queue, and a guest thread delivers the posts
// into the guest queues whenever that is safe.

#include "osemu/os_records.h"

#include <array>
#include <cstdint>

namespace osemu {

enum class MessageKind : int { Timer = 0, Sp = 1, Si = 2, Ai = 3, Vi = 4, Pi = 5, Dp = 6 };

struct QueuedMessage {
    std::uint32_t queue;
    std::uint32_t message;
    bool jam;
    bool requeue;
};

constexpr std::uint32_t kGameLoopQueue = 0x801A99E0;
constexpr std::uint32_t kSchedulerInterruptQueue = 0x801A6A10;
constexpr std::uint32_t kGameLoopWakeMessage = 0xFFFFFF03;   // -253
constexpr std::uint32_t kSchedulerWakeMessage = 0xFFFFFF04;  // -252

void create_message_queue(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t messages, std::int32_t capacity);
bool store_guest_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, bool jam, bool block);
std::int32_t receive_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t destination, std::int32_t flags);
std::int32_t send_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, std::int32_t flags);
std::int32_t jam_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, std::int32_t flags);

void post_host_message(std::uint32_t queue, std::uint32_t message, bool jam, MessageKind kind);
// A completion posted by the guest thread that holds the run permission (a cartridge transfer's
// reply): stored in the guest queue at once when that is what the next delivery would do, posted
// otherwise. Saves a trip through the posted queue for every chunk of the game's cartridge copy.
void post_completion_message(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, MessageKind kind);
// Whether a completion posted to `queue` now would be stored at once and a blocking receive on the
// queue would take that same message straight back with nothing else changing: the at-once store's
// conditions, the queue empty and no thread waiting to send to it. A copy of many chunks, each
// answered and its answer taken before the next, may then join its chunks.
bool completions_come_straight_back(std::uint8_t* rdram, std::uint32_t queue);
// What `count` such completions of `message`, each taken back by a blocking receive, leave behind:
// the queue's slots hold the message where they were stored, its first slot moves on `count`
// places, and higher-priority threads run as after the last receive.
void pass_completions_back(std::uint8_t* rdram, std::uint32_t queue, std::uint32_t message, std::uint32_t count);
void deliver_posted_messages(std::uint8_t* rdram);
void await_posted_message(std::uint8_t* rdram);
void service_posted_messages(std::uint8_t* rdram);
void discard_posted_messages();
// Drops the posted messages still waiting for delivery to `queue` with `message`: an event rebound
// to another queue must not deliver into the old one later, which may be a stack frame long gone.
void withdraw_posted_messages(std::uint32_t queue, std::uint32_t message);
void set_message_requeue_kinds(const std::array<bool, 7>& flags);
// Wakes a thread parked in await_posted_message without delivering anything.
void wake_parked_thread();

void post_game_loop_wake();
void post_scheduler_wake();

}  // namespace osemu
