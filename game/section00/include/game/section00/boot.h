#pragma once
// The game's start-up: the entry the runtime calls, the boot routine, the idle thread and the main
// thread that initialises every game system and then becomes the game loop.

#include "game/function_table.h"
#include "game/section00/progress_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_BOOT(F, ALIAS)             \
    F(velm_entry, 0x80025C00, 0xA70)              \
    F(velm_boot, 0x80027414, 0x29C)               \
    F(velm_idle_thread, 0x800276B0, 0xA4)         \
    F(velm_main_thread, 0x80027A88, 0xE8)         \
    F(velm_system_queues_init, 0x80027754, 0x128) \
    F(velm_video_standard_adjust, 0x80027150, 0x60)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_BOOT)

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
// The scheduler's stack ends where the game state's block begins.
constexpr GameThread kSchedulerThread{0x801A6A80, 4, 0x801B1610, velm_game_state::kAddress, 120};
constexpr std::int32_t kIdlePriority = 0;

constexpr std::uint32_t kBootStackTop = 0x80085A00;

}  // namespace game::section00
