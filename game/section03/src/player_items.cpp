// The player's items and aim. An item's use starts the entry routine that the item table gives
// for the ground or the air, called by its address as the game does; the attack itself fires
// later, at the attack frame of the use state, through velm_player_probe_ahead.
#include "game/section03/player_items.h"

#include "game/section00/damaged_data.h"
#include "game/section00/division.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_collision.h"
#include "game/section03/player_records.h"
#include "osemu/os_records.h"
#include "player_angles.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"
#include "world_steps.h"

#include <cstdint>
#include <span>

using namespace game::section03;
namespace player_globals = game::section03::velm_player_globals;
namespace angles = game::section03::player_angles;

namespace {

constexpr std::uint32_t kChargeSoundSlot = 1;
constexpr std::uint32_t kChargeSound = 212;
// The charge sound starts when the count reaches this.
constexpr std::int32_t kChargeSoundCount = 10;
constexpr std::uint8_t kNoChannel = 0xFF;
// The item-use states in which a one-projectile item's charge does not count.
constexpr std::int32_t kFirstChargeBlockedState = 21;
constexpr std::int32_t kLastChargeBlockedState = 23;
// The items that in flight use the flight's item-use state.
constexpr std::int32_t kFlightItems[] = {11, 12};

constexpr std::int32_t kFreeStates[] = {1, 2, 3, 4, 5, 57, 58, 64, 65};

// The aim: objects within 250 units of height and 15 degrees of the heading, nearer than 1000.
constexpr float kAimHeightRange = 250.0f;
constexpr float kAimHalfCone = 15.0f;
constexpr std::int64_t kAimFarthestSquared = 1000000;

// The point the attack probes before firing: 70 ahead at 50 above the feet.
constexpr float kProbeAheadDistance = 70.0f;
constexpr float kProbeAheadHeight = 50.0f;

bool b_pressed(const GuestMemory& mem) { return (mem.u16(player_globals::kButtonsPressed) & osemu::kContButtonB) != 0; }
bool b_held(const GuestMemory& mem) { return (mem.u16(player_globals::kButtonsHeld) & osemu::kContButtonB) != 0; }

bool projectile_locked(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(velm_player_projectile_lock_get).v0() != 0;
}

bool is_one_of(std::int32_t value, std::span<const std::int32_t> set) {
    for (const std::int32_t v : set) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

// Whether the charge of the current item goes on counting this tick.
bool charge_counts(std::uint8_t* rdram, guest_context* ctx, const velm_player_item_entry& item) {
    const GuestMemory mem{rdram};
    if (item.trigger != velm_player_item_entry::kCharge || !b_held(mem)) {
        return false;
    }
    if (item.one_projectile == 0) {
        return true;
    }
    const std::int32_t state = player_object(mem).state;
    const bool in_use = state >= kFirstChargeBlockedState && state <= kLastChargeBlockedState;
    return !projectile_locked(rdram, ctx) && !in_use;
}

}  // namespace

void velm_player_item_use(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_params params = player_params(mem);
    const std::int32_t number = current_item(mem);
    if (number == 0 || params.reduced != 0) {
        guest_return(ctx, 0);
        return;
    }
    const velm_player_item_entry item{mem, number};
    if (item.one_projectile != 0 && projectile_locked(rdram, ctx)) {
        guest_return(ctx, 0);
        return;
    }
    const bool airborne = (params.air_flags & velm_player_params::kAirborneBit) != 0;
    // The item table comes from the cartridge: a word that names no routine ends the game naming
    // it, never a call to what it holds.
    const auto use = [&] {
        const GuestField<std::uint32_t>& routine = airborne ? item.air_routine : item.ground_routine;
        GuestCall{rdram, ctx}.call(
            game::section00::routine_word(mem, routine.address(), {"velm_player_item_use", "player item table"}));
    };
    bool started = false;
    switch (item.trigger) {
        case velm_player_item_entry::kPressed:
            if (b_pressed(mem)) {
                if (params.flight_mode != 0 && is_one_of(number, kFlightItems)) {
                    GuestCall{rdram, ctx}.call(velm_player_enter_item_use_20);
                } else {
                    use();
                }
                started = true;
            }
            break;
        case velm_player_item_entry::kHeld:
            if (b_held(mem)) {
                use();
                started = true;
            }
            break;
        case velm_player_item_entry::kCharge:
            // Released after charging: the creators of charged shots read the full word when they fire.
            if (!b_held(mem) && mem.s32(player_globals::kCharge) != 0) {
                use();
                mem.set_u32(player_globals::kChargeFull, mem.s32(player_globals::kCharge) >= kChargeFull ? 1u : 0u);
                started = true;
            }
            break;
        default:
            break;
    }
    guest_return(ctx, started ? 1 : 0);
}

// The count stays while a world message is waiting, and counts only in the slice that ends a tick.
void velm_player_charge_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    if (!b_held(mem) && mem.u8(player_globals::kChargeSound) != 0) {
        GuestCall{rdram, ctx}.arg(player.address()).arg(kChargeSoundSlot).call(velm_object_stop_sound);
        mem.set_u8(player_globals::kChargeSound, 0);
    }
    const std::int32_t number = current_item(mem);
    if (number == 0) {
        mem.set_s32(player_globals::kCharge, 0);
        return;
    }
    if (GuestCall{rdram, ctx}.call(velm_world_message_pending).v0() != 0) {
        return;
    }
    if (!charge_counts(rdram, ctx, velm_player_item_entry{mem, number})) {
        mem.set_s32(player_globals::kCharge, 0);
        return;
    }
    if (!velm_native_slice_ends_source_tick()) {
        return;
    }
    const std::int32_t charge = mem.s32(player_globals::kCharge);
    if (mem.u8(player_globals::kChargeSound) == 0 && charge == kChargeSoundCount) {
        GuestCall{rdram, ctx}
            .arg(player.address())
            .arg(kChargeSoundSlot)
            .arg(kChargeSound)
            .arg(0u)
            .call(velm_object_play_sound);
        if (player_work(mem).sound_channel[kChargeSoundSlot] != kNoChannel) {
            mem.set_u8(player_globals::kChargeSound, 1);
        }
    }
    mem.set_s32(player_globals::kCharge, charge + 1 >= kChargeFull ? kChargeFull : charge + 1);
}

void velm_player_projectile_lock_clear(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_u32(player_globals::kProjectileLock, 0);
}

void velm_player_projectile_lock_set(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_u32(player_globals::kProjectileLock, 1);
}

void velm_player_projectile_lock_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestMemory{rdram}.u32(player_globals::kProjectileLock));
}

void velm_player_charge_full_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestMemory{rdram}.u32(player_globals::kChargeFull));
}

void velm_player_in_free_state(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, is_one_of(player_object(GuestMemory{rdram}).state, kFreeStates) ? 1 : 0);
}

// The nearest active world object within the aim's cone in front of the subject's heading; of
// equal distances the lower slot.
void velm_player_find_target(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record subject{mem, GuestArgs{rdram, ctx}.u32(0)};
    const float px = subject.x;
    const float py = subject.y;
    const float pz = subject.z;
    const float heading = subject.rotation_y;
    std::uint32_t best = 0;
    std::int64_t best_squared = kAimFarthestSquared;
    for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
        const velm_object_record object{mem, object_record_address(slot)};
        const float oy = object.y;
        if (object.state == velm_object_record::kFree || !(oy - kAimHeightRange <= py && py <= oy + kAimHeightRange)) {
            continue;
        }
        const float dx = object.x - px;
        const float dy = oy - py;
        const float dz = object.z - pz;
        const float off_heading = angles::wrap_add(rdram, ctx, heading, -angles::heading_of(rdram, ctx, dx, dz));
        if (!(off_heading >= 360.0f - kAimHalfCone || off_heading <= kAimHalfCone)) {
            continue;
        }
        const float squared = dx * dx + dy * dy + dz * dz;
        const auto distance =
            static_cast<std::int64_t>(GuestCall{rdram, ctx}.f12(squared).call(velm_float_to_int64).v0_v1());
        if (distance < best_squared) {
            best = object.address();
            best_squared = distance;
        }
    }
    guest_return(ctx, best);
}

// Only the model turns: the work heading, along which the player moves, stays.
void velm_player_face_target(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    const std::uint32_t target = GuestCall{rdram, ctx}.arg(player.address()).call(velm_player_find_target).v0();
    if (target == 0) {
        return;
    }
    const velm_object_record object{mem, target};
    player.rotation_y = angles::heading_of(rdram, ctx, object.x - player.x, object.z - player.z);
}

// The attack fires only when the point ahead is not inside a wall.
void velm_player_probe_ahead(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_player_face_target);
    const velm_object_record player = player_object(mem);
    const float heading = player_work(mem).heading;
    const float x = player.x + kProbeAheadDistance * angles::sin_degrees(rdram, ctx, heading, kProbeAheadRadians);
    const float y = player.y + kProbeAheadHeight;
    const float z = player.z + kProbeAheadDistance * angles::cos_degrees(rdram, ctx, heading, kProbeAheadRadians);
    GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).call(velm_player_collision_query);
    if (!collision_enclosed(mem)) {
        velm_native_preview_hook(rdram, ctx, site::kProbeAheadAttackSite);
        GuestCall{rdram, ctx}.call(velm_item_call_current);
    }
    velm_native_preview_hook(rdram, ctx, site::kProbeAheadEndSite);
}
