// Section 31's enemy terms: the size ramps of kinds 281 and 282, a hundredth a tick up to 1 or down
// to a half; the yaws those kinds set to the heading they have just turned; the headings the game's
// turn helpers turn; kind 271's climb spin and speed; the two stores nothing is recorded for; and
// the scale copies of the defeats.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_work_fields.h"

#include "../../src/float_bits.h"
#include "game/section31/addresses.h"
#include "game/section31/hook_sites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace velm::native_enemy::section31_terms {

using namespace enemy_term_steps;
namespace site = game::section31::site;

constexpr std::uint32_t kRom = game::section31::kRomAddress;

// The terms built here from guest words stop on a value that is not finite, as the rows' do.
void record_checked(const Equation& e) {
    if (!std::isfinite(e.start) || !std::isfinite(e.end)) {
        throw std::logic_error("Invalid enemy equation");
    }
    native_enemy_record_equation(e);
}

Equation turn(std::uint32_t address, float start, float end) {
    Equation e = fresh(address, 19, start, end);
    e.rate = std::remainder(static_cast<double>(end) - static_cast<double>(start), 360.0);
    return e;
}

void size_ramp(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, bool rising) {
    const float start = GuestMemory{rdram}.f32(id.work + work_value(5));
    const float f0 = guest_fpr_s(ctx, 0);
    Equation e = fresh(id.work + work_value(5), 27, start, rising ? std::min(1.0f, f0) : std::max(0.5f, f0));
    e.phase = static_cast<double>(start);
    e.rate = rising ? 0.009999999776482582 : -0.009999999776482582;
    e.lower_clamp = rising ? std::min(static_cast<double>(start), 0.0) : 0.5;
    e.upper_clamp = rising ? 1.0 : std::max(static_cast<double>(start), 1.0);
    record_checked(e);
}

// The yaw set to the heading just turned takes the heading's turn when the two started the tick
// together. A yaw the routine left behind (a turn away from a contact moves the heading alone)
// turns from where it stood instead, so the tick still starts where the game's did.
void yaw_to_heading(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const std::uint32_t yaw = id.object + kYawOffset;
    const float yaw_start = GuestMemory{rdram}.f32(yaw);
    const float end = guest_fpr_s(ctx, 0);
    std::optional<Equation> heading = current(rdram, id.work + kWorkHeadingOffset);
    if (heading && float_bits(heading->start) == float_bits(yaw_start)) {
        heading->address = static_cast<std::int32_t>(yaw);
        heading->end = end;
        native_enemy_record_equation(*heading);
        return;
    }
    record_checked(turn(yaw, yaw_start, end));
}

// The heading a turn helper has turned (toward the player, or toward the target heading of kind
// 281's turn), the shorter way from the heading it turned.
void helper_turn(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const std::uint32_t heading = id.work + kWorkHeadingOffset;
    record_checked(turn(heading, GuestMemory{rdram}.f32(heading), guest_fpr_s(ctx, 0)));
}

// The climb spins the yaw on from where the back-off's spin of the same call began, when the
// back-off handed over to the climb in it; otherwise from the yaw's value.
void climb_spin(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const std::uint32_t yaw = id.object + kYawOffset;
    const std::optional<Equation> back_off = current(rdram, yaw);
    const float start = back_off ? back_off->start : GuestMemory{rdram}.f32(yaw);
    record_checked(turn(yaw, start, guest_fpr_s(ctx, 0)));
}

enum class Recipe : std::uint8_t { kGrow, kShrink, kYawToHeading, kHelperTurn, kClimbSpin, kNothing };

struct SiteRecipe {
    std::uint32_t pc;
    std::uint32_t first_kind;
    std::uint32_t last_kind;
    Recipe recipe;
};

// Kind 270's circling speed is made afresh each tick from the zero the routine stores first, so a
// line from that zero is no speed the enemy had; kind 282's count of the turn made so far moves
// nothing. The store stands as the game makes it.
constexpr auto kRecipes = std::to_array<SiteRecipe>({
    {site::kChargerGrowSite, 281, 282, Recipe::kGrow},
    {site::kChargerShrinkSite, 281, 282, Recipe::kShrink},
    {site::kChargerTurnYawSite, 281, 281, Recipe::kYawToHeading},
    {site::kChargerAimYawSite, 281, 281, Recipe::kYawToHeading},
    {site::kGliderLookYawSite, 282, 282, Recipe::kYawToHeading},
    {site::kGliderRiseYawSite, 282, 282, Recipe::kYawToHeading},
    {site::kGliderGlideYawSite, 282, 282, Recipe::kYawToHeading},
    {site::kChargerTurnSite, 281, 281, Recipe::kHelperTurn},
    {site::kChargerAimSite, 281, 281, Recipe::kHelperTurn},
    {site::kGliderRiseAimSite, 282, 282, Recipe::kHelperTurn},
    {site::kGliderGlideAimSite, 282, 282, Recipe::kHelperTurn},
    {site::kDiverClimbSpinSite, 271, 271, Recipe::kClimbSpin},
    {site::kCirclerSpeedSite, 270, 270, Recipe::kNothing},
    {site::kGliderTurnMadeSite, 282, 282, Recipe::kNothing},
});

// Tried after the rows: the sites without one, for the kinds whose routines make those stores.
// Another kind at such a site is left to the unreviewed message.
bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const auto found = std::find_if(kRecipes.begin(), kRecipes.end(), [&](const SiteRecipe& r) {
        return r.pc == pc && id.kind >= r.first_kind && id.kind <= r.last_kind;
    });
    if (found == kRecipes.end()) {
        return false;
    }
    switch (found->recipe) {
        case Recipe::kGrow:
        case Recipe::kShrink:
            size_ramp(rdram, ctx, id, found->recipe == Recipe::kGrow);
            break;
        case Recipe::kYawToHeading:
            yaw_to_heading(rdram, ctx, id);
            break;
        case Recipe::kHelperTurn:
            helper_turn(rdram, ctx, id);
            break;
        case Recipe::kClimbSpin:
            climb_spin(rdram, ctx, id);
            break;
        case Recipe::kNothing:
            break;
    }
    return true;
}

// The climb speeds up from where the back-off's slowing of the same call began, when the back-off
// handed over to the climb in it: the tick's line runs from the speed the tick found.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    if (pc != site::kDiverClimbSite || id.kind != 271) {
        return;
    }
    if (const std::optional<Equation> back_off = current(rdram, id.work)) {
        e.start = back_off->start;
        e.rate = static_cast<double>(e.end) - static_cast<double>(e.start);
    }
}

// Where its routines copy the scale x into the scale z, and into the scale y.
constexpr auto kScaleZCopySites =
    std::to_array<std::uint32_t>({site::kBiterShrinkZSite, site::kStraferShrinkZSite, site::kDiverSquashZSite});
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>({site::kBiterShrinkYSite, site::kStraferShrinkYSite});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 269, 271}, {kRom, 277, 282}});

// Kinds 269 and 270 hold their height through the second state's first sub-state.
void built_record(const GuestMemory& mem, const EnemyActorIdentity& id, const EnemyStateBefore& before,
                  std::int32_t state_now, Period& r) {
    if ((id.kind == 269 || id.kind == 270) && before.object_state == 2 && state_now == 2 &&
        mem.s16(id.work + work_counter(0)) == 1) {
        r.axis_overrides[1] = {r.end_position[1], 1};
    }
}

constexpr EnemySectionRiders kRiders{.built_record = built_record};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 31,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 36,
                                            .late_store_terms = store_terms,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .after_rate = after_rate,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section31_terms
