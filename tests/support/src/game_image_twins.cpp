// The twin throwing games in the game image, section 27's panel-throwing game and section 29's
// shared-panel game: what their entries, their play with computers in three seats and their pause
// read from the sections' data (the lanes, the throw origins by character, the figures' sprite
// script, their models', sprite pictures' and animations' items by character, and the two degree
// factors, in each section's own places; section 29's board centre and extent, and the places of
// its penalty numbers, score digits and label), the models those and the code name, and the stages
// the wide screen widens. Each model is an empty block and each animation one channel of 12
// frames, items of their own so that a read of the wrong table shows.
#include "test_support/game_image.h"

#include "game/section00/sprite_anims.h"
#include "game/section27/addresses.h"
#include "game/section27/scene.h"
#include "game/section29/addresses.h"
#include "game/section29/scene.h"
#include "game/section29/score_display.h"
#include "game_image_bytes.h"

#include <algorithm>
#include <cstddef>
#include <numbers>
#include <vector>

namespace test_support {

namespace {
// Named after the file: the library compiles in batches, and each file gives its own names.
namespace game_image_twins {

using namespace image_bytes;
namespace s27 = game::section27;
namespace s29 = game::section29;

constexpr std::uint32_t kPlayers = 4;
constexpr std::uint32_t kCharacters = 6;

// The stage a section's stage model stands for, as the cartridge holds it (a "GIMO" block), which
// the native widescreen layout reads at the end of the stage's layer to widen its sky and ground:
// in its vertex block (16 bytes each: x, y, z, flag, s, t, colour) the sky's quad (its right edge
// x 1000, s 7168; its left -1000, -3072) and the ground's vertices on the ground's 350-unit grid
// from -700 to 700.
struct StageResource {
    std::uint32_t offset;
    std::size_t size;
    std::size_t vertices;
    std::size_t first_sky;
    std::size_t first_ground;
    std::size_t ground_count;
};
constexpr std::uint32_t kStageSignature = 0x47494D4F;  // "GIMO"
constexpr std::size_t kVertexSize = 16;
constexpr std::size_t kSkyVertices = 4;
constexpr std::int16_t kGroundStep = 350;
constexpr std::int16_t kGroundReach = 700;

// Where a section keeps what the image plants: the lanes {x, y, z} by player, each lane `lane_step`
// further along x and `lane_rise` higher; the figures' tables and sprite script, with the script's
// frame and delay lists in the data gap behind it; the throw origins; the degree factors; the
// stage.
struct TwinSection {
    std::uint32_t section;
    std::uint32_t lanes;
    float first_lane_x;
    float lane_step;
    float first_lane_y;
    float lane_rise;
    std::uint32_t origins;
    std::uint32_t figure_models;
    std::uint32_t figure_sprites;
    std::uint32_t figure_animations;
    std::uint32_t figure_script;
    std::uint32_t script_frames;
    std::uint32_t script_delays;
    std::uint32_t radian_factors[2];
    StageResource stage;
};
constexpr TwinSection kPanelThrowing{27,
                                     s27::kLanePositions,
                                     -300.0f,
                                     200.0f,
                                     100.5f,
                                     2.0f,
                                     s27::kThrowOrigins,
                                     s27::kFigureModels,
                                     s27::kFigureSprites,
                                     s27::kFigureAnimations,
                                     s27::kFigureSpriteScript,
                                     0x801C6E90,
                                     0x801C6E94,
                                     {s27::kDegreesToRadians, s27::kDegreesToRadiansFlight},
                                     {0x4CEBC0, 34496, 0x55D8, 100, 372, 64}};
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

// Character c throws from (lane x + x, y, depth - z), each character its own place.
constexpr std::int16_t origin(std::uint32_t c, int first, int step) {
    return static_cast<std::int16_t>(first + step * static_cast<int>(c));
}

// The figures' items by character: the models, the sprite pictures and six animations each, in
// items 2100-2155, which no other part of the image and no item the game's code names takes; both
// games show the same figures.
constexpr std::uint32_t kFigureAnimations = 6;
constexpr std::uint32_t kAnimationRowSize = 12;
constexpr std::uint32_t kFirstFigureModel = 2100;
constexpr std::uint32_t kFirstFigureSprite = 2110;
constexpr std::uint32_t kFirstFigureAnimation = 2120;
constexpr float kAnimationLength = 12.0f;

// The figures' sprite script: pictures 0 and 1 for 4 and 6 ticks.
constexpr std::uint8_t kFrames[] = {0, 1, game::section00::kSpriteFramesEnd};
constexpr std::uint8_t kDelays[] = {4, 6};

// The models the code names: the figures' held item, the thrown object, section 27's stage, the
// lane objects (section 29's penalty number 0), the nine numbered panels, the six characters'
// cursors and section 29's stage (the companions are the world's shadow, item 775; section 29's
// score sign and penalty label, 2968 and 2967, are pictures).
constexpr std::uint32_t kHeldItem = 550;
constexpr std::uint32_t kThrownItem = 551;
constexpr std::uint32_t kFirstSceneModel = 2948;
constexpr std::uint32_t kSceneModelsEnd = 2965;
constexpr std::uint32_t kBoardStageModel = 2966;

// Section 29's board around its centre, and its screen places, each its own.
constexpr float kBoardCentre[] = {10.5f, 140.25f};
constexpr std::int32_t kBoardHalfExtent = 125;
constexpr std::uint32_t kPenaltyNumbers = 3;
constexpr std::uint32_t kScoreDigitWords = 6;
constexpr std::int32_t kLabelPlace[] = {116, 56};

std::vector<std::uint8_t> stage_resource(const StageResource& layout) {
    std::vector<std::uint8_t> stage(layout.size, 0);
    const auto put = [&](std::size_t at, const std::vector<std::uint8_t>& value) {
        std::copy(value.begin(), value.end(), stage.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, words({kStageSignature}));
    const auto vertex = [&](std::size_t n, std::int16_t x, std::int16_t y, std::int16_t s) {
        const auto k = static_cast<std::int16_t>(n);
        put(layout.vertices + kVertexSize * n,
            halves({x, y, static_cast<std::int16_t>(-900 + k), 0, s, static_cast<std::int16_t>(-8 * k),
                    static_cast<std::int16_t>(0x2040 + k), static_cast<std::int16_t>(0x60FF)}));
    };
    for (std::size_t v = 0; v < kSkyVertices; ++v) {
        const bool right = v < 2;
        vertex(layout.first_sky + v, right ? 1000 : -1000, static_cast<std::int16_t>(v % 2 == 0 ? 600 : -100),
               right ? 7168 : -3072);
    }
    const std::int16_t grid = 2 * kGroundReach / kGroundStep + 1;
    for (std::size_t v = 0; v < layout.ground_count; ++v) {
        const auto x = static_cast<std::int16_t>(-kGroundReach + kGroundStep * (static_cast<std::int16_t>(v) % grid));
        vertex(layout.first_ground + v, x, 0, static_cast<std::int16_t>(16 * v));
    }
    return stage;
}

}  // namespace game_image_twins
}  // namespace

void GameImage::put_twin_throwing_games() {
    using namespace game_image_twins;
    for (const TwinSection& twin : {kPanelThrowing, kSharedPanelGame}) {
        std::vector<float> lanes;
        for (std::uint32_t p = 0; p < kPlayers; ++p) {
            lanes.insert(lanes.end(), {twin.first_lane_x + twin.lane_step * static_cast<float>(p),
                                       twin.first_lane_y + twin.lane_rise * static_cast<float>(p), 0.0f});
        }
        put_overlay_bytes(twin.section, twin.lanes, floats(lanes));
        std::vector<std::int16_t> origins;
        std::vector<std::int16_t> models;
        std::vector<std::int16_t> sprites;
        for (std::uint32_t c = 0; c < kCharacters; ++c) {
            origins.insert(origins.end(), {origin(c, -6, 2), origin(c, 50, 3), origin(c, 12, 1)});
            models.push_back(static_cast<std::int16_t>(kFirstFigureModel + c));
            sprites.push_back(static_cast<std::int16_t>(kFirstFigureSprite + c));
            items_[{0, kFirstFigureModel + c}] = empty_model();
        }
        put_overlay_bytes(twin.section, twin.origins, halves(origins));
        put_overlay_bytes(twin.section, twin.figure_models, halves(models));
        put_overlay_bytes(twin.section, twin.figure_sprites, halves(sprites));
        // Row i holds every character's animation i.
        for (std::uint32_t i = 0; i < kFigureAnimations; ++i) {
            std::vector<std::int16_t> row;
            for (std::uint32_t c = 0; c < kCharacters; ++c) {
                const std::uint32_t item = kFirstFigureAnimation + kFigureAnimations * c + i;
                row.push_back(static_cast<std::int16_t>(item));
                items_[{0, item}] = one_channel_animation(kAnimationLength);
            }
            put_overlay_bytes(twin.section, twin.figure_animations + kAnimationRowSize * i, halves(row));
        }
        put_overlay_bytes(twin.section, twin.script_frames, {std::begin(kFrames), std::end(kFrames)});
        put_overlay_bytes(twin.section, twin.script_delays, {std::begin(kDelays), std::end(kDelays)});
        put_overlay_bytes(twin.section, twin.figure_script, sprite_script(twin.script_frames, twin.script_delays));
        for (const std::uint32_t factor : twin.radian_factors) {
            put_overlay_bytes(twin.section, factor, double_bytes(std::numbers::pi / 180.0));
        }
        const std::vector<std::uint8_t> stage = stage_resource(twin.stage);
        cartridge_.put_item(twin.stage.offset, 0, stage, static_cast<std::uint32_t>(stage.size()));
    }
    for (const std::uint32_t item : {kHeldItem, kThrownItem, kBoardStageModel}) {
        items_[{0, item}] = empty_model();
    }
    for (std::uint32_t item = kFirstSceneModel; item < kSceneModelsEnd; ++item) {
        items_[{0, item}] = empty_model();
    }

    const std::uint32_t board = kSharedPanelGame.section;
    put_overlay_bytes(board, s29::kBoardCentre, floats({std::begin(kBoardCentre), std::end(kBoardCentre)}));
    put_overlay_word(board, s29::kBoardHalfExtent, static_cast<std::uint32_t>(kBoardHalfExtent));
    std::vector<std::uint32_t> penalties;
    for (std::uint32_t n = 0; n < kPenaltyNumbers; ++n) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            penalties.push_back(static_cast<std::uint32_t>(-60 + 60 * static_cast<std::int32_t>(n) +
                                                           7 * static_cast<std::int32_t>(axis)));
        }
    }
    put_overlay_bytes(board, s29::kPenaltyObjectPlaces, words(penalties));
    std::vector<std::uint32_t> digits;
    std::vector<std::uint32_t> gains;
    for (std::uint32_t p = 0; p < kPlayers; ++p) {
        for (std::uint32_t k = 0; k < kScoreDigitWords; ++k) {
            digits.push_back(20 + 70 * p + 3 * k);
        }
        gains.insert(gains.end(), {40 + 70 * p, 30});
    }
    put_overlay_bytes(board, s29::kScoreDigitPlaces, words(digits));
    put_overlay_bytes(board, s29::kGainDigitPlaces, words(gains));
    put_overlay_bytes(board, s29::kLabelPlace,
                      words({static_cast<std::uint32_t>(kLabelPlace[0]), static_cast<std::uint32_t>(kLabelPlace[1])}));
}

}  // namespace test_support
