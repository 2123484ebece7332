// Section 23's throwing game in the game image: what its entry, its play and its pause read from
// the section's data (the character's tables, the fixed models' items and places, the command
// panel's pictures, the burst's pictures, the target kinds and the first wave, the sprite scripts
// and the doubles), the models and animations those name, and the field the wide screen continues.
// The pictures the screen draws (the panel's buttons and labels, the reactions) are 4-bit pictures
// with their palettes at the sizes the game draws them; each model is an empty block and each
// animation one channel of 12 frames, items of their own so that a read of the wrong table shows.
#include "test_support/game_image_rows.h"

#include "formats/display_list.h"
#include "game/section23/addresses.h"
#include "game/section23/effects.h"
#include "game/section23/models.h"
#include "game/section23/panel.h"
#include "game/section23/result_animation.h"
#include "game/section23/targets.h"
#include "game/section23/thrown.h"
#include "test_support/image_bytes.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace test_support::section23_image_rows {

namespace {

using namespace image_bytes;
namespace s23 = game::section23;

constexpr std::uint32_t kThrowing = 23;

// The character's tables, by character 0-5: its model, and its five pictures' and ten
// animations' item offsets from it; the first of its seven reaction pictures; where it starts.
constexpr std::uint32_t kThrowCharacters = 6;
constexpr std::uint32_t kBaseItems = 0x801C8D5C;
constexpr std::uint32_t kPictureOffsets = 0x801C8D74;
constexpr std::uint32_t kAnimationOffsets = 0x801C8D80;
constexpr std::uint32_t kReactionItems = 0x801C8D44;
constexpr std::uint32_t kStartPosition = 0x801C82F0;
// The six characters' items lie below the title's asset list, which the menus read from 2400 on
// as image blocks: each character's model, pictures and animations take 16 numbers.
constexpr std::uint32_t kFirstCharacterItem = 2300;
constexpr std::uint32_t kCharacterItemStride = 16;
constexpr std::uint32_t kPictureCount = 5;
constexpr std::uint32_t kAnimationCount = 10;
constexpr std::uint32_t kFirstAnimationOffset = 6;
static_assert(kFirstAnimationOffset + kAnimationCount <= kCharacterItemStride);
// The reactions are pictures, at items no other part of the image reads: the file screen's and
// the stage map's asset lists take the numbers from 2410 on as pictures of their own.
constexpr std::uint32_t kFirstReactionItem = 1800;
constexpr std::uint32_t kReactionStride = 8;
constexpr float kStart[] = {0.0f, 0.0f, 40.0f};
constexpr float kAnimationLength = 12.0f;

// The models and animations at the items the code names: the centre, the proximity pair with its
// animation, the burst's and the hit effect's model and animation and the throw mark (the player's
// and the targets' marks are the world's shadow, item 775); the six pose models at the section's
// table's items, and the places of the fixed ones.
constexpr std::uint32_t kCodeModels[] = {2828, 2829, 1269, 2857, 2843};
constexpr std::uint32_t kCodeAnimations[] = {2830, 1270, 2858};
// The items the section's data lists lie clear of the stage map's asset list (2460 to 2506).
constexpr std::uint32_t kFirstPoseModel = 1860;
constexpr std::uint32_t kPoseModels = 6;
constexpr std::uint32_t kProximityModels = 2;

// The command panel's buttons, normal then lit; the burst's 16 pictures; the thrown objects'
// models by command kind; the targets' kinds {model, animation, yaw}.
constexpr std::uint32_t kFirstPanelPicture = 2610;
constexpr std::uint32_t kPanelPictures = 6;
constexpr std::uint32_t kFirstBurstPicture = 1873;
constexpr std::uint32_t kFirstThrownModel = 1866;
constexpr std::uint32_t kCommandKinds = 3;
constexpr std::uint32_t kFirstTargetModel = 1869;
constexpr std::uint32_t kTargetAnimation = 1872;
constexpr std::int32_t kKindYaws[] = {270, 250, 290};

// What the screen draws of them: each command's button (64, 48 and 48 wide, 16 high) in its
// normal and its lit picture, each command's label (items the code names), and each character's
// reactions (32 x 32) in the corner.
constexpr std::uint32_t kButtonWidths[kCommandKinds] = {64, 48, 48};
constexpr std::uint32_t kButtonHeight = 16;
constexpr std::uint32_t kLabelItems[kCommandKinds] = {2850, 2851, 2852};
constexpr std::uint32_t kLabelWidth = 40;
constexpr std::uint32_t kLabelHeight = 12;
constexpr std::uint32_t kReactionSide = 32;

// The first wave (script entry 0, the option a new file starts on): one target of each kind far
// down the field, {kind, x, y, z} as whole numbers, then the script's end. At the start speed
// they need well over 200 ticks to reach the player's line, longer than the road plays.
constexpr std::int32_t kWave[][4] = {{0, 330, 0, 0}, {1, 345, 6, 120}, {2, 360, 3, -130}};
constexpr std::int32_t kScriptEnd = -1;

// The sprite scripts (the character's, the burst's, the lost and the won result's): one frame list
// and one delay list in the data gap behind the doubles, pictures 1 and 2 for 4 and 3 ticks.
constexpr std::uint32_t kCharacterScript = 0x801C8DB4;
constexpr std::uint32_t kThrowScriptFrames = 0x801C8E30;
constexpr std::uint32_t kThrowScriptDelays = 0x801C8E34;
constexpr std::uint8_t kThrowFrames[] = {1, 2, 255};
constexpr std::uint8_t kThrowDelays[] = {4, 3};

// The doubles: the results zoom's pitch step, the thrown objects' growth limit and step.
constexpr std::uint32_t kPitchStep = 0x801C8E10;
constexpr double kPitchStepValue = 0.25;
constexpr double kGrowthLimit = 1.0;
constexpr double kGrowthStep = 0.0625;

// The field the centre model stands for, as the cartridge holds it (a "GIMO" block of 13048
// bytes), which the native widescreen layout reads at the end of the centre's layer to continue
// the field to the screen's right: its vertices from 0x1900 (16 bytes each: x, y, z, flag, s, t,
// colour), the back wall's two corners (vertices 21 and 22), the ground's four edge vertices (65,
// 66, 68 and 71), 48 quads of cells from vertex 100, six of them spanning x 640 to 740 and six 540
// to 640, and three display lists of no-ops, each ended in its last command.
constexpr std::uint32_t kFieldResource = 0x4B2CA0;
constexpr std::size_t kFieldSize = 13048;
constexpr std::uint32_t kFieldSignature = 0x47494D4F;  // "GIMO"
constexpr std::size_t kFieldVertices = 0x1900;
constexpr std::size_t kVertexSize = 16;
constexpr std::int16_t kFieldEdge = 800;
constexpr std::size_t kFirstCellVertex = 100;
constexpr std::size_t kCellQuads = 48;
constexpr std::size_t kSpanningQuads = 6;
constexpr std::size_t kFieldLists[][2] = {{0x2C80, 0x2D10}, {0x2E70, 0x2F10}, {0x2F10, 0x3178}};

struct FieldVertex {
    std::int16_t x, y, z;
};

std::vector<std::uint8_t> field_resource() {
    std::vector<std::uint8_t> field(kFieldSize, 0);
    const auto put = [&](std::size_t at, const std::vector<std::uint8_t>& bytes) {
        std::copy(bytes.begin(), bytes.end(), field.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, words({kFieldSignature}));
    const auto vertex = [&](std::size_t n, FieldVertex v) {
        const auto k = static_cast<std::int16_t>(n);
        put(kFieldVertices + kVertexSize * n,
            halves({v.x, v.y, v.z, 0, static_cast<std::int16_t>(32 * k), static_cast<std::int16_t>(-16 * k),
                    static_cast<std::int16_t>(0x1020 + k), static_cast<std::int16_t>(0x30FF)}));
    };
    vertex(21, {kFieldEdge, 0, -500});
    vertex(22, {kFieldEdge, 400, -500});
    const std::int16_t ground_z[] = {-500, -100, 300, 700};
    const std::size_t ground[] = {65, 66, 68, 71};
    for (std::size_t k = 0; k < std::size(ground); ++k) {
        vertex(ground[k], {kFieldEdge, 0, ground_z[k]});
    }
    // Quad q: the first six span 640-740, the next six 540-640, the others narrower spans of their
    // own, each quad at its own depth.
    for (std::size_t q = 0; q < kCellQuads; ++q) {
        const std::int16_t from = q < kSpanningQuads       ? 640
                                  : q < 2 * kSpanningQuads ? 540
                                                           : static_cast<std::int16_t>(10 * q);
        const std::int16_t width = q < 2 * kSpanningQuads ? 100 : 5;
        const auto z = static_cast<std::int16_t>(-400 + 16 * static_cast<std::int16_t>(q));
        const FieldVertex corners[] = {{from, 0, z},
                                       {static_cast<std::int16_t>(from + width), 0, z},
                                       {static_cast<std::int16_t>(from + width), 0, static_cast<std::int16_t>(z + 12)},
                                       {from, 0, static_cast<std::int16_t>(z + 12)}};
        for (std::size_t v = 0; v < std::size(corners); ++v) {
            vertex(kFirstCellVertex + 4 * q + v, corners[v]);
        }
    }
    for (const auto& [begin, end] : kFieldLists) {
        for (std::size_t at = begin; at + 8 < end; at += 8) {
            put(at, words({0, static_cast<std::uint32_t>(at)}));
        }
        put(end - 8, words({formats::gbi::kEndDisplayList, 0}));
    }
    return field;
}

}  // namespace

void put(GameImageRows& image) {
    std::vector<std::uint32_t> bases;
    std::vector<std::uint32_t> reactions;
    for (std::uint32_t c = 0; c < kThrowCharacters; ++c) {
        const std::uint32_t base = kFirstCharacterItem + kCharacterItemStride * c;
        bases.push_back(base);
        reactions.push_back(kFirstReactionItem + kReactionStride * c);
        for (std::uint32_t k = 0; k < s23::kReactionCount; ++k) {
            const std::uint32_t item = reactions.back() + k;
            image.put_item(0, item, four_bit_picture(item, kReactionSide, kReactionSide));
        }
        image.put_item(0, base, empty_model());
        for (std::uint32_t k = 0; k < kAnimationCount; ++k) {
            image.put_item(0, base + kFirstAnimationOffset + k, one_channel_animation(kAnimationLength));
        }
    }
    image.put_overlay_bytes(kThrowing, kBaseItems, words(bases));
    image.put_overlay_bytes(kThrowing, kReactionItems, words(reactions));
    std::vector<std::int16_t> offsets;
    for (std::uint32_t k = 0; k < kPictureCount; ++k) {
        offsets.push_back(static_cast<std::int16_t>(1 + k));
    }
    image.put_overlay_bytes(kThrowing, kPictureOffsets, halves(offsets));
    offsets.clear();
    for (std::uint32_t k = 0; k < kAnimationCount; ++k) {
        offsets.push_back(static_cast<std::int16_t>(kFirstAnimationOffset + k));
    }
    image.put_overlay_bytes(kThrowing, kAnimationOffsets, halves(offsets));
    image.put_overlay_bytes(kThrowing, kStartPosition, floats({std::begin(kStart), std::end(kStart)}));

    const std::vector<std::uint8_t> field = field_resource();
    image.cartridge().put_item(kFieldResource, 0, field, static_cast<std::uint32_t>(field.size()));
    for (const std::uint32_t item : kCodeModels) {
        image.put_item(0, item, empty_model());
    }
    for (const std::uint32_t item : kCodeAnimations) {
        image.put_item(0, item, one_channel_animation(kAnimationLength));
    }
    std::vector<std::uint32_t> poses;
    std::vector<float> pose_places;
    for (std::uint32_t k = 0; k < kPoseModels; ++k) {
        poses.push_back(kFirstPoseModel + k);
        image.put_item(0, kFirstPoseModel + k, empty_model());
        pose_places.insert(pose_places.end(), {-60.0f - 10.0f * static_cast<float>(k), 0.0f, k < 3 ? -200.0f : 200.0f});
    }
    image.put_overlay_bytes(kThrowing, s23::kPoseModelItems, words(poses));
    image.put_overlay_bytes(kThrowing, s23::kPoseModelPositions, floats(pose_places));
    std::vector<float> proximity_places;
    for (std::uint32_t k = 0; k < kProximityModels; ++k) {
        proximity_places.insert(proximity_places.end(), {90.0f + 5.0f * static_cast<float>(k), 2.0f, 0.0f});
    }
    image.put_overlay_bytes(kThrowing, s23::kProximityModelPositions, floats(proximity_places));

    std::vector<std::uint32_t> panel;
    for (std::uint32_t k = 0; k < kPanelPictures; ++k) {
        const std::uint32_t item = kFirstPanelPicture + k;
        panel.push_back(item);
        image.put_item(0, item, four_bit_picture(item, kButtonWidths[k % kCommandKinds], kButtonHeight));
    }
    for (const std::uint32_t item : kLabelItems) {
        image.put_item(0, item, four_bit_picture(item, kLabelWidth, kLabelHeight));
    }
    image.put_overlay_bytes(kThrowing, s23::kPanelButtonItems, words(panel));
    std::vector<std::uint32_t> burst;
    for (std::uint32_t k = 0; k < s23::kBurstImageCount; ++k) {
        burst.push_back(kFirstBurstPicture + k);
    }
    image.put_overlay_bytes(kThrowing, s23::kBurstImageItems, words(burst));
    std::vector<std::uint32_t> thrown;
    std::vector<std::uint32_t> kinds;
    for (std::uint32_t k = 0; k < kCommandKinds; ++k) {
        thrown.push_back(kFirstThrownModel + k);
        image.put_item(0, kFirstThrownModel + k, empty_model());
        kinds.insert(kinds.end(), {kFirstTargetModel + k, kTargetAnimation, static_cast<std::uint32_t>(kKindYaws[k])});
        image.put_item(0, kFirstTargetModel + k, empty_model());
    }
    image.put_item(0, kTargetAnimation, one_channel_animation(kAnimationLength));
    image.put_overlay_bytes(kThrowing, s23::kThrownModelItems, words(thrown));
    image.put_overlay_bytes(kThrowing, s23::kTargetKinds, words(kinds));
    std::vector<std::uint32_t> wave;
    for (const auto& entry : kWave) {
        for (const std::int32_t value : entry) {
            wave.push_back(static_cast<std::uint32_t>(value));
        }
    }
    wave.push_back(static_cast<std::uint32_t>(kScriptEnd));
    image.put_overlay_bytes(kThrowing, s23::kWaveScript, words(wave));

    image.put_overlay_bytes(kThrowing, kThrowScriptFrames, {std::begin(kThrowFrames), std::end(kThrowFrames)});
    image.put_overlay_bytes(kThrowing, kThrowScriptDelays, {std::begin(kThrowDelays), std::end(kThrowDelays)});
    for (const std::uint32_t script :
         {kCharacterScript, s23::kBurstSpriteScript, s23::kLoseSpriteScript, s23::kWinSpriteScript}) {
        image.put_overlay_bytes(kThrowing, script, sprite_script(kThrowScriptFrames, kThrowScriptDelays));
    }

    for (const auto& [address, value] :
         {std::pair{kPitchStep, kPitchStepValue}, std::pair{s23::kThrownGrowthLimit, kGrowthLimit},
          std::pair{s23::kThrownGrowthStep, kGrowthStep}}) {
        image.put_overlay_bytes(kThrowing, address, double_bytes(value));
    }
}

}  // namespace test_support::section23_image_rows
