// The game's starting values: no leave under way, phase 0 with 20 ticks, no play time, no command,
// the voice unit not listening and no items placed yet; the course as the game state chose it.
#include "game/section24/game_setup.h"

#include "game/section00/progress_record.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

using namespace game::section24;

void velm_s24_leave_countdown_clear(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s32(kLeaveCountdown, 0);
}

void velm_s24_mini_801C973C(std::uint8_t*, guest_context*) {}

void velm_s24_mini_801C9744(std::uint8_t*, guest_context*) {}

void velm_s24_game_globals_init(std::uint8_t* rdram, guest_context*) {
    GuestMemory mem{rdram};
    mem.set_s32(kCourse, game::section00::velm_game_state{mem}.minigame_option_a);
    mem.set_s32(kPhaseTimer, kStartPhaseTimer);
    mem.set_s32(kPhase, 0);
    mem.set_s32(kPlayTime, 0);
    mem.set_s32(kCommandWord, -1);
    mem.set_s32(kListening, 0);
    mem.set_s32(kGoalCount, 0);
}

void velm_s24_game_init(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_s24_leave_countdown_clear);
    GuestCall{rdram, ctx}.call(velm_s24_game_globals_init);
}
