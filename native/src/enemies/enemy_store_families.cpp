// The float-store families of single sites whose routines have been read.

#include "enemy_store_families.h"

#include "enemy_sections.h"
#include "native/game_ram.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_stores.h"

#include "../float_bits.h"
#include "game/section15/hook_sites.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace velm::native_enemy {

namespace enemy_store_families {

namespace rom = enemy_section;

constexpr std::uint32_t kYawOffset = 0x10;
constexpr std::uint32_t kRotationXOffset = 0x0C;
constexpr std::uint32_t kHeightOffset = 0xA0;
constexpr std::uint32_t kDepthOffset = 0xA4;
constexpr std::uint32_t kWorkHeadingOffset = 0x04;
constexpr std::uint32_t kWorkPitchOffset = 0x0C;
constexpr std::uint32_t kWorkVerticalSpeedOffset = 0x14;
constexpr std::uint32_t kWorkSwingOffset = 0x5C;
// Section 36's wave of the heading about its aim, 10 of its counter a tick.
constexpr std::uint32_t kSection36WaveScale = 0x80222978;
constexpr std::uint32_t kHomeXOffset = 0xBE;
constexpr std::uint32_t kHomeYOffset = 0xC0;
constexpr std::uint32_t kHomeZOffset = 0xC2;
constexpr std::uint32_t kRestOffset = 0x58;
constexpr double kLoopAbove = 50.0;
// Section 34's arm follows the height of its partner, named by pool index in its work block.
constexpr std::uint32_t kPartnerIndexOffset = 0x80;
constexpr std::int32_t kPartnerKind = 411;
// The twin sites of section 37's swing lie this far behind the first ones.
constexpr std::uint32_t kSwingTwinDistance = 0x298C;

// Re-records the current equation of `address` with the new end, as the routine changes a word an
// earlier site of it stored.
void rerecord(std::uint8_t* rdram, std::uint32_t address, float end) {
    if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(address))) {
        copy->end = end;
        native_enemy_record_equation(*copy);
    }
}

float without_full_turn(float value) { return value == 360.0f ? 0.0f : value; }

// A turn the shorter way from the field's value before the store to the value stored.
void record_turn(const GuestMemory& mem, std::uint32_t address, float end) {
    Equation turn;
    turn.address = static_cast<std::int32_t>(address);
    turn.kind = 19;
    turn.start = mem.f32(address);
    turn.end = end;
    turn.rate = std::remainder(static_cast<double>(end) - static_cast<double>(turn.start), 360.0);
    native_enemy_record_equation(turn);
}

bool section11_copy(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k11 || (id.kind != 318 && id.kind != 319)) {
        return false;
    }
    const GuestMemory mem{rdram};
    switch (pc) {
        case 0x8022E250: {
            const std::uint32_t heading = id.work + kWorkHeadingOffset;
            const float end = guest_fpr_s(ctx, 0);
            if (native_enemy_find_recorded_current(rdram, static_cast<std::int32_t>(heading)) != nullptr) {
                rerecord(rdram, heading, end);
            } else if (mem.s16(id.work + 56) == 0 && mem.s16(id.work + 52) == 0) {
                record_turn(mem, heading, end);
            }
            return true;
        }
        case 0x8022E850:
            rerecord(rdram, id.work + kWorkHeadingOffset, without_full_turn(guest_fpr_s(ctx, 0)));
            return true;
        case 0x8022E7F8:
            rerecord(rdram, id.work + kWorkPitchOffset, guest_fpr_s(ctx, 12));
            return true;
        case 0x8022E81C:
            rerecord(rdram, id.work + kWorkPitchOffset, without_full_turn(guest_fpr_s(ctx, 0)));
            return true;
        default:
            return false;
    }
}

// Section 34 moves the depth it has just stored by half a thousand either way.
bool section34_depth_shift(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k34 || (pc != 0x8022501C && pc != 0x8022507C)) {
        return false;
    }
    const std::int32_t depth = static_cast<std::int32_t>(id.object + kDepthOffset);
    if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, depth)) {
        copy->bias = pc == 0x8022501C ? 500.0 : -500.0;
        copy->end = guest_fpr_s(ctx, pc == 0x8022501C ? 0 : 2);
        native_enemy_record_equation(*copy);
    }
    return true;
}

// Section 34's arm follows its partner's height: the partner's own record, evaluated through the
// tick, when the partner's end height is what the arm stores.
bool section34_partner_height(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k34 || pc != 0x80225A48) {
        return false;
    }
    const std::int16_t index = GuestMemory{rdram}.s16(id.work + kPartnerIndexOffset);
    const EnemyActorLookup partner = native_enemy_lookup_index(rdram, index);
    if (!partner.found || partner.identity.kind != kPartnerKind || partner.identity.section_rom != id.section_rom) {
        return true;
    }
    const std::optional<Period>& record = native_enemy_stores().periods[*native_enemy_slot_of(partner.identity.object)];
    const float end = guest_fpr_s(ctx, 0);
    if (!record || record->identity != partner.identity ||
        float_bits(native_enemy_axis_value(*record, 1.0, 1).position) != float_bits(end)) {
        return true;
    }
    Equation follow;
    follow.address = static_cast<std::int32_t>(id.object + kHeightOffset);
    follow.kind = 17;
    follow.reference = native_enemy_period_snapshot(*record);
    follow.selector = 1;
    follow.start = native_enemy_axis_value(*record, 0.0, 1).position;
    follow.end = end;
    native_enemy_record_equation(follow);
    return true;
}

bool section37_swing(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k37) {
        return false;
    }
    const std::uint32_t first = pc >= 0x802210C8 ? pc - kSwingTwinDistance : pc;
    bool closing = true;
    std::uint32_t address = id.work + kWorkSwingOffset;
    unsigned reg = 0;
    switch (first) {
        case 0x8021E73C:
        case 0x8021E800:
        case 0x8021E81C:
            break;
        case 0x8021E7B0:
        case 0x8021E8AC:
            closing = false;
            address = id.object + kRotationXOffset;
            reg = first == 0x8021E7B0 ? 2 : 0;
            break;
        default:
            return false;
    }
    native_enemy_record_equation(native_enemy_swing_wave(rdram, id.work, id.kind, closing,
                                                         static_cast<std::int32_t>(address), guest_fpr_s(ctx, reg)));
    return true;
}

// Sections 35 and 36 make their gravity step themselves; the hook notes it as the step's latch.
bool own_gravity_step(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (!(id.section_rom == rom::k35 && pc == 0x8021E418) && !(id.section_rom == rom::k36 && pc == 0x8021FDD4)) {
        return false;
    }
    native_enemy_stores().vertical_speed_latch = {id.object,
                                                  id.work,
                                                  GuestMemory{rdram}.u32(id.work + kWorkVerticalSpeedOffset),
                                                  float_bits(guest_fpr_s(ctx, 0)),
                                                  1,
                                                  0,
                                                  true};
    return true;
}

// Section 37 aims its heading from its own recorded position, then turns its yaw to it.
bool section37_aimed_heading(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k37 || (pc != 0x8021E980 && pc != 0x8022151C)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float f0 = guest_fpr_s(ctx, 0);
    const std::optional<Equation> x = native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.object + 156));
    const std::optional<Equation> z = native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.object + 164));
    if (x && z) {
        Equation aim;
        aim.address = static_cast<std::int32_t>(id.work + kWorkHeadingOffset);
        aim.kind = 6;
        aim.end = f0;
        aim.operand_a = std::make_shared<const Equation>(*x);
        aim.operand_b = std::make_shared<const Equation>(*z);
        aim.scale = native_enemy_game_double(rdram, 0x80221AE0);
        if (mem.s16(id.work + 60) <= 90) {
            aim.bias = static_cast<double>(mem.f32(id.work + 88));
            aim.amplitude = 0.0;
        } else {
            aim.bias = 0.0;
            aim.amplitude = -600.0 * static_cast<double>(mem.s16(id.work + 62));
        }
        aim.start = aim.evaluate(0.0);
        native_enemy_record_equation(aim);
    }
    if (std::optional<Equation> heading =
            native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + kWorkHeadingOffset))) {
        heading->address = static_cast<std::int32_t>(id.object + kYawOffset);
        heading->end = f0;
        native_enemy_record_equation(*heading);
    }
    return true;
}

// Section 15's kinds 336 to 338 latch a turn share before their speed follows their model's
// animation length.
bool section15_speed(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k15 || id.kind < 336 || id.kind > 338 ||
        (pc != game::section15::site::kSwimmerStrokeSite && pc != game::section15::site::kSwimmerStrokeSpeedSite)) {
        return false;
    }
    std::map<std::int32_t, float>& latched = native_enemy_stores().latched_floats;
    const auto key = static_cast<std::int32_t>(id.work);
    if (pc == 0x802215F0) {
        latched[key] = guest_fpr_s(ctx, 20);
        return true;
    }
    const GuestMemory mem{rdram};
    const auto share = latched.find(key);
    const std::uint32_t q = mem.u32(id.model + 24);
    if (share == latched.end() || !native_game_ram::inside(q, 4, 8)) {
        return true;
    }
    const float rate = mem.f32(id.work + 204);
    const float d = mem.u8(id.work + 201) == 1 ? 0.0f : rate == 0.0f ? 3.0f : rate;
    const float a = mem.f32(q + 4);
    float b = share->second - d;
    if (static_cast<double>(b) > native_enemy_game_double(rdram, 0x80223CA0) * static_cast<double>(a)) {
        b = a - b;
    }
    Equation e;
    e.address = key;
    e.kind = 18;
    e.start = static_cast<float>(native_enemy_game_double(rdram, 0x80223CA8) * static_cast<double>(b));
    e.end = guest_fpr_s(ctx, 0);
    e.rate = static_cast<double>(e.end) - static_cast<double>(e.start);
    native_enemy_record_equation(e);
    return true;
}

// Where a wave of section 7's flying kinds takes its bias from.
enum class WaveBias : std::uint8_t { kNone, kHomeX, kHomeZ, kLoopHeight, kRest };

// A position, yaw or scale of section 7's kinds 388, 389 and 391 on a wave of a halfword counter
// the routine has just stepped: 200 about home on the circle (sine in x, cosine in z), 200 about
// 50 above home in height, 30 either way of where kind 388 rests while it wobbles, or kind 391's
// sizes as it widens, grows and shrinks (the overlay's doubles of their sizes, a step of 5 up and
// then down). The overlay's doubles turn the counts into radians; the height of kind 389's circle
// runs its wave backwards, from the overlay's pair of doubles (0x80224768 less the angle times
// 0x80224760).
struct Section7Wave {
    std::uint32_t kind;
    std::uint32_t pc;
    std::uint32_t counter;
    double step;
    std::uint32_t scale;
    double amplitude;
    // The game's double that is the amplitude instead, or 0.
    std::uint32_t amplitude_double;
    WaveBias bias;
    std::uint32_t wave_kind;
    // Of the object record, or of the work block.
    bool in_work;
    std::uint32_t address;
    bool backwards;
};

constexpr Section7Wave kSection7Waves[] = {
    {388, 0x8022118C, 0x42, 2.0, 0x80224708, 200.0, 0, WaveBias::kHomeX, 20, false, 0x9C, false},
    {388, 0x802211CC, 0x42, 2.0, 0x80224708, 200.0, 0, WaveBias::kHomeZ, 21, false, 0xA4, false},
    {388, 0x80221878, 0x34, 20.0, 0x80224710, 30.0, 0, WaveBias::kRest, 22, false, 0x10, false},
    {389, 0x80221F68, 0x36, 5.0, 0x80224750, 200.0, 0, WaveBias::kLoopHeight, 20, false, 0xA0, false},
    {389, 0x80222028, 0x42, 2.0, 0x80224758, 200.0, 0, WaveBias::kHomeX, 20, false, 0x9C, false},
    {389, 0x80222068, 0x42, 2.0, 0x80224758, 200.0, 0, WaveBias::kHomeZ, 21, false, 0xA4, false},
    {389, 0x802220D8, 0x42, 2.0, 0x80224758, 200.0, 0, WaveBias::kLoopHeight, 20, false, 0xA0, true},
    {391, 0x80223A04, 0x36, 5.0, 0x80224848, 0.0, 0x80224850, WaveBias::kNone, 20, false, 0x18, false},
    {391, 0x80223AB4, 0x36, 5.0, 0x80224858, 0.0, 0x80224860, WaveBias::kNone, 20, false, 0x1C, false},
    {391, 0x80223B48, 0x36, -5.0, 0x80224868, 1.0, 0, WaveBias::kNone, 20, true, 0x58, false},
    {391, 0x80223BA8, 0x36, -5.0, 0x80224868, 0.0, 0x80224870, WaveBias::kNone, 20, false, 0x18, false},
};
constexpr std::uint32_t kSection7WaveU = 0x80224760;
constexpr std::uint32_t kSection7WaveV = 0x80224768;
// Where kinds 388 and 389 set their yaw 90 ahead of their circle's angle.
constexpr std::uint32_t kSection7CircleYawSites[] = {0x802211FC, 0x80222108};

double wave_bias(const GuestMemory& mem, const EnemyActorIdentity& id, WaveBias bias) {
    switch (bias) {
        case WaveBias::kHomeX:
            return mem.s16(id.work + kHomeXOffset);
        case WaveBias::kHomeZ:
            return mem.s16(id.work + kHomeZOffset);
        case WaveBias::kLoopHeight:
            return mem.s16(id.work + kHomeYOffset) + kLoopAbove;
        case WaveBias::kRest:
            return mem.f32(id.work + kRestOffset);
        case WaveBias::kNone:
            break;
    }
    return 0.0;
}

bool section7_waves(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k07 || (id.kind != 388 && id.kind != 389 && id.kind != 391)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    if (std::find(std::begin(kSection7CircleYawSites), std::end(kSection7CircleYawSites), pc) !=
        std::end(kSection7CircleYawSites)) {
        record_turn(mem, id.object + kYawOffset, end);
        return true;
    }
    for (const Section7Wave& wave : kSection7Waves) {
        if (wave.kind != id.kind || wave.pc != pc) {
            continue;
        }
        const double phase_scale = wave.backwards ? -native_enemy_game_double(rdram, kSection7WaveU) : 1.0;
        const double phase_offset = wave.backwards ? native_enemy_game_double(rdram, kSection7WaveV) : 0.0;
        const double amplitude =
            wave.amplitude_double != 0 ? native_enemy_game_double(rdram, wave.amplitude_double) : wave.amplitude;
        const std::uint32_t address = (wave.in_work ? id.work : id.object) + wave.address;
        native_enemy_record_equation(native_enemy_counter_wave(
            rdram, id.work + wave.counter, wave.step, phase_scale, phase_offset, wave.scale, amplitude,
            wave_bias(mem, id, wave.bias), wave.wave_kind, static_cast<std::int32_t>(address), end));
        return true;
    }
    return false;
}

// Section 15's stores whose value a routine of the section or of the object library has just
// computed from the field's own value, or copied from another field:
// - a turn: the heading or the pitch turned toward the player, or round a circle, and the tilt
//   set a quarter turn off the pitch; the shorter way from the value before the store;
// - a copy: the yaw or the tilt set to the heading or the pitch, and kind 335 keeping its heading
//   and pitch for the next tick; the current equation of the source, re-addressed;
// - in place: the pitch folded into a half turn, or a wrapped angle stored back; the field's own
//   current equation ending on the new value.
// A copy or a re-record without a current equation to take records nothing.
enum class Section15Store : std::uint8_t { kTurn, kCopy, kInPlace };

struct Section15Site {
    std::uint32_t pc;
    Section15Store store;
    bool in_work;
    std::uint32_t offset;
    // The copied field, always of the work block.
    std::uint32_t source;
};

constexpr std::uint32_t kWorkHeading = 0x04;
constexpr std::uint32_t kWorkPitch = 0x0C;
constexpr std::uint32_t kWorkVerticalFactor = 0x08;

constexpr Section15Site kSection15Sites[] = {
    // Kind 330.
    {0x8021D974, Section15Store::kTurn, true, kWorkPitch, 0},
    {0x8021D98C, Section15Store::kInPlace, true, kWorkPitch, 0},
    {0x8021DB7C, Section15Store::kCopy, false, kRotationXOffset, kWorkPitch},
    {0x8021DD80, Section15Store::kTurn, true, kWorkPitch, 0},
    {0x8021DD98, Section15Store::kInPlace, true, kWorkPitch, 0},
    {0x8021E070, Section15Store::kTurn, true, kWorkHeading, 0},
    {0x8021E0A8, Section15Store::kCopy, false, kRotationXOffset, kWorkPitch},
    // Kind 331.
    {0x8021E800, Section15Store::kInPlace, true, kWorkPitch, 0},
    {0x8021E83C, Section15Store::kCopy, false, kRotationXOffset, kWorkPitch},
    // Kind 332.
    {0x8021ED50, Section15Store::kTurn, true, kWorkHeading, 0},
    {0x8021EE18, Section15Store::kTurn, true, kWorkHeading, 0},
    {0x8021EF7C, Section15Store::kTurn, true, kWorkHeading, 0},
    {0x8021F1B4, Section15Store::kTurn, true, kWorkHeading, 0},
    {0x8021F334, Section15Store::kTurn, true, kWorkHeading, 0},
    // Kind 333.
    {0x8021F980, Section15Store::kInPlace, true, kWorkPitch, 0},
    // Kind 334.
    {0x802202D0, Section15Store::kTurn, true, kWorkPitch, 0},
    {0x802202DC, Section15Store::kInPlace, true, kWorkPitch, 0},
    {0x8022053C, Section15Store::kTurn, true, kWorkHeading, 0},
    {0x8022055C, Section15Store::kCopy, false, kRotationXOffset, kWorkPitch},
    // Kind 335.
    {0x80220CF4, Section15Store::kTurn, true, kWorkHeading, 0},
    {0x80220D08, Section15Store::kTurn, true, kWorkPitch, 0},
    {0x80220D14, Section15Store::kCopy, true, 0x60, kWorkHeading},
    {0x80220D1C, Section15Store::kCopy, true, 0x64, kWorkPitch},
    // Kind 336.
    {0x802215D4, Section15Store::kTurn, true, kWorkPitch, 0},
    {0x8022168C, Section15Store::kInPlace, true, kWorkPitch, 0},
    {0x802218B4, Section15Store::kTurn, true, kWorkHeading, 0},
    {0x80221938, Section15Store::kTurn, false, kRotationXOffset, 0},
    // Kinds 337 and 338.
    {0x802223F8, Section15Store::kTurn, true, kWorkHeading, 0},
    // Kind 339.
    {0x802230AC, Section15Store::kInPlace, true, kWorkHeading, 0},
    // Kind 340: its heading swings by a sine of its wave count a tick.
    {0x802237A0, Section15Store::kTurn, true, kWorkHeading, 0},
};

bool section15_turns_and_copies(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                std::uint32_t pc) {
    if (id.section_rom != rom::k15) {
        return false;
    }
    const auto site = std::find_if(std::begin(kSection15Sites), std::end(kSection15Sites),
                                   [&](const Section15Site& s) { return s.pc == pc; });
    if (site == std::end(kSection15Sites)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    const std::int32_t address = static_cast<std::int32_t>((site->in_work ? id.work : id.object) + site->offset);
    if (site->store == Section15Store::kTurn) {
        record_turn(mem, static_cast<std::uint32_t>(address), end);
        return true;
    }
    const std::int32_t source =
        site->store == Section15Store::kCopy ? static_cast<std::int32_t>(id.work + site->source) : address;
    if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, source)) {
        copy->address = address;
        copy->end = end;
        native_enemy_record_equation(*copy);
    }
    return true;
}

// Section 15's waves and its one approach:
// - kind 331's pitch and rise are sines of its three phases (work +0x58, +0x5C, +0x60, floats the
//   routine steps at the sites before), the pitch then scaled by 30 or 60 in place;
// - kind 333's pitch and kind 339's heading are waves of halfword counts (work +0x3A stepped by
//   20 before the store, +0x36 stepped by 10 after it, so read a tick ahead of its phase);
// - kind 339 climbs a share of the way to 100 above the player's height.
constexpr std::uint32_t kKind331PhaseScale = 0x80223C08;
constexpr std::uint32_t kKind333WaveScale = 0x80223C38;
constexpr std::uint32_t kKind339WaveScale = 0x80223CD0;
constexpr std::uint32_t kKind339HeightShare = 0x80223CD8;
constexpr std::uint32_t kPlayerHeightCopy = 0x8021BDF4;
constexpr float kKind339AbovePlayer = 100.0f;

bool section15_waves(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k15) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    // Kind 331: a sine of a phase's recorded equation, 1, 20 or 80 high.
    const auto phase_sine = [&](std::uint32_t phase, std::uint32_t address, double amplitude) {
        if (std::optional<Equation> source =
                native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + phase))) {
            Equation e;
            e.kind = 34;
            e.address = static_cast<std::int32_t>(id.work + address);
            e.end = end;
            e.amplitude = amplitude;
            e.scale = native_enemy_game_double(rdram, kKind331PhaseScale);
            e.operand_a = std::make_shared<const Equation>(*source);
            e.start = e.evaluate(0.0);
            native_enemy_record_equation(e);
        }
        return true;
    };
    switch (pc) {
        case 0x8021E674:
            return phase_sine(0x58, kWorkPitch, 1.0);
        case 0x8021E704:
            return phase_sine(0x5C, kWorkVerticalFactor, 20.0);
        case 0x8021E768:
            return phase_sine(0x60, kWorkVerticalFactor, 80.0);
        case 0x8021E6E4:
        case 0x8021E744:
            if (std::optional<Equation> pitch =
                    native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + kWorkPitch))) {
                pitch->amplitude *= pc == 0x8021E6E4 ? 30.0 : 60.0;
                pitch->end = end;
                pitch->start = pitch->evaluate(0.0);
                native_enemy_record_equation(*pitch);
            }
            return true;
        case 0x8021F950:
            native_enemy_record_equation(
                native_enemy_counter_wave_plain(rdram, id.work + 0x3A, 20.0, kKind333WaveScale, 20.0, 0.0, 20,
                                                static_cast<std::int32_t>(id.work + kWorkPitch), end));
            return true;
        case 0x8022308C:
            native_enemy_record_equation(
                native_enemy_counter_wave_plain(rdram, id.work + 0x36, 10.0, kKind339WaveScale, 90.0, 0.0, 20,
                                                static_cast<std::int32_t>(id.work + kWorkHeading), end));
            return true;
        case 0x80223224: {
            Equation e;
            e.kind = 25;
            e.address = static_cast<std::int32_t>(id.object + kHeightOffset);
            e.start = mem.f32(id.object + kHeightOffset);
            e.end = end;
            e.bias = static_cast<double>(mem.f32(kPlayerHeightCopy) + kKind339AbovePlayer);
            e.base = 1.0 - native_enemy_game_double(rdram, kKind339HeightShare);
            native_enemy_record_equation(e);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace enemy_store_families

bool native_enemy_family_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                               std::uint32_t pc) {
    using namespace enemy_store_families;
    if (section11_copy(rdram, ctx, id, pc) || section34_depth_shift(rdram, ctx, id, pc) ||
        section34_partner_height(rdram, ctx, id, pc) || section37_swing(rdram, ctx, id, pc) ||
        own_gravity_step(rdram, ctx, id, pc) || section37_aimed_heading(rdram, ctx, id, pc) ||
        section15_speed(rdram, ctx, id, pc) || section7_waves(rdram, ctx, id, pc) ||
        section15_turns_and_copies(rdram, ctx, id, pc) || section15_waves(rdram, ctx, id, pc)) {
        return true;
    }
    const std::int32_t yaw = static_cast<std::int32_t>(id.object + kYawOffset);
    if (id.section_rom == rom::k38 && pc == 0x8021DB54) {
        native_enemy_record_equation(native_enemy_heading_copy(rdram, id.work, yaw, guest_fpr_s(ctx, 0)));
        return true;
    }
    if (id.section_rom == rom::k36 && pc == 0x8021FB70) {
        const float aim = GuestMemory{rdram}.f32(id.work + 88);
        native_enemy_record_equation(native_enemy_counter_wave_plain(
            rdram, id.work + 52, 10.0, kSection36WaveScale, 45.0, static_cast<double>(aim), 22,
            static_cast<std::int32_t>(id.work + kWorkHeadingOffset), guest_fpr_s(ctx, 0)));
        return true;
    }
    if (id.section_rom == rom::k30 && id.kind == 320 && pc == 0x80220F6C) {
        if (std::optional<Equation> copy =
                native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + kWorkHeadingOffset))) {
            copy->address = yaw;
            copy->end = guest_fpr_s(ctx, 0);
            native_enemy_record_equation(*copy);
        }
        return true;
    }
    return false;
}

}  // namespace velm::native_enemy
