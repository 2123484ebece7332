// Section 33's own float-store terms in its native home that its store list leaves out, each
// recorded over one tick of a stand-in routine that stores at the site as the section's routine
// does. The values between the tick's ends are worked out by a single-precision script doing each
// step of the equation's kind (an approach keeps the share 1 − factor of the way a tick; a line
// moves from the tick's start to its end).
#include "../stage_overlays/enemy_term_recording.h"
#include "game/section33/hook_sites.h"
#include "game/section33/shots.h"
#include "game/section33/spinners.h"

#include <string>

namespace section33_enemy_terms_test {

using namespace enemy_term_recording;
namespace site = game::section33::site;

constexpr std::uint32_t kScaleXField = 0x18;
constexpr std::uint32_t kScaleYField = 0x1C;

const std::vector<TermCase> kTermCases{
    // A held spinner's scale y stretches toward 6 by the stretch factor while its count is below 8,
    // then shrinks toward 0 by the shrink factor.
    {"TheHeldSpinnerStretchesTowardSix",
     405,
     site::kSpinnerStretchSite,
     kScaleYField,
     1.0f,
     std::nullopt,
     2.5f,
     2.5f,
     {game::section33::kStretchCount, 3},
     {{game::section33::kStretchFactor, 0.3}, {game::section33::kStretchShrinkFactor, 0.2}},
     {{0.0, 0x3F800000}, {0.5, 0x3FE8899F}, {1.0, 0x40200000}}},
    {"TheHeldSpinnerShrinksTowardZeroFromItsEighthCount",
     405,
     site::kSpinnerStretchSite,
     kScaleYField,
     2.5f,
     std::nullopt,
     2.0f,
     2.0f,
     {game::section33::kStretchCount, 10},
     {{game::section33::kStretchFactor, 0.3}, {game::section33::kStretchShrinkFactor, 0.2}},
     {{0.0, 0x40200000}, {0.5, 0x400F1BBD}, {1.0, 0x40000000}}},
    // On its first tick the routine sets the scale y to 0 before stretching it: the tick is a line
    // from the scale the spinner was created with.
    {"TheSpinnersFirstStretchIsALineFromItsCreatedScale",
     405,
     site::kSpinnerStretchSite,
     kScaleYField,
     1.0f,
     0.0f,
     1.7999999523162842f,
     1.7999999523162842f,
     {game::section33::kStretchCount, 1},
     {{game::section33::kStretchFactor, 0.3}, {game::section33::kStretchShrinkFactor, 0.2}},
     {{0.0, 0x3F800000}, {0.5, 0x3FB33333}, {1.0, 0x3FE66666}}},
    // The fan shot eases its scale x toward the target its work block holds.
    {"TheFanShotEasesItsScaleTowardItsTarget",
     407,
     site::kFanShotScaleXSite,
     kScaleXField,
     1.5f,
     std::nullopt,
     1.274999976158142f,
     1.274999976158142f,
     {0x34, 0},
     {{game::section33::kFanEasing, 0.3}},
     {{0.0, 0x3FC00000}, {0.5, 0x3FB051C2}, {1.0, 0x3FA33333}},
     std::pair<std::uint32_t, float>{game::section33::kTargetScale, 0.75f}},
};

class Section33EnemyTerms : public EnemyTermRecording {
protected:
    Section33EnemyTerms() : EnemyTermRecording(velm_section33_definition()) {}
};

TEST_P(Section33EnemyTerms, RecordsTheTickAsTheRoutineMakesIt) { expect_recorded_term(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Sites, Section33EnemyTerms, ::testing::ValuesIn(kTermCases),
                         [](const ::testing::TestParamInfo<TermCase>& info) { return std::string{info.param.name}; });

}  // namespace section33_enemy_terms_test
