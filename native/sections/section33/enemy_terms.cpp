// Section 33's enemy terms: its swing and the scales that follow it, and the scale that pulses
// with its parent's animation.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_stores.h"

#include "game/section33/addresses.h"

#include <array>

namespace velm::native_enemy::section33_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section33::kRomAddress;

// Its swing (kind 16).
void swing(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    Equation e = fresh(id.work + 88, 16, 0.0f, guest_fpr_s(ctx, 0));
    e.phase = counter(mem, id.work, 52) - 12.0;
    e.rate = 12.0;
    e.scale = native_enemy_game_double(rdram, 0x80220E70);
    e.amplitude = native_enemy_game_double(rdram, 0x80220E78);
    e.bias = native_enemy_game_double(rdram, 0x80220E88);
    e.bias2 = native_enemy_game_double(rdram, 0x80220E80);
    record_evaluated(e);
}

// Its scales that follow the swing (kind 14).
void swing_scale(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (const std::optional<Equation> swing =
            native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + 88))) {
        Equation e = fresh(id.object + (pc == 0x8021F0B8 ? 28 : 24), 14, 0.0f, guest_fpr_s(ctx, 0));
        e.operand_a = shared(*swing);
        e.amplitude = 1.0;
        e.bias = native_enemy_game_double(rdram, 0x80220E90);
        record_evaluated(e);
    }
}

// Its scale pulses with its parent's animation: the distance the parent's model moved
// since this enemy's last record.
void pulse(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const float f0 = guest_fpr_s(ctx, 0);
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, native_enemy_parent_index(rdram, id));
    const std::optional<Period>& own = native_enemy_stores().periods[*native_enemy_slot_of(id.object)];
    if (!parent.found || !own || own->identity != id || !(f0 > 0.0f)) {
        return;
    }
    const auto& now_samples = native_enemy_stores().latched_samples;
    const auto now = now_samples.find(parent.identity.model);
    const auto then = own->model_samples.find(parent.identity.model);
    if (now == now_samples.end() || then == own->model_samples.end() ||
        now->second.animation_serial != then->second.animation_serial || then->second.distance > now->second.distance) {
        return;
    }
    const float f20 = guest_fpr_s(ctx, 20);
    Equation e = fresh(id.object + 28, 15, 0.0f, f20);
    e.rate = now->second.distance - then->second.distance;
    e.phase = static_cast<double>(f20 * f0) - e.rate;
    e.amplitude = 1.0 / static_cast<double>(f0);
    record_evaluated(e);
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    switch (pc) {
        case 0x8021F080:
            swing(rdram, ctx, id);
            return true;
        case 0x8021F0B8:
        case 0x8021F0BC:
        case 0x8021F0D0:
            swing_scale(rdram, ctx, id, pc);
            return true;
        case 0x8021EF2C:
            pulse(rdram, ctx, id);
            return true;
        default:
            return false;
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 399, 409}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 33,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 10,
                                            .store_terms = store_terms};
    return kHome;
}

}  // namespace velm::native_enemy::section33_terms
