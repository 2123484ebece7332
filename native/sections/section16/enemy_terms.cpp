// Section 16's enemy terms: the kinds it covers, alone and beside other sections, the store rows its
// sites need, its yaw and scale copies, and its terms of the stores no row states.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"
#include "runtime/guest_memory.h"

#include "game/section00/resource_manager.h"
#include "game/section16/addresses.h"
#include "game/section16/hook_sites.h"
#include "game/section16/hovering_creatures.h"

#include <array>
#include <cmath>

namespace velm::native_enemy::section16_terms {

constexpr std::uint32_t kRom = game::section16::kRomAddress;

using namespace enemy_term_steps;

namespace site = game::section16::site;

// Section 16's value scaled by a ratio each tick.
bool scaled_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || pc != site::kCirclerDecaySite) {
        return false;
    }
    native_enemy_record_equation(scaled_value(rdram, ctx, id, 92, game::section16::kCirclerDecay));
    return true;
}

// Section 16 kind 398 orbits at the angle recorded for it.
bool orbit(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    if (id.section_rom == kRom && id.kind == 398 && (pc == site::kCirclerXSite || pc == site::kCirclerZSite)) {
        if (const std::optional<Equation> angle =
                native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + work_value(4)))) {
            const bool x = pc == site::kCirclerXSite;
            Equation e = fresh(id.object + (x ? 156 : 164), x ? 34 : 35, 0.0f, guest_fpr_s(ctx, 0));
            e.operand_a = shared(*angle);
            e.amplitude = static_cast<double>(mem.f32(id.work + work_value(6)));
            e.scale = native_enemy_game_double(rdram, game::section16::kCirclerRadians);
            record_evaluated(e);
        }
        return true;
    }
    return false;
}

// A value turned toward the player the shorter way, at `address`.
void turn_toward(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address) {
    const float start = GuestMemory{rdram}.f32(address);
    const float end = guest_fpr_s(ctx, 0);
    Equation e = fresh(address, 19, start, end);
    e.rate = std::remainder(static_cast<double>(end) - static_cast<double>(start), 360.0);
    native_enemy_record_equation(e);
}

// A value approaching `target` by the game double at `factor` a tick, at `address`; `wrapped` for an
// angle, which approaches the shorter way.
void approach(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, double target, std::uint32_t factor,
              bool wrapped) {
    const float start = GuestMemory{rdram}.f32(address);
    Equation e = fresh(address, wrapped ? 26 : 25, start, guest_fpr_s(ctx, 0));
    e.bias = wrapped ? static_cast<double>(start) + std::remainder(target - static_cast<double>(start), 360.0) : target;
    e.base = 1.0 - native_enemy_game_double(rdram, factor);
    native_enemy_record_equation(e);
}

// A line from the tick's start to the stored value, at `address`.
void line(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address) {
    const float start = GuestMemory{rdram}.f32(address);
    const float end = guest_fpr_s(ctx, 0);
    Equation e = fresh(address, 18, start, end);
    e.rate = static_cast<double>(end) - static_cast<double>(start);
    native_enemy_record_equation(e);
}

// The pitches turned toward the player, the creatures' down state tilting toward 60 and turning
// toward the yaw it keeps, and the prop's scale as it grows and shrinks.
bool creature_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom) {
        return false;
    }
    constexpr double kTilt = 60.0;
    const bool hoverer = id.kind == 366;
    const std::uint32_t tilt = hoverer ? game::section16::kKind366TiltFactor : game::section16::kKind368TiltFactor;
    const std::uint32_t turn = hoverer ? game::section16::kKind366YawFactor : game::section16::kKind368YawFactor;
    const GuestMemory mem{rdram};
    const game::section00::velm_object_record object{mem, id.object};
    const game::section03::velm_object_work work{mem, id.work};
    switch (pc) {
        case site::kLeaperChasePitchSite:
        case site::kShotPitchSite:
        case site::kFastShotPitchSite:
            turn_toward(rdram, ctx, work.pitch.address());
            return true;
        case site::kHoverDownTiltXSite:
        case site::kLeaperDownTiltXSite:
            approach(rdram, ctx, object.rotation_x.address(), kTilt, tilt, false);
            return true;
        case site::kHoverDownTiltZSite:
        case site::kLeaperDownTiltZSite:
            approach(rdram, ctx, object.rotation_z.address(), kTilt, tilt, false);
            return true;
        case site::kHoverDownYawSite:
        case site::kLeaperDownYawSite:
            approach(rdram, ctx, object.rotation_y.address(), static_cast<double>(mem.f32(id.work + work_value(4))),
                     turn, true);
            return true;
        case site::kPropGrowXSite:
        case site::kPropShrinkXSite:
            line(rdram, ctx, object.scale_x.address());
            return true;
        default:
            return false;
    }
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return scaled_store(rdram, ctx, id, pc) || orbit(rdram, ctx, id, pc) || creature_terms(rdram, ctx, id, pc);
}

// Where a routine stores into the yaw the heading it has just set, and where the prop copies its
// scale x into its scale z and into its scale y.
constexpr auto kYawCopySites =
    std::to_array<std::uint32_t>({site::kHoverWanderYawSite, site::kHoverChaseYawSite, site::kHoverShootYawSite,
                                  site::kLeaperWanderYawSite, site::kLeaperChaseYawSite, site::kLeaperShootYawSite,
                                  site::kShotYawSite, site::kFastShotYawSite, site::kMountedYawSite});
constexpr auto kScaleZCopySites = std::to_array<std::uint32_t>({site::kPropGrowZSite, site::kPropShrinkZSite});
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>({site::kPropGrowYSite, site::kPropShrinkYSite});

// Kind 398's rate is scaled by the ratio its work keeps.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    if (id.kind == 398 && pc == site::kCirclerAngleSite) {
        scaled_rate(rdram, id, 92, true, e);
    }
}

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows =
    std::to_array<EnemySiteRow>({{kRom, site::kFerryHalfTurnSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
                                 {kRom, site::kFerryTurnSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>(
    {{kRom, 325, 325}, {kRom, 366, 369}, {kRom, 382, 386}, {kRom, 392, 392}, {kRom, 398, 398}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 512, 512}, {kRom, 584, 584}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 16,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 28,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .after_rate = after_rate,
                                            .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section16_terms
