#pragma once
// The satellites of the twin creature overlays, its children 6 to 9 (kinds 423 and 467). Section
// 34's swoop out, take turns striking at points around the player, regroup at the creature and
// circle it; section 38's fly two legs to a formation beside the creature, circle it, and strike
// when the creature sends them, each after a delay of its variant. The strike run and the circle
// are one design in both sections, on each section's data (`TwinSatellites`).

#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/twin_creature.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

namespace game::stage_overlays {

// Section 34 swoops, waits its turn and regroups; section 38 flies its formation and waits a delay.
enum class TwinSatelliteDesign { kSwoopAndTurns, kFormation };

struct TwinSatellites {
    std::uint32_t rom;
    TwinSatelliteDesign design;
    TwinRoutine behaviour;
    // The behaviour's jump over states 1 to 10.
    JumpTable states;
    // The routines of states 1 to 5 (section 38 has four) and of state 10 (0: section 34's end,
    // the object library's destroy with its drop).
    std::array<TwinRoutine, 5> state_routines;
    TwinRoutine release;
    // The strike's bearing factor, the circle's angle factor and the bob's phase factor (doubles),
    // the shot's list.
    std::uint32_t strike_factor;
    std::uint32_t circle_factor;
    std::uint32_t bob_factor;
    std::uint32_t shot_list;
    // The sites: the facing's yaw and pitch (0 where none), the shot frame's yaw and pitch, the bob
    // and the bob on its height.
    std::uint32_t face_yaw_site;
    std::uint32_t face_pitch_site;
    std::uint32_t strike_yaw_site;
    std::uint32_t strike_pitch_site;
    std::uint32_t bob_site;
    std::uint32_t bob_height_site;
};

void twin_satellite_update(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx);
void twin_satellite_swoop(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx);
void twin_satellite_wait_turn(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx);
void twin_satellite_strike(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx);
void twin_satellite_regroup(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx);
void twin_satellite_circle(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx);
void twin_satellite_formation(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx);
void twin_satellite_delay(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx);
void twin_satellite_release(const TwinSatellites& t, std::uint8_t* rdram, guest_context* ctx);

}  // namespace game::stage_overlays
