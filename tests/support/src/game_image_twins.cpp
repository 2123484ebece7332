// Section 27's panel-throwing game in the game image: what its entry, its play with computers in
// three seats and its pause read from the section's data (the lanes, the throw origins by
// character, the figures' sprite script, their models', sprite pictures' and animations' items by
// character, and the two degree factors), the models those and the code name, and the stage the
// wide screen widens. Each model is an
// empty block and each animation one channel of 12 frames, items of their own so that a read of
// the wrong table shows.
#include "test_support/game_image.h"

#include "game/section00/sprite_anims.h"
#include "game/section27/addresses.h"
#include "game/section27/scene.h"
#include "game_image_bytes.h"

#include <algorithm>
#include <cstddef>
#include <numbers>
#include <vector>

namespace test_support {

namespace {

using namespace image_bytes;
namespace s27 = game::section27;

constexpr std::uint32_t kPanelThrowing = 27;

// The lanes side by side, 200 apart, each at its own height, in the panels' plane z = 0.
constexpr float kFirstLaneX = -300.0f;
constexpr float kLaneSpacing = 200.0f;
constexpr float kFirstLaneY = 100.5f;
constexpr float kLaneRise = 2.0f;

// Character c throws from (lane x + x, y, depth - z), each character its own place.
constexpr std::uint32_t kCharacters = 6;
constexpr std::int16_t origin(std::uint32_t c, int first, int step) {
    return static_cast<std::int16_t>(first + step * static_cast<int>(c));
}

// The figures' items by character: the models, the sprite pictures and six animations each, in
// items 2100-2155, which no other part of the image and no item the game's code names takes.
constexpr std::uint32_t kFigureAnimations = 6;
constexpr std::uint32_t kAnimationRowSize = 12;
constexpr std::uint32_t kFirstFigureModel = 2100;
constexpr std::uint32_t kFirstFigureSprite = 2110;
constexpr std::uint32_t kFirstFigureAnimation = 2120;
constexpr float kAnimationLength = 12.0f;

// The figures' sprite script: one frame list and one delay list in the data gap behind it,
// pictures 0 and 1 for 4 and 6 ticks.
constexpr std::uint32_t kScriptFrames = 0x801C6E90;
constexpr std::uint32_t kScriptDelays = 0x801C6E94;
constexpr std::uint8_t kFrames[] = {0, 1, game::section00::kSpriteFramesEnd};
constexpr std::uint8_t kDelays[] = {4, 6};

// The models the code names: the figures' held item, the thrown object, the stage, the lane
// objects, the nine numbered panels and the six characters' cursors (the companions are the
// world's shadow, item 775).
constexpr std::uint32_t kHeldItem = 550;
constexpr std::uint32_t kThrownItem = 551;
constexpr std::uint32_t kFirstSceneModel = 2948;
constexpr std::uint32_t kSceneModelsEnd = 2965;

// The stage the stage model stands for, as the cartridge holds it (a "GIMO" block of 34496 bytes),
// which the native widescreen layout reads at the end of the stage's layer to widen its sky and
// ground: in its vertex block at 0x55D8 (16 bytes each: x, y, z, flag, s, t, colour) the sky's
// quad from vertex 100 (its right edge x 1000, s 7168; its left -1000, -3072) and 64 ground
// vertices from 372 on the ground's 350-unit grid from -700 to 700.
constexpr std::uint32_t kStageResource = 0x4CEBC0;
constexpr std::size_t kStageSize = 34496;
constexpr std::uint32_t kStageSignature = 0x47494D4F;  // "GIMO"
constexpr std::size_t kStageVertices = 0x55D8;
constexpr std::size_t kVertexSize = 16;
constexpr std::size_t kFirstSkyVertex = 100;
constexpr std::size_t kSkyVertices = 4;
constexpr std::size_t kFirstGroundVertex = 372;
constexpr std::size_t kGroundVertices = 64;
constexpr std::int16_t kGroundStep = 350;
constexpr std::int16_t kGroundReach = 700;

std::vector<std::uint8_t> stage_resource() {
    std::vector<std::uint8_t> stage(kStageSize, 0);
    const auto put = [&](std::size_t at, const std::vector<std::uint8_t>& value) {
        std::copy(value.begin(), value.end(), stage.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, words({kStageSignature}));
    const auto vertex = [&](std::size_t n, std::int16_t x, std::int16_t y, std::int16_t s) {
        const auto k = static_cast<std::int16_t>(n);
        put(kStageVertices + kVertexSize * n,
            halves({x, y, static_cast<std::int16_t>(-900 + k), 0, s, static_cast<std::int16_t>(-8 * k),
                    static_cast<std::int16_t>(0x2040 + k), static_cast<std::int16_t>(0x60FF)}));
    };
    for (std::size_t v = 0; v < kSkyVertices; ++v) {
        const bool right = v < 2;
        vertex(kFirstSkyVertex + v, right ? 1000 : -1000, static_cast<std::int16_t>(v % 2 == 0 ? 600 : -100),
               right ? 7168 : -3072);
    }
    const std::int16_t grid = 2 * kGroundReach / kGroundStep + 1;
    for (std::size_t v = 0; v < kGroundVertices; ++v) {
        const auto x = static_cast<std::int16_t>(-kGroundReach + kGroundStep * (static_cast<std::int16_t>(v) % grid));
        vertex(kFirstGroundVertex + v, x, 0, static_cast<std::int16_t>(16 * v));
    }
    return stage;
}

}  // namespace

void GameImage::put_panel_throwing_game() {
    std::vector<float> lanes;
    for (std::uint32_t p = 0; p < s27::kPlayerCount; ++p) {
        lanes.insert(lanes.end(), {kFirstLaneX + kLaneSpacing * static_cast<float>(p),
                                   kFirstLaneY + kLaneRise * static_cast<float>(p), 0.0f});
    }
    put_overlay_bytes(kPanelThrowing, s27::kLanePositions, floats(lanes));
    std::vector<std::int16_t> origins;
    std::vector<std::int16_t> models;
    std::vector<std::int16_t> sprites;
    for (std::uint32_t c = 0; c < kCharacters; ++c) {
        origins.insert(origins.end(), {origin(c, -6, 2), origin(c, 50, 3), origin(c, 12, 1)});
        models.push_back(static_cast<std::int16_t>(kFirstFigureModel + c));
        sprites.push_back(static_cast<std::int16_t>(kFirstFigureSprite + c));
        items_[{0, kFirstFigureModel + c}] = empty_model();
    }
    put_overlay_bytes(kPanelThrowing, s27::kThrowOrigins, halves(origins));
    put_overlay_bytes(kPanelThrowing, s27::kFigureModels, halves(models));
    put_overlay_bytes(kPanelThrowing, s27::kFigureSprites, halves(sprites));
    // Row i holds every character's animation i.
    for (std::uint32_t i = 0; i < kFigureAnimations; ++i) {
        std::vector<std::int16_t> row;
        for (std::uint32_t c = 0; c < kCharacters; ++c) {
            const std::uint32_t item = kFirstFigureAnimation + kFigureAnimations * c + i;
            row.push_back(static_cast<std::int16_t>(item));
            items_[{0, item}] = one_channel_animation(kAnimationLength);
        }
        put_overlay_bytes(kPanelThrowing, s27::kFigureAnimations + kAnimationRowSize * i, halves(row));
    }
    put_overlay_bytes(kPanelThrowing, kScriptFrames, {std::begin(kFrames), std::end(kFrames)});
    put_overlay_bytes(kPanelThrowing, kScriptDelays, {std::begin(kDelays), std::end(kDelays)});
    put_overlay_bytes(kPanelThrowing, s27::kFigureSpriteScript, sprite_script(kScriptFrames, kScriptDelays));
    for (const std::uint32_t factor : {s27::kDegreesToRadians, s27::kDegreesToRadiansFlight}) {
        put_overlay_bytes(kPanelThrowing, factor, double_bytes(std::numbers::pi / 180.0));
    }
    for (const std::uint32_t item : {kHeldItem, kThrownItem}) {
        items_[{0, item}] = empty_model();
    }
    for (std::uint32_t item = kFirstSceneModel; item < kSceneModelsEnd; ++item) {
        items_[{0, item}] = empty_model();
    }
    const std::vector<std::uint8_t> stage = stage_resource();
    cartridge_.put_item(kStageResource, 0, stage, static_cast<std::uint32_t>(stage.size()));
}

}  // namespace test_support
