#pragma once
// The twin throwing games' rows of the game image, section 27's panel-throwing game and section 29's
// shared-panel game, written once: what their entries, their play with computers in three seats and
// their pause read from each section's data (the lanes, the throw origins by character, the figures'
// sprite script, their models', sprite pictures' and animations' items by character, and the two
// degree factors, in each section's own places), the models those and the code name, and the stage
// the wide screen widens. Each model is an empty block and each animation one channel of 12 frames,
// items of their own so that a read of the wrong table shows. Each section names its places in a
// `TwinSection` and writes what is its own beside it.

#include "game/section00/sprite_anims.h"
#include "test_support/game_image_rows.h"
#include "test_support/image_bytes.h"

#include <algorithm>
#include <cstddef>
#include <numbers>
#include <vector>

namespace test_support::twin_image_rows {

using namespace image_bytes;

inline constexpr std::uint32_t kPlayers = 4;
inline constexpr std::uint32_t kCharacters = 6;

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
inline constexpr std::uint32_t kStageSignature = 0x47494D4F;  // "GIMO"
inline constexpr std::size_t kVertexSize = 16;
inline constexpr std::size_t kSkyVertices = 4;
inline constexpr std::int16_t kGroundStep = 350;
inline constexpr std::int16_t kGroundReach = 700;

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
// Character c throws from (lane x + x, y, depth - z), each character its own place.
inline constexpr std::int16_t origin(std::uint32_t c, int first, int step) {
    return static_cast<std::int16_t>(first + step * static_cast<int>(c));
}

// The figures' items by character: the models, the sprite pictures and six animations each, in
// items 2100-2155, which no other part of the image and no item the game's code names takes; both
// games show the same figures.
inline constexpr std::uint32_t kFigureAnimations = 6;
inline constexpr std::uint32_t kAnimationRowSize = 12;
inline constexpr std::uint32_t kFirstFigureModel = 2100;
inline constexpr std::uint32_t kFirstFigureSprite = 2110;
inline constexpr std::uint32_t kFirstFigureAnimation = 2120;
inline constexpr float kAnimationLength = 12.0f;

// The figures' sprite script: pictures 0 and 1 for 4 and 6 ticks.
inline constexpr std::uint8_t kFrames[] = {0, 1, game::section00::kSpriteFramesEnd};
inline constexpr std::uint8_t kDelays[] = {4, 6};

// The models the code names: the figures' held item, the thrown object, section 27's stage, the
// lane objects (section 29's penalty number 0), the nine numbered panels, the six characters'
// cursors and section 29's stage (the companions are the world's shadow, item 775; section 29's
// score sign and penalty label, 2968 and 2967, are pictures).
inline constexpr std::uint32_t kHeldItem = 550;
inline constexpr std::uint32_t kThrownItem = 551;
inline constexpr std::uint32_t kFirstSceneModel = 2948;
inline constexpr std::uint32_t kSceneModelsEnd = 2965;
inline constexpr std::uint32_t kBoardStageModel = 2966;

inline std::vector<std::uint8_t> stage_resource(const StageResource& layout) {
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

// What both games read, each in its own places.
inline void put_twin(GameImageRows& image, const TwinSection& twin) {
    std::vector<float> lanes;
    for (std::uint32_t p = 0; p < kPlayers; ++p) {
        lanes.insert(lanes.end(), {twin.first_lane_x + twin.lane_step * static_cast<float>(p),
                                   twin.first_lane_y + twin.lane_rise * static_cast<float>(p), 0.0f});
    }
    image.put_overlay_bytes(twin.section, twin.lanes, floats(lanes));
    std::vector<std::int16_t> origins;
    std::vector<std::int16_t> models;
    std::vector<std::int16_t> sprites;
    for (std::uint32_t c = 0; c < kCharacters; ++c) {
        origins.insert(origins.end(), {origin(c, -6, 2), origin(c, 50, 3), origin(c, 12, 1)});
        models.push_back(static_cast<std::int16_t>(kFirstFigureModel + c));
        sprites.push_back(static_cast<std::int16_t>(kFirstFigureSprite + c));
        image.put_item(0, kFirstFigureModel + c, empty_model());
    }
    image.put_overlay_bytes(twin.section, twin.origins, halves(origins));
    image.put_overlay_bytes(twin.section, twin.figure_models, halves(models));
    image.put_overlay_bytes(twin.section, twin.figure_sprites, halves(sprites));
    // Row i holds every character's animation i.
    for (std::uint32_t i = 0; i < kFigureAnimations; ++i) {
        std::vector<std::int16_t> row;
        for (std::uint32_t c = 0; c < kCharacters; ++c) {
            const std::uint32_t item = kFirstFigureAnimation + kFigureAnimations * c + i;
            row.push_back(static_cast<std::int16_t>(item));
            image.put_item(0, item, one_channel_animation(kAnimationLength));
        }
        image.put_overlay_bytes(twin.section, twin.figure_animations + kAnimationRowSize * i, halves(row));
    }
    image.put_overlay_bytes(twin.section, twin.script_frames, {std::begin(kFrames), std::end(kFrames)});
    image.put_overlay_bytes(twin.section, twin.script_delays, {std::begin(kDelays), std::end(kDelays)});
    image.put_overlay_bytes(twin.section, twin.figure_script, sprite_script(twin.script_frames, twin.script_delays));
    for (const std::uint32_t factor : twin.radian_factors) {
        image.put_overlay_bytes(twin.section, factor, double_bytes(std::numbers::pi / 180.0));
    }
    const std::vector<std::uint8_t> stage = stage_resource(twin.stage);
    image.cartridge().put_item(twin.stage.offset, 0, stage, static_cast<std::uint32_t>(stage.size()));
}

// The models the code names, which both games load.
inline void put_shared_models(GameImageRows& image) {
    for (const std::uint32_t item : {kHeldItem, kThrownItem, kBoardStageModel}) {
        image.put_item(0, item, empty_model());
    }
    for (std::uint32_t item = kFirstSceneModel; item < kSceneModelsEnd; ++item) {
        image.put_item(0, item, empty_model());
    }
}

}  // namespace test_support::twin_image_rows
