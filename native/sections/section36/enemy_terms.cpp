// Section 36's enemy terms: its mirrored pitch, the wave of its heading about its aim, and the
// gravity step it makes itself.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"

#include "game/section36/addresses.h"
#include "game/section36/hook_sites.h"

#include <array>

namespace velm::native_enemy::section36_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section36::kRomAddress;

// The wave of the heading about its aim, 10 of its counter a tick.
constexpr std::uint32_t kWaveScale = game::section36::kSwayFactor;

// It mirrors its recorded pitch.
void mirrored_pitch(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    if (const std::optional<Equation> pitch =
            native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + kWorkPitchOffset))) {
        Equation e = fresh(id.work + kWorkPitchOffset, 7, 0.0f, guest_fpr_s(ctx, 0));
        e.operand_a = shared(*pitch);
        record_evaluated(e);
    }
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    switch (pc) {
        case game::section36::site::kSwimmerPitchSite:
            mirrored_pitch(rdram, ctx, id);
            return true;
        case game::section36::site::kLeapFallSite:
            note_own_gravity_step(rdram, ctx, id);
            return true;
        case game::section36::site::kSwayHeadingSite: {
            const float aim = GuestMemory{rdram}.f32(id.work + 88);
            native_enemy_record_equation(native_enemy_counter_wave_plain(
                rdram, id.work + 52, 10.0, kWaveScale, 45.0, static_cast<double>(aim), 22,
                static_cast<std::int32_t>(id.work + kWorkHeadingOffset), guest_fpr_s(ctx, 0)));
            return true;
        }
        default:
            return false;
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 435, 445}});

// Kind 441 rides its parent whole while in its first state.
bool rides_whole(std::uint32_t k, std::int32_t state, std::int16_t) { return k == 441 && state == 1; }

bool rider_kind(std::uint32_t k, std::int32_t, std::int16_t) { return k == 441; }

constexpr auto kMotions = std::to_array<EnemyRiderMotionRow>({{441, EnemyRiderMotion::pose}});

constexpr EnemySectionRiders kRiders{.follows_parent_state = rides_whole,
                                     .follows_all_axes = rider_kind,
                                     .writes_parent_rotation = rider_kind,
                                     .motions = kMotions};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 36,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 35,
                                            .store_terms = store_terms,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section36_terms
