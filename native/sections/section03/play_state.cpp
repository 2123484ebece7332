// Whether the world stands in its play state, for the preview that drives it.
#include "play_state.h"

#include "game/section00/addresses.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/addresses.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "runtime/guest_memory.h"

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace play_state {

namespace s0 = game::section00;
namespace s3 = game::section03;
namespace world = game::section03::velm_world_globals;
namespace player = s3::velm_player_globals;

constexpr std::uint32_t kWorldUpdate = s3::fn::velm_world_update;
constexpr std::uint32_t kWorldDraw = s3::fn::velm_world_draw;
// The player-blocked word (the exit countdown) and its value while a kind-109 object holds the
// player.
constexpr std::uint32_t kPlayerBlocked = world::kExitCountdown;
constexpr std::uint32_t kHeldByObject = 16;

bool slot_is(const GuestMemory& mem, std::uint32_t slot, std::uint32_t state, std::uint32_t group,
             std::uint32_t entry) {
    const s0::velm_process_slot at = s0::process_slots(mem)[slot];
    return at.state == state && at.group == group && at.entry == entry;
}

bool processes_ok(const GuestMemory& mem) {
    if (!slot_is(mem, 0, 2, 0, kWorldUpdate) || !slot_is(mem, 1, 2, 1, kWorldDraw)) {
        return false;
    }
    for (std::uint32_t slot = 2; slot < s0::kProcessSlotCount; ++slot) {
        const std::uint32_t state = s0::process_slots(mem)[slot].state;
        if (state != s0::kProcessFree && state != s0::kProcessFilled) {
            return false;
        }
    }
    return true;
}

bool pointer_ok(const GuestMemory& mem, std::uint32_t word, std::uint32_t reach) {
    const std::uint32_t address = mem.u32(word);
    return address % 4 == 0 && address >= kGuestRamBase && std::uint64_t{address} + reach <= kGuestRdramEnd;
}

bool party_pointer_ok(const GuestMemory& mem) {
    const std::uint32_t address = mem.u32(player::kPartyPair);
    return address >= kGuestRamBase && std::uint64_t{address} + s0::velm_party_pair::kSize <= kGuestRdramEnd;
}

bool quiet(const GuestMemory& mem, bool skip_area_change_flag, bool allow_hold) {
    if (!skip_area_change_flag && mem.u32(world::kAreaChangeState) != 0) {
        return false;
    }
    if (mem.u8(world::kRoomChangeState) != 0 || mem.u32(world::kBlankFrames) != 0 || mem.u32(world::kWorldMode) != 0 ||
        mem.u32(s3::kCutsceneRunning) != 0 || mem.u32(s0::kFramebufferBackgroundSwitch) != 0 ||
        s0::velm_game_state{mem}.demo != 0 || mem.u32(s0::kUpdatePassSwitch) == 0 ||
        mem.u32(s0::kDrawPassSwitch) == 0) {
        return false;
    }
    const std::uint32_t blocked = mem.u32(kPlayerBlocked);
    if (blocked != 0 && !(allow_hold && blocked == kHeldByObject)) {
        return false;
    }
    return pointer_ok(mem, player::kObject, 0xD4) && pointer_ok(mem, player::kFloatObject, 0xD4) &&
           pointer_ok(mem, player::kParamsPointer, 0x58) && pointer_ok(mem, player::kWork, 0xDC) &&
           pointer_ok(mem, player::kCharacter, 0x20);
}

bool in(std::int32_t s, std::int32_t low, std::int32_t high) { return s >= low && s <= high; }

// The player states the native path covers while standing, walking or acting on the ground.
bool ground_state(std::int32_t s) {
    return in(s, 1, 19) || in(s, 21, 26) || in(s, 28, 31) || in(s, 59, 62) || in(s, 64, 67);
}

bool player_state_ok(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const std::int32_t s = mem.s32(mem.u32(player::kObject) + velm_object_record::kState);
    const s3::velm_player_params params{mem, mem.u32(player::kParamsPointer)};
    const std::uint8_t flight = params.flight_mode;
    const std::uint8_t mode = params.float_mode;
    const bool party = party_pointer_ok(mem);
    const bool a = in(s, 32, 47) && party;
    const bool b = (s == 49 || s == 63) && party &&
                   (s == 49 || s0::velm_party_pair{mem, mem.u32(player::kPartyPair)}.health > 0) && flight == 0 &&
                   mode == 1;
    const bool c = in(s, 50, 56) && (mode == 0 || (s == 56 && flight == 0 && mode == 1));
    if (params.update_stop != 0) {
        return false;
    }
    if (b || c) {
        return true;
    }
    if (mode != 0) {
        return false;
    }
    if ((ground_state(s) || a) && flight == 0) {
        return true;
    }
    return native_player_in_flight_state(rdram);
}

}  // namespace play_state

using namespace play_state;

bool native_player_held_by_object(GuestMemory mem) { return mem.u32(kPlayerBlocked) == kHeldByObject; }

bool native_player_in_flight_state(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    if (mem.u8(mem.u32(player::kParamsPointer) + s3::kPlayerFlightMode) != 1) {
        return false;
    }
    const std::int32_t s = mem.s32(mem.u32(player::kObject) + velm_object_record::kState);
    if (s == 20 || s == 27 || s == 57 || s == 58 || s == 66 || s == 67) {
        return true;
    }
    return s == 48 && party_pointer_ok(mem);
}

bool native_world_play_state_ok(std::uint8_t* rdram, bool skip_area_change_flag, bool allow_hold) {
    const GuestMemory mem{rdram};
    return processes_ok(mem) && quiet(mem, skip_area_change_flag, allow_hold) && player_state_ok(rdram);
}

}  // namespace velm::native_preview
