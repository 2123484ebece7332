// The bespoke term recipes: the height blends of the twin main creatures and the waves, approaches
// and ramps of single sites.

#include "enemy_term_recipes.h"

#include "native/game_ram.h"

#include "enemy_sections.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_signature.h"
#include "native/enemies/enemy_stores.h"

#include "../float_bits.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "game/section04/hook_sites.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace velm::native_enemy {

namespace enemy_term_recipes {

namespace rom = enemy_section;

constexpr std::uint32_t kHeightOffset = 0xA0;
// The player's object record, whose position the aims look at.
constexpr std::uint32_t kPlayerObjectWord = game::section03::kPlayerObject;

// Where a blend of kind 9 takes its target from.
enum class BlendTarget : std::uint8_t { kFixed, kWork58, kWork5C };
// Which equation the blend follows while it lasts.
enum class BlendOperand : std::uint8_t { kNone, kCurrentWork58, kOwnRecordWork58, kCurrentWork58ByParity };

struct BlendSite {
    std::uint32_t section_rom;
    std::uint32_t pc;
    std::uint32_t counter_offset;
    std::uint32_t value_register;
    // The phase is the counter plus this; the amplitude is `amplitude`, or −counter − 1 when
    // `amplitude_from_counter` is set.
    double phase_shift;
    bool amplitude_from_counter;
    double amplitude;
    double amplitude2;
    BlendTarget target;
    double fixed_target;
    BlendOperand operand;
};

constexpr auto kBlendSites = std::to_array<BlendSite>({
    {rom::k34, 0x802255DC, 54, 0, 1.0, true, 0.0, 1.0, BlendTarget::kFixed, 430.0, BlendOperand::kNone},
    {rom::k34, 0x80225B78, 54, 2, 1.0, true, 0.0, 1.0, BlendTarget::kWork58, 0.0, BlendOperand::kNone},
    {rom::k34, 0x802266CC, 54, 2, 1.0, true, 0.0, 1.0, BlendTarget::kWork58, 0.0, BlendOperand::kNone},
    {rom::k34, 0x8021E4AC, 54, 0, -1.0, false, 5.0, 0.0, BlendTarget::kWork58, 0.0, BlendOperand::kCurrentWork58},
    {rom::k34, 0x8021FAA4, 54, 0, -1.0, false, 5.0, 0.0, BlendTarget::kWork58, 0.0, BlendOperand::kCurrentWork58},
    {rom::k34, 0x8022843C, 52, 2, -1.0, false, 4.0, 0.0, BlendTarget::kWork58, 0.0, BlendOperand::kOwnRecordWork58},
    {rom::k38, 0x80224B28, 54, 0, 1.0, true, 0.0, 1.0, BlendTarget::kFixed, 430.0, BlendOperand::kNone},
    {rom::k38, 0x80225130, 54, 2, 1.0, true, 0.0, 1.0, BlendTarget::kWork58, 0.0, BlendOperand::kNone},
    {rom::k38, 0x80225D78, 54, 2, 1.0, true, 0.0, 1.0, BlendTarget::kWork58, 0.0, BlendOperand::kNone},
    {rom::k38, 0x802275A0, 52, 0, -1.0, false, 4.0, 0.0, BlendTarget::kWork5C, 0.0, BlendOperand::kNone},
    {rom::k38, 0x802275F4, 52, 0, -1.0, false, 4.0, 0.0, BlendTarget::kWork5C, 0.0, BlendOperand::kNone},
    {rom::k38, 0x80223774, 54, 0, -1.0, false, -5.0, 0.0, BlendTarget::kFixed, 330.0, BlendOperand::kNone},
    {rom::k38, 0x80223788, 54, 0, -1.0, false, -5.0, 0.0, BlendTarget::kFixed, 330.0, BlendOperand::kNone},
    {rom::k38, 0x80227B40, 52, 2, -1.0, false, 4.0, 0.0, BlendTarget::kWork58, 0.0, BlendOperand::kCurrentWork58},
    {rom::k38, 0x8021E3D0, 54, 0, -1.0, false, 5.0, 0.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kCurrentWork58ByParity},
    {rom::k38, 0x8021F5AC, 54, 0, -1.0, false, 5.0, 0.0, BlendTarget::kWork58, 0.0,
     BlendOperand::kCurrentWork58ByParity},
});

const Period* own_record(const EnemyActorIdentity& id) {
    const std::optional<Period>& entry = native_enemy_stores().periods[*native_enemy_slot_of(id.object)];
    return entry && entry->identity == id ? &*entry : nullptr;
}

// The height blended toward a bounce or a landing: it starts from the height the word holds now,
// not from the blend's own value at u = 0.
void blend(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, const BlendSite& site) {
    const GuestMemory mem{rdram};
    const std::uint32_t height = id.object + kHeightOffset;
    const double n = static_cast<double>(mem.s16(id.work + site.counter_offset));
    Equation e;
    e.address = static_cast<std::int32_t>(height);
    e.kind = 9;
    e.start = mem.f32(height);
    e.end = guest_fpr_s(ctx, site.value_register);
    e.phase = n + site.phase_shift;
    e.amplitude = site.amplitude_from_counter ? -n - 1.0 : site.amplitude;
    e.amplitude2 = site.amplitude2;
    e.bias = site.target == BlendTarget::kFixed    ? site.fixed_target
             : site.target == BlendTarget::kWork58 ? static_cast<double>(mem.f32(id.work + 88))
                                                   : static_cast<double>(mem.f32(id.work + 92));
    const std::int32_t target_address = static_cast<std::int32_t>(id.work + 88);
    std::optional<Equation> operand;
    switch (site.operand) {
        case BlendOperand::kNone:
            break;
        case BlendOperand::kCurrentWork58:
        case BlendOperand::kCurrentWork58ByParity:
            operand = native_enemy_recorded_copy(rdram, target_address);
            break;
        case BlendOperand::kOwnRecordWork58:
            if (const Period* record = own_record(id)) {
                const auto found =
                    std::find_if(record->equations.begin(), record->equations.end(), [&](const Equation& q) {
                        return q.address == target_address && float_bits(q.end) == mem.u32(id.work + 88);
                    });
                if (found != record->equations.end()) {
                    operand = *found;
                }
            }
            break;
    }
    if (operand) {
        e.operand_a = std::make_shared<const Equation>(*operand);
    }
    if (site.operand == BlendOperand::kCurrentWork58ByParity && operand) {
        const Period* record = own_record(id);
        if (record != nullptr && record->signature.size() > 4 &&
            (record->signature[4] & 1u) == (static_cast<std::uint64_t>(static_cast<std::int64_t>(n)) & 1u)) {
            e.kind = 14;
            e.amplitude = 1.0;
            e.bias = static_cast<double>(e.end) - static_cast<double>(operand->end);
        }
    }
    native_enemy_record_equation(e);
}

Equation fresh(std::uint32_t address, std::uint32_t kind, float start, float end) {
    Equation e;
    e.address = static_cast<std::int32_t>(address);
    e.kind = kind;
    e.start = start;
    e.end = end;
    return e;
}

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

// Section 31's ramps of kinds 281 and 282, a hundredth a tick up to 1 or down to a half.
bool section31_ramp(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k31 || (id.kind != 281 && id.kind != 282) || (pc != 0x802218D4 && pc != 0x80221EC4)) {
        return false;
    }
    const float start = GuestMemory{rdram}.f32(id.work + 92);
    const bool rising = pc == 0x802218D4;
    const float f0 = guest_fpr_s(ctx, 0);
    Equation e = fresh(id.work + 92, 27, start, rising ? std::min(1.0f, f0) : std::max(0.5f, f0));
    e.phase = static_cast<double>(start);
    e.rate = rising ? 0.009999999776482582 : -0.009999999776482582;
    e.lower_clamp = rising ? std::min(static_cast<double>(start), 0.0) : 0.5;
    e.upper_clamp = rising ? 1.0 : std::max(static_cast<double>(start), 1.0);
    native_enemy_record_equation(e);
    return true;
}

// A value scaled by a ratio each tick; section 38's scaled turn rate composes with the approach
// recorded for it earlier in the routine.
bool scaled_value(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    std::uint32_t offset = 0;
    std::uint32_t ratio = 0;
    if (id.section_rom == rom::k34 && pc == 0x80227700) {
        offset = 0;
        ratio = 0x802295B8;
    } else if (id.section_rom == rom::k16 && pc == 0x80231730) {
        offset = 92;
        ratio = 0x80231EC0;
    } else if (id.section_rom == rom::k38 && pc == 0x802265E8) {
        offset = 96;
        ratio = 0x80228BE0;
    } else {
        return false;
    }
    const std::uint32_t address = id.work + offset;
    const double c = native_enemy_game_double(rdram, ratio);
    Equation e = fresh(address, 30, GuestMemory{rdram}.f32(address), guest_fpr_s(ctx, 0));
    e.base = c;
    if (pc == 0x802265E8) {
        const std::optional<Equation> approach = native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(address));
        if (approach && approach->kind == 25) {
            e.kind = 25;
            e.start = approach->start;
            e.base = c * approach->base;
            e.bias = c * (1.0 - approach->base) * approach->bias / (1.0 - c * approach->base);
        }
    }
    native_enemy_record_equation(e);
    return true;
}

// Section 43's bounce of kinds 395 and 397, turning over every tick of its counter.
bool section43_bounce(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k43 || (id.kind != 395 && id.kind != 397) || pc != 0x8022EBB0) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::int16_t n = mem.s16(id.work + 54);
    Equation e = fresh(id.object + kHeightOffset, 36, mem.f32(id.object + kHeightOffset), guest_fpr_s(ctx, 2));
    e.phase = static_cast<double>(n);
    e.amplitude = (n % 2) != 0 ? -1.0 : 1.0;
    native_enemy_record_equation(e);
    return true;
}

std::shared_ptr<const Equation> shared(const Equation& e) { return std::make_shared<const Equation>(e); }

// A term whose start is its own value at u = 0.
void record_evaluated(Equation e) {
    e.start = e.evaluate(0.0);
    native_enemy_record_equation(e);
}

double counter(const GuestMemory& mem, std::uint32_t work, std::uint32_t offset) {
    return static_cast<double>(mem.s16(work + offset));
}

// Section 35's bounce of its height, 30 of its counter a tick, shrinking by one a tick.
bool section35_bounce(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k35 || pc != 0x8021E354) {
        return false;
    }
    const GuestMemory mem{rdram};
    Equation e = fresh(id.object + kHeightOffset, 8, 0.0f, guest_fpr_s(ctx, 2));
    e.rate = 30.0;
    e.phase = counter(mem, id.work, 52) - 30.0;
    e.bias = -50.0;
    e.amplitude = static_cast<double>(mem.f32(id.work + 88) + 1.0f);
    e.amplitude2 = -1.0;
    e.scale = native_enemy_game_double(rdram, 0x80221278);
    record_evaluated(e);
    return true;
}

// Section 33's waves: its swing (kind 16) and its scales that follow the swing (kind 14).
bool section33_waves(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k33) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (pc == 0x8021F080) {
        Equation e = fresh(id.work + 88, 16, 0.0f, guest_fpr_s(ctx, 0));
        e.phase = counter(mem, id.work, 52) - 12.0;
        e.rate = 12.0;
        e.scale = native_enemy_game_double(rdram, 0x80220E70);
        e.amplitude = native_enemy_game_double(rdram, 0x80220E78);
        e.bias = native_enemy_game_double(rdram, 0x80220E88);
        e.bias2 = native_enemy_game_double(rdram, 0x80220E80);
        record_evaluated(e);
        return true;
    }
    if (pc != 0x8021F0B8 && pc != 0x8021F0BC && pc != 0x8021F0D0) {
        return false;
    }
    if (const std::optional<Equation> swing =
            native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + 88))) {
        Equation e = fresh(id.object + (pc == 0x8021F0B8 ? 28 : 24), 14, 0.0f, guest_fpr_s(ctx, 0));
        e.operand_a = shared(*swing);
        e.amplitude = 1.0;
        e.bias = native_enemy_game_double(rdram, 0x80220E90);
        record_evaluated(e);
    }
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

// Section 30 kind 320 sways its heading about the turn recorded for it.
bool section30_sway(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k30 || id.kind != 320 || pc != 0x80220F54) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t heading = id.work + 4;
    Equation turn = native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(heading));
    if (native_enemy_find_recorded_current(rdram, static_cast<std::int32_t>(heading)) == nullptr) {
        turn.kind = 19;
    }
    Equation e = fresh(heading, 24, 0.0f, guest_fpr_s(ctx, 0));
    e.operand_a = shared(turn);
    e.phase = counter(mem, id.work, 56) - 20.0;
    e.rate = 20.0;
    e.amplitude = 15.0;
    e.scale = native_enemy_game_double(rdram, 0x802212C8);
    record_evaluated(e);
    return true;
}

// Section 16 kind 398 orbits at the angle recorded for it; section 36 mirrors its recorded pitch.
bool operand_orbits(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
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
    if (id.section_rom == rom::k36 && pc == 0x8021E184) {
        if (const std::optional<Equation> pitch =
                native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + 12))) {
            Equation e = fresh(id.work + 12, 7, 0.0f, guest_fpr_s(ctx, 0));
            e.operand_a = shared(*pitch);
            record_evaluated(e);
        }
        return true;
    }
    return false;
}

// Section 34's orbit of its x (sine) or z (cosine) at the recorded angle and radius.
bool section34_orbit(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k34 || (pc != 0x8021DC04 && pc != 0x8021DC34)) {
        return false;
    }
    const bool x = pc == 0x8021DC04;
    Equation e = fresh(id.object + (x ? 156 : 164), 10, 0.0f, guest_fpr_s(ctx, 0));
    e.selector = x ? 0 : 2;
    e.operand_a = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + 92)));
    e.operand_b = shared(native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + 88)));
    e.scale = native_enemy_game_double(rdram, 0x802292D0);
    record_evaluated(e);
    return true;
}

// Section 34's rotations of its height and tilts by its turn counter.
bool section34_rotation(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k34 || (pc != 0x80224EBC && pc != 0x80224F60 && pc != 0x80224F74 && pc != 0x80225090)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t address = id.object + (pc == 0x80224F74 ? 12 : pc == 0x80225090 ? 20 : 160);
    const bool reversed = mem.s16(id.work + 58) != 0;
    const double v = reversed ? -counter(mem, id.work, 54) : counter(mem, id.work, 54);
    const double e_end = native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(id.work + 100)).end;
    double k = 0.0;
    switch (pc) {
        case 0x80224EBC:
            k = -native_enemy_game_double(rdram, 0x802294C8);
            break;
        case 0x80224F60:
            k = native_enemy_game_double(rdram, 0x802294C8);
            break;
        case 0x80224F74:
            k = native_enemy_game_double(rdram, 0x802294D0) * (reversed ? 1.0 : -1.0);
            break;
        default:
            k = native_enemy_game_double(rdram, 0x802294F0) * (mem.s16(id.work + 54) < 1 ? 1.0 : -1.0);
            break;
    }
    Equation e = fresh(address, pc == 0x80224EBC || pc == 0x80224F60 ? 11 : 12, mem.f32(address), guest_fpr_s(ctx, 0));
    e.rate = v;
    e.phase = pc == 0x80225090 ? e_end - v : e_end - 2.0 * v;
    e.scale = native_enemy_game_double(rdram, 0x802294E8);
    e.amplitude = static_cast<double>(mem.f32(id.work + 96)) * k;
    native_enemy_record_equation(e);
    return true;
}

// The twin main creatures' yaw turned by a decaying or scaled turn rate recorded before.
bool decaying_turn(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const bool first = id.section_rom == rom::k34 && pc == 0x80226F0C;
    const bool second = id.section_rom == rom::k38 && pc == 0x80226614;
    if (!first && !second) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::int32_t rate_address = static_cast<std::int32_t>(id.work + 96);
    std::optional<Equation> source =
        first ? native_enemy_recorded_copy(rdram, rate_address)
              : std::optional<Equation>{native_enemy_recorded_or_constant(rdram, rate_address)};
    Equation e = fresh(id.object + 16, 19, mem.f32(id.object + 16), guest_fpr_s(ctx, 0));
    if (source && source->kind == 25) {
        e.kind = 13;
        e.bias = source->bias;
        e.amplitude = static_cast<double>(source->start) - source->bias;
        e.base = source->base;
    } else if (second && source->kind == 30) {
        e.kind = 33;
        e.rate = source->start;
        e.base = source->base;
    } else {
        e.rate = second ? static_cast<double>(source->end) : static_cast<double>(mem.f32(id.work + 96));
    }
    native_enemy_record_equation(e);
    return true;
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

// Section 38's aims: its yaw toward the player and its pitch toward the point (0, 80, 0), from its
// own recorded position.
bool section38_aim(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k38 || (pc != 0x80221A50 && pc != 0x80226E78)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const bool yaw = pc == 0x80221A50;
    Equation e = fresh(id.object + (yaw ? 16 : 12), yaw ? 3 : 4, 0.0f, guest_fpr_s(ctx, 0));
    e.operand_a = shared(native_enemy_axis_follow_equation(rdram, id, id.object, 0));
    e.operand_b = shared(native_enemy_axis_follow_equation(rdram, id, id.object, 2));
    e.operand_c = shared(native_enemy_axis_follow_equation(rdram, id, id.object, 1));
    e.scale = native_enemy_game_double(rdram, 0x80228AA0);
    if (yaw) {
        const std::uint32_t player = mem.u32(kPlayerObjectWord);
        if (!native_game_ram::inside(player, 4, 168)) {
            return true;
        }
        e.bias = static_cast<double>(mem.f32(player + 156));
        e.amplitude = static_cast<double>(mem.f32(player + 164));
        e.bias2 = static_cast<double>(mem.f32(player + 160)) + 60.0;
    } else {
        e.pitch_factor = 1.0;
        e.bias2 = 80.0;
    }
    record_evaluated(e);
    return true;
}

const Period* engaged_record(std::uint8_t* rdram, std::int32_t index) {
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, index);
    if (!parent.found) {
        return nullptr;
    }
    const std::optional<Period>& entry = native_enemy_stores().periods[*native_enemy_slot_of(parent.identity.object)];
    return entry && entry->identity == parent.identity ? &*entry : nullptr;
}

// Section 38's rider bobs above its parent's height, following the parent's record when it has one.
bool section38_bob(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k38 || pc != 0x802218F8) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::int32_t index = native_enemy_parent_index(rdram, id);
    if (index < 30 || index >= 600) {
        return true;
    }
    const std::uint32_t p = game::section03::object_record_address(index);
    const double x = (mem.s16(id.work + 68) & 1) != 0 ? 10.0 : -10.0;
    Equation e = fresh(id.object + kHeightOffset, 20, 0.0f, guest_fpr_s(ctx, 0));
    e.rate = x;
    e.phase = counter(mem, id.work, 52) - x;
    e.amplitude = 10.0;
    e.scale = native_enemy_game_double(rdram, 0x80228AA8);
    e.bias = static_cast<double>(mem.f32(p + kHeightOffset)) - static_cast<double>(mem.f32(id.work + 96));
    const EnemyRecordingFlags& flags = native_enemy_recording_flags();
    const Period* record = engaged_record(rdram, index);
    if (flags.open && record != nullptr && float_bits(record->refresh_position[1]) == mem.u32(p + kHeightOffset)) {
        e.kind = 0;
        e.bias = -static_cast<double>(mem.f32(id.work + 96));
        e.reference = native_enemy_period_snapshot(*record);
        e.time_offset = (static_cast<double>(record->origin) - static_cast<double>(flags.slice.offset)) /
                        static_cast<double>(flags.slice.tick_length);
    }
    record_evaluated(e);
    return true;
}

// Section 33's scale pulses with its parent's animation: the distance the parent's model moved
// since this enemy's last record.
bool section33_pulse(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k33 || pc != 0x8021EF2C) {
        return false;
    }
    const float f0 = guest_fpr_s(ctx, 0);
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, native_enemy_parent_index(rdram, id));
    const std::optional<Period>& own = native_enemy_stores().periods[*native_enemy_slot_of(id.object)];
    if (!parent.found || !own || own->identity != id || !(f0 > 0.0f)) {
        return true;
    }
    const auto& now_samples = native_enemy_stores().latched_samples;
    const auto now = now_samples.find(parent.identity.model);
    const auto then = own->model_samples.find(parent.identity.model);
    if (now == now_samples.end() || then == own->model_samples.end() ||
        now->second.animation_serial != then->second.animation_serial || then->second.distance > now->second.distance) {
        return true;
    }
    const float f20 = guest_fpr_s(ctx, 20);
    Equation e = fresh(id.object + 28, 15, 0.0f, f20);
    e.rate = now->second.distance - then->second.distance;
    e.phase = static_cast<double>(f20 * f0) - e.rate;
    e.amplitude = 1.0 / static_cast<double>(f0);
    record_evaluated(e);
    return true;
}

}  // namespace enemy_term_recipes

bool native_enemy_term_recipe(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    using namespace enemy_term_recipes;
    const auto site = std::find_if(kBlendSites.begin(), kBlendSites.end(),
                                   [&](const BlendSite& s) { return s.section_rom == id.section_rom && s.pc == pc; });
    if (site != kBlendSites.end()) {
        blend(rdram, ctx, id, *site);
        return true;
    }
    return section4_sway(rdram, ctx, id, pc) || section4_bob(rdram, ctx, id, pc) ||
           section4_climb(rdram, ctx, id, pc) || section11_turn(rdram, ctx, id, pc) ||
           section31_ramp(rdram, ctx, id, pc) || scaled_value(rdram, ctx, id, pc) ||
           section43_bounce(rdram, ctx, id, pc) || section35_bounce(rdram, ctx, id, pc) ||
           section33_waves(rdram, ctx, id, pc) || section11_waves(rdram, ctx, id, pc) ||
           section30_sway(rdram, ctx, id, pc) || operand_orbits(rdram, ctx, id, pc) ||
           section34_orbit(rdram, ctx, id, pc) || section34_rotation(rdram, ctx, id, pc) ||
           decaying_turn(rdram, ctx, id, pc) || section5_positions(rdram, ctx, id, pc) ||
           section38_aim(rdram, ctx, id, pc) || section38_bob(rdram, ctx, id, pc) ||
           section33_pulse(rdram, ctx, id, pc);
}

}  // namespace velm::native_enemy
