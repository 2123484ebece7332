// The bomb battle: its bombs fly on under gravity between ticks, its objects are drawn at their
// world positions while the game's own position fields follow a tick late, and its fall speed and
// actor heights stay within the bounds its code keeps them in.

#include "native/minigame_program.h"
#include "native/minigame_section_home.h"

#include "native/game_ram.h"

#include "game/section00/resource_manager.h"
#include "game/section28/addresses.h"
#include "game/section28/frame.h"
#include "game/section28/phases.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace velm::native_time {

double native_minigame_bomb_flight(double base, const std::array<double, 3>& velocity, double gravity,
                                   unsigned component, double t) {
    if (component != 1 || gravity == 0.0) {
        return base + velocity[component] * t;
    }
    return base + std::max(velocity[1] * t - gravity * t * (t + 1.0) / 2.0, -50.0 * t);
}

namespace section28_minigame {

namespace {

namespace s28 = game::section28;
using game::section00::velm_object_record;

constexpr std::uint32_t kRom = s28::kRomAddress;
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr MinigameRoutine kRoutines[] = {{kRom, s28::fn::velm_s28_mini_801C7EF4, s28::fn::velm_s28_draw_process}};

constexpr MinigameStoreBounds kStoreBounds[] = {
    {s28::site::kFallSpeedStore, -50, kInf, true},
    {s28::site::kActorHeightStore, 0, kInf, true},
};

// The thrown objects: records 10 to 59.
constexpr std::uint32_t kFirstThrown = 10;
constexpr std::uint32_t kLastThrown = 59;
constexpr std::uint32_t kThrownWorkBytes = 220;

// A bomb's position on its frames follows its flight from where the tick left it.
void capture_bomb_flight(MinigameRecorder& recorder, std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    MinigameExpressionStore& store = *recorder.store;
    for (std::uint32_t k = kFirstThrown; k <= kLastThrown; ++k) {
        const std::uint32_t record = minigame_object_record(k);
        const std::uint32_t work = mem.u32(record + velm_object_record::kWork);
        const game::section28::velm_s28_object_work thrown{mem, work};
        if (mem.u32(record + velm_object_record::kState) == 0 || !native_game_ram::inside(work, 4, kThrownWorkBytes) ||
            thrown.kind != 0) {
            continue;
        }
        const std::array<double, 3> velocity = {thrown.velocity[0], thrown.velocity[1], thrown.velocity[2]};
        const double gravity = thrown.gravity;
        if (!std::all_of(velocity.begin(), velocity.end(), [](double v) { return std::isfinite(v); }) ||
            !std::isfinite(gravity) || gravity < 0.0) {
            continue;
        }
        for (unsigned i = 0; i < 3; ++i) {
            const std::uint32_t address = record + velm_object_record::kWorldPosition + 4 * i;
            const float position = mem.f32(address);
            if (!std::isfinite(position)) {
                continue;
            }
            const double base = position;
            const std::uint32_t node =
                native_minigame_function_node(store, base, [base, velocity, gravity, i](double t) {
                    return native_minigame_bomb_flight(base, velocity, gravity, i, t);
                });
            native_minigame_record_store(store, address, node, position, MinigameStoreType::as_recorded,
                                         native_minigame_sample_object(rdram, address, 0, store.generation));
        }
    }
}

// The game draws its objects at +0x9C while the game's own position fields follow a tick late:
// the positions take the drawn ones, and move with them.
void copy_drawn_positions(MinigameRecorder& recorder, std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    MinigameExpressionStore& store = *recorder.store;
    for (std::uint32_t k = kFirstThrown; k <= kLastThrown; ++k) {
        const std::uint32_t record = minigame_object_record(k);
        if (mem.u32(record + velm_object_record::kState) == 0) {
            continue;
        }
        for (const std::uint32_t offset : {0u, 8u}) {
            const float drawn = mem.f32(record + velm_object_record::kWorldPosition + offset);
            native_minigame_record_store(
                store, record + offset,
                native_minigame_variable_node(store, record + velm_object_record::kWorldPosition + offset, drawn),
                drawn, MinigameStoreType::as_recorded,
                native_minigame_sample_object(rdram, record + offset, 0, store.generation));
            mem.set_f32(record + offset, drawn);
        }
    }
}

void end_recording(MinigameRecorder& recorder, std::uint8_t* rdram) {
    capture_bomb_flight(recorder, rdram);
    copy_drawn_positions(recorder, rdram);
}

// The players' records stand at their drawn positions, and each player's shadow (record 65 on)
// under its player.
void couple_values(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    for (std::uint32_t k = 0; k < 4; ++k) {
        if (!native_minigame_object_in_use(mem, k)) {
            continue;
        }
        const std::uint32_t record = minigame_object_record(k);
        for (const std::uint32_t field : {0x0u, 0x4u, 0x8u}) {
            native_minigame_couple_value(rdram, record + field, record + velm_object_record::kWorldPosition + field);
        }
        if (native_minigame_object_in_use(mem, k + 65)) {
            const velm_object_record to{mem, minigame_object_record(k + 65)};
            const velm_object_record from{mem, record};
            native_minigame_couple_value(rdram, to.view_x.address(), from.view_x.address());
            native_minigame_couple_value(rdram, to.view_z.address(), from.view_z.address());
        }
    }
}

}  // namespace

const MinigameSectionHome& home() {
    static const MinigameSectionHome home{
        .section = 28,
        .section_rom = kRom,
        .routines = kRoutines,
        .store_bounds = kStoreBounds,
        .copied_position_stores = s28::site::kCopiedPositionStores,
        .recording_end = end_recording,
        .couple_values = couple_values,
    };
    return home;
}

}  // namespace section28_minigame

}  // namespace velm::native_time
