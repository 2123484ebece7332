// Section 29's shared-panel game in the game image: the twin games' rows in its own places, and its
// board centre and extent and the places of its penalty numbers, score digits and label.
#include "../section27/twin_image_rows.h"

#include "game/section29/addresses.h"
#include "game/section29/scene.h"
#include "game/section29/score_display.h"

namespace test_support::section29_image_rows {

namespace {

using namespace twin_image_rows;
namespace s29 = game::section29;

constexpr TwinSection kSharedPanelGame{29,
                                       s29::kLanePositions,
                                       -240.0f,
                                       160.0f,
                                       30.0f,
                                       1.0f,
                                       s29::kThrowOrigins,
                                       s29::kFigureModels,
                                       s29::kFigureSprites,
                                       s29::kFigureAnimations,
                                       s29::kFigureSpriteScript,
                                       0x801C7BA8,
                                       0x801C7BAC,
                                       {s29::kDegreesToRadians, s29::kDegreesToRadiansFlight},
                                       {0x4D7EC0, 27276, 0x4598, 372, 100, 4}};

// Section 29's board around its centre, and its screen places, each its own.
constexpr float kBoardCentre[] = {10.5f, 140.25f};
constexpr std::int32_t kBoardHalfExtent = 125;
constexpr std::uint32_t kPenaltyNumbers = 3;
constexpr std::uint32_t kScoreDigitWords = 6;
constexpr std::int32_t kLabelPlace[] = {116, 56};

}  // namespace

void put(GameImageRows& image) {
    put_twin(image, kSharedPanelGame);
    put_shared_models(image);
    const std::uint32_t board = kSharedPanelGame.section;
    image.put_overlay_bytes(board, s29::kBoardCentre, floats({std::begin(kBoardCentre), std::end(kBoardCentre)}));
    image.put_overlay_word(board, s29::kBoardHalfExtent, static_cast<std::uint32_t>(kBoardHalfExtent));
    std::vector<std::uint32_t> penalties;
    for (std::uint32_t n = 0; n < kPenaltyNumbers; ++n) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            penalties.push_back(static_cast<std::uint32_t>(-60 + 60 * static_cast<std::int32_t>(n) +
                                                           7 * static_cast<std::int32_t>(axis)));
        }
    }
    image.put_overlay_bytes(board, s29::kPenaltyObjectPlaces, words(penalties));
    std::vector<std::uint32_t> digits;
    std::vector<std::uint32_t> gains;
    for (std::uint32_t p = 0; p < kPlayers; ++p) {
        for (std::uint32_t k = 0; k < kScoreDigitWords; ++k) {
            digits.push_back(20 + 70 * p + 3 * k);
        }
        gains.insert(gains.end(), {40 + 70 * p, 30});
    }
    image.put_overlay_bytes(board, s29::kScoreDigitPlaces, words(digits));
    image.put_overlay_bytes(board, s29::kGainDigitPlaces, words(gains));
    image.put_overlay_bytes(
        board, s29::kLabelPlace,
        words({static_cast<std::uint32_t>(kLabelPlace[0]), static_cast<std::uint32_t>(kLabelPlace[1])}));
}

}  // namespace test_support::section29_image_rows
