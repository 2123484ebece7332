// The game's own step of the common-routine objects, shown by the slices from the game's values.
#include "native/preview/game_step_baselines.h"

#include "native/preview/object_births.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/preview/snapshot_records.h"

#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>

namespace velm::native_preview {

using game::section00::velm_object_record;

namespace game_step_baselines {

namespace s3 = game::section03;

// The model's animation time and flags: the game's step of the object advances its model with it,
// so what the slices advanced there goes back with the rest.
constexpr std::uint32_t kAnimationBytes = 5;

// The four bytes of the time word, then the flag byte.
std::uint32_t animation_address(const GuestMemory& mem, std::uint32_t model, std::uint32_t i) {
    const game::section00::velm_model_instance m{mem, model};
    return i < 4 ? m.time.address() + i : m.flags.address();
}

// The model's bytes up to its flag byte lie in guest RAM.
bool animation_in_rdram(const GuestMemory& mem, std::uint32_t model) {
    const std::uint32_t end = animation_address(mem, model, kAnimationBytes - 1) + 1;
    return end > model && native_guest_range_in_rdram(model, end - model);
}

// The object's record and work block, and its model's animation words, as bytes in guest order.
struct ObjectBytes {
    std::array<std::uint8_t, s3::kObjectRecordSize> record{};
    std::array<std::uint8_t, s3::kObjectWorkSize> work{};
    std::array<std::uint8_t, kAnimationBytes> animation{};
};

struct GameStepBaseline {
    bool active = false;
    // What the slice before left, once one ran; and whether it showed the whole step.
    bool left = false;
    bool whole = false;
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    // The model lies in guest RAM, its animation words with it.
    bool animated = false;
    std::uint64_t registration_serial = 0;
    std::uint64_t generation = 0;
    std::uint64_t tick_length = 0;
    // The game's pass whose values the baseline holds, and where on the timeline its step starts.
    std::uint64_t update_count = 0;
    std::uint64_t anchor = 0;
    ObjectBytes baseline;
    ObjectBytes shown;
};

std::array<GameStepBaseline, kWorldObjectSlots>& object_baselines() {
    static std::array<GameStepBaseline, kWorldObjectSlots> records;
    return records;
}

std::array<GameStepBaseline, kProjectileSlots>& projectile_baselines() {
    static std::array<GameStepBaseline, kProjectileSlots> records;
    return records;
}

// The game's own passes over the projectiles.
std::uint64_t& projectile_passes() {
    static std::uint64_t count = 0;
    return count;
}

GameStepBaseline& baseline(GameStepOwner owner, std::uint32_t slot) {
    return owner == GameStepOwner::kObject ? object_baselines()[slot] : projectile_baselines()[slot];
}

std::uint64_t game_passes(GameStepOwner owner) {
    return owner == GameStepOwner::kObject ? snapshot_tables().objects_update_count : projectile_passes();
}

ObjectBytes read(const GuestMemory& mem, const GameStepBaseline& r) {
    const std::uint32_t object = r.object;
    const std::uint32_t work = r.work;
    ObjectBytes bytes;
    for (std::uint32_t i = 0; i < bytes.record.size(); ++i) {
        bytes.record[i] = mem.u8(object + i);
    }
    for (std::uint32_t i = 0; i < bytes.work.size(); ++i) {
        bytes.work[i] = mem.u8(work + i);
    }
    for (std::uint32_t i = 0; r.animated && i < kAnimationBytes; ++i) {
        bytes.animation[i] = mem.u8(animation_address(mem, r.model, i));
    }
    return bytes;
}

// Each byte the slices changed, with its guest address: `visit(address, baseline, shown)`; the other
// bytes are the game's and everyone else's, which the baseline follows.
template <typename Record, typename Visit>
void each_byte(const GuestMemory& mem, Record& r, Visit visit) {
    for (std::uint32_t i = 0; i < r.baseline.record.size(); ++i) {
        visit(r.object + i, r.baseline.record[i], r.shown.record[i]);
    }
    for (std::uint32_t i = 0; i < r.baseline.work.size(); ++i) {
        visit(r.work + i, r.baseline.work[i], r.shown.work[i]);
    }
    for (std::uint32_t i = 0; r.animated && i < kAnimationBytes; ++i) {
        visit(animation_address(mem, r.model, i), r.baseline.animation[i], r.shown.animation[i]);
    }
}

// The same object of the same preview, still showing what the slices changed as they left it.
bool holds(const GuestMemory& mem, const GameStepBaseline& r, std::uint32_t object) {
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    if (!r.active || r.object != object || r.work != work ||
        r.model != mem.u32(object + velm_object_record::kPartHandles) ||
        r.registration_serial != model_serial(r.model) || r.generation != preview_state().generation ||
        !native_guest_range_in_rdram(work, s3::kObjectWorkSize)) {
        return false;
    }
    bool shows = true;
    if (r.left) {
        each_byte(mem, r, [&](std::uint32_t address, std::uint8_t baseline, std::uint8_t shown) {
            shows = shows && (baseline == shown || mem.u8(address) == shown);
        });
    }
    return shows;
}

// The slices' changes go back to the game's values; the baseline takes every other byte as it is now.
void put_back(const GuestMemory& mem, GameStepBaseline& r) {
    each_byte(mem, r, [&](std::uint32_t address, std::uint8_t& baseline, std::uint8_t shown) {
        if (baseline != shown) {
            mem.set_u8(address, baseline);
        } else {
            baseline = mem.u8(address);
        }
    });
}

}  // namespace game_step_baselines

using namespace game_step_baselines;

GameStepSlice native_game_step_enter(std::uint8_t* rdram, GameStepOwner owner, std::uint32_t object, std::uint32_t slot,
                                     const native_time::SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    GameStepBaseline& r = baseline(owner, slot);
    const std::uint64_t count = game_passes(owner);
    const std::uint64_t start = slice.tick_index * slice.tick_length + slice.offset;
    if (holds(mem, r, object) && r.update_count == count && r.tick_length == slice.tick_length) {
        if (r.whole) {
            return GameStepSlice::kWaits;
        }
        if (r.left) {
            put_back(mem, r);
        }
    } else {
        r = GameStepBaseline{};
        r.active = true;
        r.object = object;
        r.work = mem.u32(object + velm_object_record::kWork);
        r.model = mem.u32(object + velm_object_record::kPartHandles);
        r.animated = animation_in_rdram(mem, r.model);
        r.registration_serial = model_serial(r.model);
        r.generation = preview_state().generation;
        r.tick_length = slice.tick_length;
        r.update_count = count;
        r.anchor = start;
        r.baseline = read(mem, r);
    }
    const std::uint64_t shown = std::min(start + slice.duration - r.anchor, slice.tick_length);
    r.whole = shown == slice.tick_length;
    const native_time::SimulationSlice from_baseline{shown, slice.tick_length, slice.tick_index, 0};
    if (owner == GameStepOwner::kObject) {
        native_preview_show_object_slice(from_baseline);
    } else {
        native_preview_show_projectile_slice(from_baseline);
    }
    return GameStepSlice::kRuns;
}

void native_game_step_left(std::uint8_t* rdram, GameStepOwner owner, std::uint32_t object, std::uint32_t slot) {
    const GuestMemory mem{rdram};
    GameStepBaseline& r = baseline(owner, slot);
    if (r.active && r.object == object && r.work == mem.u32(object + velm_object_record::kWork) &&
        native_guest_range_in_rdram(r.work, s3::kObjectWorkSize)) {
        r.shown = read(mem, r);
        r.left = true;
    }
}

void native_game_step_projectile_pass() { ++projectile_passes(); }

void native_game_step_settle(std::uint8_t* rdram, GameStepOwner owner, std::uint32_t object, std::uint32_t slot) {
    const GuestMemory mem{rdram};
    GameStepBaseline& r = baseline(owner, slot);
    if (r.active && r.left && holds(mem, r, object)) {
        put_back(mem, r);
    }
    r.active = false;
}

void native_game_step_settle_all(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const auto settle = [&](GameStepBaseline& r) {
        if (r.active && r.left && holds(mem, r, r.object)) {
            put_back(mem, r);
        }
        r.active = false;
    };
    std::ranges::for_each(object_baselines(), settle);
    std::ranges::for_each(projectile_baselines(), settle);
}

void native_game_step_flush(std::uint8_t* rdram) {
    const auto flush = [rdram](GameStepBaseline& r) {
        if (rdram != nullptr && r.active && r.left && holds(GuestMemory{rdram}, r, r.object)) {
            put_back(GuestMemory{rdram}, r);
        }
        r = GameStepBaseline{};
    };
    std::ranges::for_each(object_baselines(), flush);
    std::ranges::for_each(projectile_baselines(), flush);
}

}  // namespace velm::native_preview
