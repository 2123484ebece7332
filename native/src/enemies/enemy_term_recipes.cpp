// The bespoke term recipes of the sections whose terms have no native home yet: the waves,
// approaches and orbits of single sites (a section's home, enemy_section_home.h, holds its own).

#include "enemy_term_recipes.h"

#include "enemy_sections.h"
#include "enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"

#include "game/section04/hook_sites.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace velm::native_enemy {

namespace enemy_term_recipes {

namespace rom = enemy_section;
using namespace enemy_term_steps;

// Section 4's sway of the heading (or the pitch) of kinds 297 to 299, 20 of its counter a tick.
bool section4_sway(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k04 || id.kind < 297 || id.kind > 299 ||
        (pc != game::section04::site::kProjectileWeaveHeadingSite &&
         pc != game::section04::site::kProjectileWeavePitchSite)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const bool heading = pc == 0x80222918;
    Equation e = fresh(id.work + (heading ? 4 : 12), 22, 0.0f, guest_fpr_s(ctx, 0));
    e.rate = 20.0;
    e.phase = static_cast<double>(mem.s16(id.work + 52)) - 20.0;
    const bool reversed = heading && mem.s16(id.work + 68) != 0;
    e.amplitude = reversed ? -20.0 : 20.0;
    e.scale = native_enemy_game_double(rdram, !heading ? 0x80224720 : reversed ? 0x80224718 : 0x80224710);
    e.bias = static_cast<double>(mem.f32(id.work + (heading ? 88 : 92)));
    e.start = e.evaluate(0.0);
    native_enemy_record_equation(e);
    return true;
}

// Section 4's bob of kinds 341 and 342 while asleep: 10 above the ground and 10 times the sine of
// a phase in whole degrees that the routine has just stepped by 10, times the overlay's factor.
// The bob itself is the word at work +0x58, stored just before.
bool section4_bob(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k04 || (id.kind >= 297 && id.kind <= 299) ||
        (pc != game::section04::site::kChargerBobHeightSite && pc != game::section04::site::kThrowerAsleepHeightSite)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    Equation e = fresh(id.object + kHeightOffset, 20, 0.0f, end);
    e.rate = 10.0;
    e.phase = static_cast<double>(mem.s16(id.work + 52)) - 10.0;
    e.amplitude = 10.0;
    e.scale = native_enemy_game_double(rdram, pc == 0x8021DA28 ? 0x80224630 : 0x80224640);
    e.bias = static_cast<double>(end) - static_cast<double>(mem.f32(id.work + 88));
    e.start = e.evaluate(0.0);
    native_enemy_record_equation(e);
    return true;
}

// Section 4's climb toward a height above where the enemy stands, by a share of the way a tick.
bool section4_climb(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k04 || (id.kind >= 297 && id.kind <= 299) ||
        (pc != game::section04::site::kChargerSettleSite && pc != game::section04::site::kThrowerWakingHeightSite)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float start = mem.f32(id.object + kHeightOffset);
    Equation e = fresh(id.object + kHeightOffset, 25, start, guest_fpr_s(ctx, 0));
    e.bias = static_cast<double>(mem.f32(id.work + 88) + start);
    e.base = 1.0 - native_enemy_game_double(rdram, pc == 0x8021DAC4 ? 0x80224638 : 0x80224648);
    native_enemy_record_equation(e);
    return true;
}

// Section 11's turn of kinds 318 and 319 toward an offset heading, by a share a tick.
bool section11_turn(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k11 || (id.kind != 318 && id.kind != 319) || (pc != 0x8022E23C && pc != 0x8022E7CC)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const bool first = pc == 0x8022E23C;
    const float start = mem.f32(id.work + 4);
    Equation e = fresh(id.work + 4, 26, start, guest_fpr_s(ctx, first ? 12 : 2));
    const double c = native_enemy_game_double(rdram, first ? 0x80230670 : 0x80230690);
    e.base = 1.0 - c;
    e.bias = static_cast<double>(mem.f32(id.work + (first ? 96 : 92))) / c + static_cast<double>(start);
    native_enemy_record_equation(e);
    return true;
}

// Section 16's value scaled by a ratio each tick.
bool section16_scaled_value(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k16 || pc != 0x80231730) {
        return false;
    }
    native_enemy_record_equation(scaled_value(rdram, ctx, id, 92, 0x80231EC0));
    return true;
}

// Section 11's circling of kinds 318 and 319: the position about its centre, and its rise speed.
bool section11_waves(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k11) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (pc == 0x8023004C || pc == 0x80230068 || pc == 0x80230084) {
        const std::uint32_t i = (pc - 0x8023004C) / 0x1C;
        const double s = native_enemy_game_double(rdram, 0x80230718);
        const double turn = static_cast<double>(mem.f32(id.work + 88)) * s;
        Equation e = fresh(id.object + 156 + 4 * i, i == 1 ? 20 : 21, 0.0f, guest_fpr_s(ctx, 0));
        e.rate = 2.0;
        e.phase = counter(mem, id.work, 52) - 2.0;
        e.scale = s;
        e.amplitude = i == 1 ? 300.0 : i == 0 ? 300.0 * std::sin(turn) : 300.0 * std::cos(turn);
        e.bias = counter(mem, id.work, 190 + 2 * i);
        record_evaluated(e);
        return true;
    }
    if (id.kind >= 308 && id.kind <= 310 && (pc == 0x8022F564 || pc == 0x8022F568 || pc == 0x8022F56C)) {
        if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + 88))) {
            copy->address = static_cast<std::int32_t>(id.object + (pc == 0x8022F564 ? 32 : pc == 0x8022F568 ? 28 : 24));
            copy->end = guest_fpr_s(ctx, 2);
            copy->kind = 23;
            copy->bias = native_enemy_game_double(rdram, 0x802306F0);
            native_enemy_record_equation(*copy);
        }
        return true;
    }
    if ((id.kind == 318 || id.kind == 319) && pc == 0x8022E310) {
        Equation e = fresh(id.work + 8, 32, 0.0f, guest_fpr_s(ctx, 0));
        e.rate = 13.5;
        e.phase = static_cast<double>(mem.f32(id.work + 88)) - 13.5;
        e.amplitude = 50.0;
        e.scale = native_enemy_game_double(rdram, 0x80230678);
        e.bias = static_cast<double>(guest_fpr_s(ctx, 20));
        e.base = 0.0;
        e.bias2 = static_cast<double>(mem.f32(id.object + kHeightOffset));
        record_evaluated(e);
        return true;
    }
    if ((id.kind == 318 || id.kind == 319) && pc == 0x8022E3E0) {
        const Equation* rise = native_enemy_find_recorded_current(rdram, static_cast<std::int32_t>(id.work + 8));
        if (rise != nullptr && rise->kind == 32) {
            Equation e = *rise;
            e.base = 1.0 - native_enemy_game_double(rdram, 0x80230680);
            e.end = guest_fpr_s(ctx, 0);
            record_evaluated(e);
        }
        return true;
    }
    return false;
}

// Section 16 kind 398 orbits at the angle recorded for it.
bool section16_orbit(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    if (id.section_rom == rom::k16 && id.kind == 398 && (pc == 0x8023184C || pc == 0x8023187C)) {
        if (const std::optional<Equation> angle =
                native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + 88))) {
            Equation e = fresh(id.object + (pc == 0x8023184C ? 156 : 164), pc == 0x8023184C ? 34 : 35, 0.0f,
                               guest_fpr_s(ctx, 0));
            e.operand_a = shared(*angle);
            e.amplitude = static_cast<double>(mem.f32(id.work + 96));
            e.scale = native_enemy_game_double(rdram, 0x80231EC8);
            record_evaluated(e);
        }
        return true;
    }
    return false;
}

// Section 5 kind 272's positions about its centre: waves of the swing recorded for it, and the
// centre followed through the recorded radius.
bool section5_positions(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k05 || id.kind != 272) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t swing_sites[] = {0x8022ED00, 0x8022EDC4, 0x8022ED78};
    const std::uint32_t sum_sites[] = {0x8022EE98, 0x8022EEC0, 0x8022EEF0};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::uint32_t position = id.object + 156 + 4 * i;
        if (pc == swing_sites[i]) {
            if (std::optional<Equation> swing =
                    native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + 100))) {
                const double d = native_enemy_game_double(rdram, 0x80230880);
                const double yaw = static_cast<double>(mem.f32(id.object + 16)) * d;
                const double g = i == 0 ? std::cos(yaw) : i == 1 ? -1.0 : std::sin(yaw);
                Equation e = *swing;
                e.address = static_cast<std::int32_t>(position);
                e.end = guest_fpr_s(ctx, 0);
                e.kind = i == 1 ? 29 : 28;
                e.switch_point = swing->amplitude;
                e.switch_shift = d;
                e.bias = static_cast<double>(mem.f32(position));
                e.amplitude = 40.0 * counter(mem, id.work, 68) * g;
                native_enemy_record_equation(e);
            }
            return true;
        }
        if (pc == sum_sites[i]) {
            Equation e = fresh(position, 31, 0.0f, guest_fpr_s(ctx, 4));
            e.operand_a = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(position)));
            e.operand_b = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + 96)));
            e.bias = counter(mem, id.work, 190 + 2 * i);
            record_evaluated(e);
            return true;
        }
    }
    return false;
}

}  // namespace enemy_term_recipes

bool native_enemy_term_recipe(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    using namespace enemy_term_recipes;
    return section4_sway(rdram, ctx, id, pc) || section4_bob(rdram, ctx, id, pc) ||
           section4_climb(rdram, ctx, id, pc) || section11_turn(rdram, ctx, id, pc) ||
           section16_scaled_value(rdram, ctx, id, pc) || section11_waves(rdram, ctx, id, pc) ||
           section16_orbit(rdram, ctx, id, pc) || section5_positions(rdram, ctx, id, pc);
}

}  // namespace velm::native_enemy
