// Section 7's enemy terms: the waves of its flying kinds about home, their yaw ahead of their
// circle, the sizes kind 391 widens, grows and shrinks through, and its yaw and scale copies.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"

#include "game/section03/object_pool.h"
#include "game/section07/addresses.h"
#include "game/section07/circling_creature.h"
#include "game/section07/flying_creature.h"
#include "game/section07/hook_sites.h"
#include "game/section07/spinning_sprout.h"
#include "native/enemies/enemy_work_fields.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace velm::native_enemy::section07_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section07::kRomAddress;

constexpr std::uint32_t kHomeXOffset = game::section03::velm_object_work::home_offset(0);
constexpr std::uint32_t kHomeYOffset = game::section03::velm_object_work::home_offset(1);
constexpr std::uint32_t kHomeZOffset = game::section03::velm_object_work::home_offset(2);
constexpr std::uint32_t kRestOffset = work_value(4);
constexpr double kLoopAbove = 50.0;

// Where a wave of its flying kinds takes its bias from.
enum class WaveBias : std::uint8_t { kNone, kHomeX, kHomeZ, kLoopHeight, kRest };

// A position, yaw or scale of its kinds 388, 389 and 391 on a wave of a halfword counter
// the routine has just stepped: 200 about home on the circle (sine in x, cosine in z), 200 about
// 50 above home in height, 30 either way of where kind 388 rests while it wobbles, or kind 391's
// sizes as it widens, grows and shrinks (the overlay's doubles of their sizes, a step of 5 up and
// then down). The overlay's doubles turn the counts into radians; the height of kind 389's circle
// runs its wave backwards, from the overlay's pair of doubles (0x80224768 less the angle times
// 0x80224760).
struct Wave {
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

constexpr Wave kWaves[] = {
    {388, game::section07::site::kCirclerXSite, 0x42, 2.0, game::section07::kKind388CircleFactor, 200.0, 0,
     WaveBias::kHomeX, 20, false, 0x9C, false},
    {388, game::section07::site::kCirclerZSite, 0x42, 2.0, game::section07::kKind388CircleFactor, 200.0, 0,
     WaveBias::kHomeZ, 21, false, 0xA4, false},
    {388, game::section07::site::kCirclerWobbleSite, 0x34, 20.0, game::section07::kKind388WobbleFactor, 30.0, 0,
     WaveBias::kRest, 22, false, 0x10, false},
    {389, game::section07::site::kFlierRiseSite, 0x36, 5.0, game::section07::kKind389RiseFactor, 200.0, 0,
     WaveBias::kLoopHeight, 20, false, 0xA0, false},
    {389, game::section07::site::kFlierCircleXSite, 0x42, 2.0, game::section07::kKind389CircleFactor, 200.0, 0,
     WaveBias::kHomeX, 20, false, 0x9C, false},
    {389, game::section07::site::kFlierCircleZSite, 0x42, 2.0, game::section07::kKind389CircleFactor, 200.0, 0,
     WaveBias::kHomeZ, 21, false, 0xA4, false},
    {389, game::section07::site::kFlierCircleHeightSite, 0x42, 2.0, game::section07::kKind389CircleFactor, 200.0, 0,
     WaveBias::kLoopHeight, 20, false, 0xA0, true},
    {391, game::section07::site::kSproutWidenXSite, 0x36, 5.0, game::section07::kKind391WidenAngle, 0.0,
     game::section07::kKind391WidenSize, WaveBias::kNone, 20, false, 0x18, false},
    {391, game::section07::site::kSproutGrowSite, 0x36, 5.0, game::section07::kKind391GrowAngle, 0.0,
     game::section07::kKind391GrowSize, WaveBias::kNone, 20, false, 0x1C, false},
    {391, game::section07::site::kSproutModelScaleSite, 0x36, -5.0, game::section07::kKind391ShrinkAngle, 1.0, 0,
     WaveBias::kNone, 20, true, 0x58, false},
    {391, game::section07::site::kSproutShrinkXSite, 0x36, -5.0, game::section07::kKind391ShrinkAngle, 0.0,
     game::section07::kKind391ShrinkSize, WaveBias::kNone, 20, false, 0x18, false},
};
constexpr std::uint32_t kWaveU = game::section07::kKind389WaveU;
constexpr std::uint32_t kWaveV = game::section07::kKind389WaveV;
// Where kinds 388 and 389 set their yaw 90 ahead of their circle's angle.
constexpr std::uint32_t kCircleYawSites[] = {game::section07::site::kCirclerYawSite,
                                             game::section07::site::kFlierCircleYawSite};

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

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if ((id.kind != 388 && id.kind != 389 && id.kind != 391)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    if (std::find(std::begin(kCircleYawSites), std::end(kCircleYawSites), pc) != std::end(kCircleYawSites)) {
        record_turn(mem, id.object + kYawOffset, end);
        return true;
    }
    for (const Wave& wave : kWaves) {
        if (wave.kind != id.kind || wave.pc != pc) {
            continue;
        }
        const double phase_scale = wave.backwards ? -native_enemy_game_double(rdram, kWaveU) : 1.0;
        const double phase_offset = wave.backwards ? native_enemy_game_double(rdram, kWaveV) : 0.0;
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

// Where its routines store into the yaw the heading they have just computed, and copy the scale x
// into the scale z.
constexpr auto kYawCopySites = std::to_array<std::uint32_t>({
    game::section07::site::kCreatureYawSite,
    game::section07::site::kCirclerTalkYawSite,
    game::section07::site::kCirclerReactionYawSite,
    game::section07::site::kFlierTalkYawSite,
    game::section07::site::kFlierReactionYawSite,
    game::section07::site::kLastTalkYawSite,
    game::section07::site::kLastGiveYawSite,
    game::section07::site::kLastReactionYawSite,
});
constexpr auto kScaleZCopySites =
    std::to_array<std::uint32_t>({game::section07::site::kSproutWidenZSite, game::section07::site::kSproutShrinkZSite});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 311, 311}, {kRom, 359, 363}, {kRom, 387, 391}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 7,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 45,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .unreviewed_message = "Unreviewed Native Zimbre mathematical store"};
    return kHome;
}

}  // namespace velm::native_enemy::section07_terms
