// Section 39's own float-store terms in its native home, each recorded over one tick of a
// stand-in routine that stores at the site as the section's routine does: what the routine wrote
// before the store without a hook, the value the hook sees, and what the routine leaves. The
// values between the tick's ends are worked out by a single-precision script doing each step of
// the equation's kind (start, rate, per-tick change; the rotation sum of a half turn; the
// approach's power of the kept share).
#include "../stage_overlays/enemy_term_recording.h"
#include "game/section39/creature.h"
#include "game/section39/hook_sites.h"
#include "game/section39/subordinates.h"

#include <string>

namespace section39_enemy_terms_test {

using namespace enemy_term_recording;
namespace site = game::section39::site;

constexpr std::uint32_t kYaw = 0x10;
constexpr std::uint32_t kPitch = 0x0C;
constexpr std::uint32_t kScaleX = 0x18;
constexpr std::uint32_t kHeight = 0xA0;
constexpr std::uint32_t kStepCounter = 0x34;
constexpr std::uint32_t kCount = 0x36;

const std::vector<TermCase> kTermCases{
    // Once the turn direction answers 0 the routine stores the yaw unchanged and then sets it to
    // exactly 0: the turn ends on 0.
    {"TheEntranceTurnSettlesOnExactlyZero",
     472,
     site::kEntranceTurnSite,
     kYaw,
     3.0f,
     std::nullopt,
     3.0f,
     0.0f,
     {kCount, 0},
     {},
     {{0.0, 0x40400000}, {0.5, 0x3FC00000}, {1.0, 0x00000000}}},
    {"TheShakesPitchTurnsTheShorterWay",
     472,
     site::kShakePitchSite,
     kPitch,
     350.0f,
     std::nullopt,
     5.0f,
     5.0f,
     {kCount, 3},
     {},
     {{0.0, 0x43AF0000}, {0.5, 0x43B2C000}, {1.0, 0x40A00000}}},
    // The shakes alternate: up 10 on an odd count, down on an even one, back after two ticks.
    {"TheKnockdownShakeRisesOnAnOddCount",
     472,
     site::kShakeHeightSite,
     kHeight,
     100.0f,
     std::nullopt,
     110.0f,
     110.0f,
     {kCount, 1},
     {},
     {{0.0, 0x42C80000}, {0.5, 0x42D20000}, {2.0, 0x42C80000}}},
    {"TheDefeatShakeFallsOnAnEvenStep",
     472,
     site::kDefeatShakeSite,
     kHeight,
     100.0f,
     std::nullopt,
     90.0f,
     90.0f,
     {kStepCounter, 2},
     {},
     {{0.0, 0x42C80000}, {0.5, 0x42BE0000}, {2.0, 0x42C80000}}},
    // The spin's step (100 − count) × factor shrinks by 3 × factor a tick.
    {"TheEntranceSpinSlowsAsItsCounterGrows",
     472,
     site::kEntranceSpinSite,
     kYaw,
     10.0f,
     std::nullopt,
     45.0f,
     45.0f,
     {kCount, 30},
     {{game::section39::kEntranceSpinFactor, 0.5}},
     {{0.0, 0x41200000}, {0.5, 0x41DD8000}, {2.0, 0x429D0000}}},
    {"TheRiseHeightStartsWhereTheTickBegan",
     472,
     site::kRiseHeightSite,
     kHeight,
     91.25f,
     50.0f,
     120.5f,
     120.5f,
     {kCount, 6},
     {},
     {{0.0, 0x42B68000}, {0.5, 0x42D3C000}, {1.0, 0x42F10000}}},
    {"TheGrowerEasesItsScaleTowardItsTarget",
     475,
     site::kGrowScaleXSite,
     kScaleX,
     0.25f,
     std::nullopt,
     0.33000001311302185f,
     0.33000001311302185f,
     {kCount, 0},
     {{game::section39::kGrowTarget, 0.65}, {game::section39::kGrowRate, 0.2}},
     {{0.0, 0x3E800000}, {0.5, 0x3E959F0E}, {1.0, 0x3EA8F5C3}}},
    // On its first tick the grower sets its scale to 0.05 before easing it: the tick is a line
    // from the scale it was created with.
    {"TheGrowersFirstTickIsALineFromItsCreatedScale",
     475,
     site::kGrowScaleXSite,
     kScaleX,
     1.0f,
     0.05f,
     0.17000000178813934f,
     0.17000000178813934f,
     {kCount, 0},
     {{game::section39::kGrowTarget, 0.65}, {game::section39::kGrowRate, 0.2}},
     {{0.0, 0x3F800000}, {0.5, 0x3F15C28F}, {1.0, 0x3E2E147B}}},
};

class Section39EnemyTerms : public EnemyTermRecording {
protected:
    Section39EnemyTerms() : EnemyTermRecording(velm_section39_definition()) {}
};

TEST_P(Section39EnemyTerms, RecordsTheTickAsTheRoutineMakesIt) { expect_recorded_term(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Sites, Section39EnemyTerms, ::testing::ValuesIn(kTermCases),
                         [](const ::testing::TestParamInfo<TermCase>& info) { return std::string{info.param.name}; });

}  // namespace section39_enemy_terms_test
