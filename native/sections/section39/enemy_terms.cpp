// Section 39's enemy terms: the scales its grower eases toward a target, the wave of child 0's
// scale, the creature's heights set without a hook before their store, the spins whose step its
// counter shrinks, the turns that settle on exactly 0, the shakes that alternate up and down, and
// the copies of a scale x or the heading; its plain lines and turns are the section's own list.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section39/addresses.h"
#include "game/section39/creature.h"
#include "game/section39/hook_sites.h"
#include "game/section39/subordinates.h"
#include "native/enemies/enemy_work_fields.h"

#include <array>
#include <cmath>

namespace velm::native_enemy::section39_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section39::kRomAddress;

constexpr std::uint32_t kScaleXOffset = game::section00::velm_object_record::scale_offset(0);
constexpr std::uint32_t kScaleYOffset = game::section00::velm_object_record::scale_offset(1);
constexpr std::uint32_t kScaleZOffset = game::section00::velm_object_record::scale_offset(2);
constexpr std::uint32_t kWorkStepOffset = work_counter(0);
constexpr std::uint32_t kWorkCountOffset = work_counter(1);
constexpr std::uint32_t kWorkFirstChildOffset = game::section03::velm_object_work::kChildren;
// The entrance's and the rise's counters grow by 3 a tick.
constexpr double kCountStep = 3.0;
// Child 0's scale swings by half about a half.
constexpr double kChildScaleSwing = 0.5;
constexpr double kShakeHeight = 10.0;

// The scale x eased toward the overlay's double at `target` by the fraction at `rate` a tick (a
// line on the grower's first tick, when the routine sets the scale to its start first).
void eased_scale(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t target,
                 std::uint32_t rate) {
    record_approach(rdram, ctx, id, kScaleXOffset, native_enemy_game_double(rdram, target),
                    native_enemy_game_double(rdram, rate));
}

// The entrance's and the rise's height: the routine sets it to the wave's base without a hook
// and then stores the wave, so the line starts where the tick began (native_enemy_record_equation).
void height_line(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = id.object + kHeightOffset;
    Equation e = fresh(address, 18, mem.f32(address), guest_fpr_s(ctx, 0));
    e.rate = static_cast<double>(e.end) - static_cast<double>(e.start);
    native_enemy_record_equation(e);
}

// A spin by (limit − counter) times the double at `factor` a tick: as the counter grows by 3 a
// tick, the step shrinks by 3 times the factor.
void shrinking_spin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, std::uint32_t factor) {
    const GuestMemory mem{rdram};
    Equation e = fresh(address, 19, mem.f32(address), guest_fpr_s(ctx, 0));
    e.rate = std::remainder(static_cast<double>(e.end) - static_cast<double>(e.start), 360.0);
    e.amplitude2 = -kCountStep * native_enemy_game_double(rdram, factor);
    native_enemy_record_equation(e);
}

// A turn toward 0 by a fixed step: once the turn direction answers 0 the value stored is the
// angle unchanged, and the routine then sets the angle to exactly 0.
void settling_turn(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address) {
    const GuestMemory mem{rdram};
    const float stored = guest_fpr_s(ctx, 0);
    record_turn(mem, address, stored == mem.f32(address) ? 0.0f : stored);
}

// The height shaken 10 up on an odd count and 10 down on an even one: a sum of 10 times the
// sine of an angle that turns by half a turn a tick, whose terms alternate +10 and -10.
void shake(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t count_offset) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = id.object + kHeightOffset;
    Equation e = fresh(address, 11, mem.f32(address), guest_fpr_s(ctx, 0));
    e.scale = std::acos(-1.0) / 180.0;
    e.rate = 180.0;
    e.phase = 180.0 * counter(mem, id.work, count_offset) - 270.0;
    e.amplitude = kShakeHeight;
    native_enemy_record_equation(e);
}

// Child 0's record, 0 while its entry names no object slot.
std::uint32_t child0(const GuestMemory& mem, const EnemyActorIdentity& id) {
    const std::int16_t slot = mem.s16(id.work + kWorkFirstChildOffset);
    if (slot < game::section03::kFirstWorldObjectSlot || slot >= game::section03::kPoolSlots) {
        return 0;
    }
    return game::section03::object_record_address(slot);
}

// The entrance grows child 0 with the creature: its scale x half the sine of the counter (3 a
// tick) times the entrance's factor, about 0.5; its scale z and y copies of it.
void child_scale(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    const std::uint32_t child = child0(mem, id);
    if (child == 0) {
        return;
    }
    const float stored = guest_fpr_s(ctx, 0);
    if (pc == game::section39::site::kEntranceChildScaleXSite) {
        Equation e = fresh(child + kScaleXOffset, 20, 0.0f, stored);
        e.rate = kCountStep;
        e.phase = counter(mem, id.work, kWorkCountOffset) - kCountStep;
        e.amplitude = kChildScaleSwing;
        e.bias = kChildScaleSwing;
        e.scale = native_enemy_game_double(rdram, game::section39::kEntranceArgumentFactor);
        record_evaluated(e);
        return;
    }
    const std::uint32_t to = pc == game::section39::site::kEntranceChildScaleZSite ? kScaleZOffset : kScaleYOffset;
    record_copy(rdram, static_cast<std::int32_t>(child + kScaleXOffset), static_cast<std::int32_t>(child + to), stored);
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    namespace site = game::section39::site;
    switch (pc) {
        case site::kGrowScaleXSite:
            eased_scale(rdram, ctx, id, game::section39::kGrowTarget, game::section39::kGrowRate);
            return true;
        case site::kShrinkScaleXSite:
            eased_scale(rdram, ctx, id, game::section39::kShrinkScaleTarget, game::section39::kShrinkLimit);
            return true;
        case site::kEntranceChildScaleXSite:
        case site::kEntranceChildScaleZSite:
        case site::kEntranceChildScaleYSite:
            child_scale(rdram, ctx, id, pc);
            return true;
        case site::kEntranceHeightSite:
        case site::kRiseHeightSite:
            height_line(rdram, ctx, id);
            return true;
        case site::kEntranceSpinSite:
            shrinking_spin(rdram, ctx, id.object + kYawOffset, game::section39::kEntranceSpinFactor);
            return true;
        case site::kRisePitchSite:
            shrinking_spin(rdram, ctx, id.object + kRotationXOffset, game::section39::kRiseSpinFactor);
            return true;
        case site::kEntranceTurnSite:
            settling_turn(rdram, ctx, id.object + kYawOffset);
            return true;
        case site::kShakePitchSite:
            settling_turn(rdram, ctx, id.object + kRotationXOffset);
            return true;
        case site::kShakeHeightSite:
            shake(rdram, ctx, id, kWorkCountOffset);
            return true;
        case site::kDefeatShakeSite:
            shake(rdram, ctx, id, kWorkStepOffset);
            return true;
        default:
            return false;
    }
}

// Where the creature's yaw takes the heading it has just turned, and the scale z and y the scale x.
constexpr auto kYawCopySites =
    std::to_array<std::uint32_t>({game::section39::site::kAimYawSite, game::section39::site::kHopYawSite});
constexpr auto kScaleZCopySites =
    std::to_array<std::uint32_t>({game::section39::site::kGrowScaleZSite, game::section39::site::kShrinkScaleZSite,
                                  game::section39::site::kFallScaleZSite});
constexpr auto kScaleYCopySites =
    std::to_array<std::uint32_t>({game::section39::site::kGrowScaleYSite, game::section39::site::kShrinkScaleYSite,
                                  game::section39::site::kFallScaleYSite});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 472, 477}});

// Kind 473 rides its parent whole, kind 475 while in its first state.
bool rides_whole(std::uint32_t k, std::int32_t state, std::int16_t) { return k == 473 || (k == 475 && state == 1); }

constexpr auto kMotions =
    std::to_array<EnemyRiderMotionRow>({{473, EnemyRiderMotion::pose}, {-1, EnemyRiderMotion::position}});

constexpr EnemySectionRiders kRiders{.follows_parent_state = rides_whole,
                                     .follows_all_axes = rides_whole,
                                     .writes_parent_rotation = native_enemy_every_rider_kind,
                                     .motions = kMotions};

// Kind 472's state follows the encounter and how many parts are beaten.
constexpr auto kSignatureWords = std::to_array<EnemySignatureWord>(
    {{472, game::section39::kEncounterWord, false}, {472, game::section39::kBeatenParts, true}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 39,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 10,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .riders = kRiders,
                                            .signature_words = kSignatureWords};
    return kHome;
}

}  // namespace velm::native_enemy::section39_terms
