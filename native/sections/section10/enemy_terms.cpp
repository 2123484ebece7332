// Section 10's enemy terms: the kinds it covers and the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"
#include "game/section10/hook_sites.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "runtime/guest_memory.h"

#include "game/section00/resource_manager.h"
#include "game/section10/addresses.h"

#include <array>

namespace velm::native_enemy::section10_terms {

namespace site = game::section10::site;

constexpr std::uint32_t kRom = game::section10::kRomAddress;

constexpr std::uint32_t kRollOffset = game::section00::velm_object_record::rotation_offset(2);

// Section 10's roll is latched before the routine changes it and turns from there.
bool roll(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom) {
        return false;
    }
    const GuestMemory mem{rdram};
    std::map<std::int32_t, float>& latched = native_enemy_stores().latched_floats;
    const std::uint32_t saved =
        id.work +
        (pc == site::kSliderTurnMemorySite || pc == site::kSliderTurnAngleSite || pc == site::kSliderTurnKeptSite ? 96
                                                                                                                  : 88);
    const std::int32_t roll = static_cast<std::int32_t>(id.object + kRollOffset);
    switch (pc) {
        case site::kSliderTurnMemorySite:
        case site::kSliderAimMemorySite:
            latched[static_cast<std::int32_t>(saved)] = mem.f32(saved);
            return true;
        case site::kSliderTurnAngleSite:
        case site::kSliderAimAngleSite:
            if (const auto found = latched.find(static_cast<std::int32_t>(saved)); found != latched.end()) {
                Equation turn;
                turn.address = roll;
                turn.kind = 19;
                turn.start = found->second;
                turn.end = guest_fpr_s(ctx, 0);
                turn.rate = std::remainder(static_cast<double>(turn.end) - static_cast<double>(turn.start), 360.0);
                native_enemy_record_equation(turn);
            }
            return true;
        case site::kSliderTurnKeptSite:
        case site::kSliderAimKeptSite:
            if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, roll)) {
                copy->address = static_cast<std::int32_t>(saved);
                copy->end = guest_fpr_s(ctx, 0);
                native_enemy_record_equation(*copy);
            }
            return true;
        default:
            return false;
    }
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return roll(rdram, ctx, id, pc);
}

// As above, where a turn toward the player latched in one call stands in for a missing heading.
constexpr auto kLatchedTurnSites = std::to_array<std::uint32_t>({site::kChargerYawSite, site::kChargerAttackYawSite});
// Where its routines copy the scale x into the scale z.
constexpr auto kScaleZCopySites = std::to_array<std::uint32_t>({site::kSliderGrowZSite, site::kChargerGrowZSite});
// Where its routines copy the scale x into the scale y.
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>({site::kSliderGrowYSite, site::kChargerGrowYSite});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 312, 315}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 10,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 9,
                                            .store_terms = store_terms,
                                            .latched_turn_sites = kLatchedTurnSites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites};
    return kHome;
}

}  // namespace velm::native_enemy::section10_terms
