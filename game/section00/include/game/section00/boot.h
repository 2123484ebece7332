#pragma once
// The game's start-up: the entry the runtime calls, the boot routine, the idle thread and the main
// thread that initialises every game system and then becomes the game loop.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_entry(std::uint8_t* rdram, guest_context* ctx);
void velm_boot(std::uint8_t* rdram, guest_context* ctx);
void velm_idle_thread(std::uint8_t* rdram, guest_context* ctx);
void velm_main_thread(std::uint8_t* rdram, guest_context* ctx);
void velm_system_queues_init(std::uint8_t* rdram, guest_context* ctx);
void velm_video_standard_adjust(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {

struct GameThread {
    std::uint32_t record;
    std::int32_t id;
    std::uint32_t stack_bottom;
    std::uint32_t stack_top;
    std::int32_t priority;
};

constexpr GameThread kIdleThread{0x801A9AD8, 1, 0x801AA690, 0x801AC690, 90};
constexpr GameThread kMainThread{0x801B1458, 6, 0x801ACB90, 0x801AEB90, 90};
constexpr GameThread kSchedulerThread{0x801A6A80, 4, 0x801B1610, 0x801B3610, 120};
constexpr std::int32_t kIdlePriority = 0;

constexpr std::uint32_t kBootStackTop = 0x80085A00;

}  // namespace game::section00
