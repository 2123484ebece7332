// Section 26's cube race in the game image: what its entry, its play and its pause read from the
// section's data (the face table and the two axes' face-image tables, the level table, the places
// of the cubes, markers and cursors, the face sprite scripts and the face pictures' items, the
// screen places of the icons, scores, backgrounds, HUD images and banners, the quarters' viewport
// lists and the update's two jump tables), and the models and the animation the code names.
// The players' icons are the characters' pictures the other games show too (character_pictures.h);
// the other pictures are the image blocks of table 0. Each model is an empty block and the markers'
// animation one channel of 12 frames.
#include "test_support/game_image_rows.h"

#include "formats/display_list.h"
#include "game/section00/sprite_anims.h"
#include "game/section26/addresses.h"
#include "game/section26/cube_race_draw.h"
#include "game/section26/cube_race_lifecycle.h"
#include "game/section26/cube_race_update.h"
#include "test_support/character_pictures.h"
#include "test_support/image_bytes.h"

#include <vector>

namespace test_support::section26_image_rows {

namespace {

using namespace image_bytes;
namespace s26 = game::section26;

constexpr std::uint32_t kCubeRace = 26;

// Face k's orientation {x angle, y angle}: faces 0 and 5 by the y angle, faces 1-4 by the x angle.
constexpr std::int16_t kFaceRows[s26::kFaces][2] = {{0, 90}, {0, 0}, {90, 0}, {180, 0}, {270, 0}, {0, -90}};
constexpr std::uint32_t kFaceImageRowSize = 12;

// The level table's two rows {low, high, alternative low, alternative high, alternative odds}.
constexpr std::int16_t kLevelRows[][5] = {{1, 2, 0, 3, 4}, {2, 3, 1, 3, 2}};

// The cubes of a column 144 apart in x, its rows 60 apart in y; the markers below the columns,
// the cursor starting under the first; each player's places one unit further along x.
constexpr float kColumnSpacing = 144.0f;
constexpr float kRowSpacing = 60.0f;
constexpr float kMarkerY = -110.0f;
constexpr float kCursorY = -140.0f;
constexpr float kPlayerShift = 1.0f;

// One frame list and one delay list for every face script, in the data gap behind the cubes'
// places; the scripts' pictures 1 and 2, four ticks each.
constexpr std::uint32_t kScriptFrames = 0x801C766C;
constexpr std::uint32_t kScriptDelays = 0x801C7670;
constexpr std::uint8_t kFrames[] = {1, 2, game::section00::kSpriteFramesEnd};
constexpr std::uint8_t kDelays[] = {4, 4};
constexpr std::uint32_t kFaceScriptSize = 12;
constexpr std::uint32_t kScriptsPerFace = 4;
// The cube's 24 face pictures, clear of every other minigame's items.
constexpr std::uint32_t kFirstFacePicture = 2970;

// The quarters in the order the race numbers its players: top left, top right, bottom left,
// bottom right; each 160 x 120, its viewport record in the data gap behind the banners' places.
constexpr std::uint32_t kQuarterViewportRecords = 0x801C79E0;
constexpr std::uint32_t kViewportRecordSize = 16;
constexpr float kIconInset = 4.0f;
constexpr std::int32_t kScoreInset = 132;
constexpr float kBannerInset = 36.0f;
constexpr float kHudPlaces[s26::kHudImageCount][2] = {{148.0f, 108.0f}, {136.0f, 4.0f}, {176.0f, 4.0f}};
constexpr float kHudSizes[s26::kHudImageCount][2] = {{24.0f, 24.0f}, {16.0f, 8.0f}, {8.0f, 16.0f}};

// The models and the animation the code names: the markers' model, base and animation, the
// cursor's model and the cube's.
constexpr std::uint32_t kModels[] = {2911, 2913, 2914, 2916};
constexpr std::uint32_t kMarkerAnimation = 2912;
constexpr float kAnimationLength = 12.0f;

float quarter_left(std::uint32_t p) { return 160.0f * static_cast<float>(p % 2); }
float quarter_top(std::uint32_t p) { return 120.0f * static_cast<float>(p / 2); }

// Face j's picture for a target face t: the script of image 0 on the target face, the others by
// the axis's own rotation of 1-3.
std::vector<std::int16_t> face_images(std::uint32_t step) {
    std::vector<std::int16_t> images;
    for (std::uint32_t t = 0; t < static_cast<std::uint32_t>(s26::kFaces); ++t) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(s26::kFaces); ++j) {
            images.push_back(static_cast<std::int16_t>(j == t ? 0 : 1 + (j + step * t) % 3));
        }
    }
    return images;
}

}  // namespace

void put(GameImageRows& image) {
    character_pictures::put(image);
    std::vector<std::int16_t> faces;
    for (const auto& row : kFaceRows) {
        faces.insert(faces.end(), {row[0], row[1]});
    }
    image.put_overlay_bytes(kCubeRace, s26::kFaceTable, halves(faces));
    static_assert(s26::kFaceImagesAxis0 + kFaceImageRowSize * s26::kFaces == s26::kFaceImagesAxis1);
    image.put_overlay_bytes(kCubeRace, s26::kFaceImagesAxis0, halves(face_images(1)));
    image.put_overlay_bytes(kCubeRace, s26::kFaceImagesAxis1, halves(face_images(2)));
    std::vector<std::int16_t> levels;
    for (const auto& row : kLevelRows) {
        levels.insert(levels.end(), std::begin(row), std::end(row));
    }
    static_assert(s26::kLevelTable + s26::velm_s26_level_row::kSize * std::size(kLevelRows) == s26::kCubePlaces);
    image.put_overlay_bytes(kCubeRace, s26::kLevelTable, halves(levels));

    std::vector<float> cubes;
    std::vector<float> markers;
    std::vector<float> cursors;
    for (std::uint32_t p = 0; p < static_cast<std::uint32_t>(s26::kPlayerCount); ++p) {
        const float shift = kPlayerShift * static_cast<float>(p);
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(s26::kColumns); ++c) {
            const float x = kColumnSpacing * static_cast<float>(c) - kColumnSpacing + shift;
            for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(s26::kRows); ++r) {
                cubes.insert(cubes.end(), {x, kRowSpacing - kRowSpacing * static_cast<float>(r), 0.0f});
            }
            markers.insert(markers.end(), {x, kMarkerY, 0.0f});
        }
        cursors.insert(cursors.end(), {shift - kColumnSpacing, kCursorY, 0.0f});
    }
    static_assert(s26::kCubePlaces + 12 * s26::kCubesPerPlayer * s26::kPlayerCount <= kScriptFrames);
    image.put_overlay_bytes(kCubeRace, s26::kCubePlaces, floats(cubes));
    image.put_overlay_bytes(kCubeRace, s26::kMarkerPlaces, floats(markers));
    image.put_overlay_bytes(kCubeRace, s26::kCursorPlaces, floats(cursors));

    image.put_overlay_bytes(kCubeRace, kScriptFrames, {std::begin(kFrames), std::end(kFrames)});
    image.put_overlay_bytes(kCubeRace, kScriptDelays, {std::begin(kDelays), std::end(kDelays)});
    static_assert(kScriptDelays + sizeof(kDelays) <= s26::kFaceScripts);
    for (std::uint32_t k = 0; k < kScriptsPerFace * s26::kFaces; ++k) {
        image.put_overlay_bytes(kCubeRace, s26::kFaceScripts + kFaceScriptSize * k,
                                sprite_script(kScriptFrames, kScriptDelays));
    }
    std::vector<std::uint32_t> pictures;
    for (std::uint32_t s = 0; s < s26::kFaceImageItemCount; ++s) {
        pictures.push_back(kFirstFacePicture + s);
    }
    image.put_overlay_bytes(kCubeRace, s26::kFaceImageItems, words(pictures));

    std::vector<float> icons;
    std::vector<std::uint32_t> scores;
    std::vector<float> backgrounds;
    std::vector<float> banners;
    for (std::uint32_t p = 0; p < static_cast<std::uint32_t>(s26::kPlayerCount); ++p) {
        const float left = quarter_left(p);
        const float top = quarter_top(p);
        icons.insert(icons.end(), {left + kIconInset, top + kIconInset});
        scores.insert(scores.end(), {static_cast<std::uint32_t>(left) + kScoreInset,
                                     static_cast<std::uint32_t>(top) + static_cast<std::uint32_t>(kIconInset)});
        backgrounds.insert(backgrounds.end(), {left, top});
        banners.insert(banners.end(), {left + kBannerInset, top + kBannerInset});
        const std::uint32_t viewport = kQuarterViewportRecords + kViewportRecordSize * p;
        const auto centre_x = static_cast<std::int16_t>(4 * (80 + 160 * (p % 2)));
        const auto centre_y = static_cast<std::int16_t>(4 * (60 + 120 * (p / 2)));
        image.put_overlay_bytes(kCubeRace, viewport, halves({320, 240, 511, 0, centre_x, centre_y, 511, 0}));
        const std::uint32_t list = s26::kQuarterViewports + s26::kQuarterViewportStride * p;
        image.put_overlay_bytes(
            kCubeRace, list,
            words({0, list, formats::gbi::kMoveMemViewport, viewport, formats::gbi::kEndDisplayList, 0}));
    }
    static_assert(kQuarterViewportRecords + kViewportRecordSize * s26::kPlayerCount == s26::kQuarterViewports);
    image.put_overlay_bytes(kCubeRace, s26::kIconPositions, floats(icons));
    image.put_overlay_bytes(kCubeRace, s26::kScorePositions, words(scores));
    image.put_overlay_bytes(kCubeRace, s26::kBackgroundPositions, floats(backgrounds));
    image.put_overlay_bytes(kCubeRace, s26::kBannerPositions, floats(banners));
    std::vector<float> hud;
    std::vector<float> sizes;
    for (std::uint32_t i = 0; i < s26::kHudImageCount; ++i) {
        hud.insert(hud.end(), {kHudPlaces[i][0], kHudPlaces[i][1]});
        sizes.insert(sizes.end(), {kHudSizes[i][0], kHudSizes[i][1]});
    }
    image.put_overlay_bytes(kCubeRace, s26::kHudPositions, floats(hud));
    image.put_overlay_bytes(kCubeRace, s26::kHudSizes, floats(sizes));

    std::vector<std::uint32_t> phases;
    for (const std::uint32_t block : s26::kPhaseCaseBlocks) {
        phases.push_back(s26::fn::velm_s26_mini_801C69F8 + block);
    }
    image.put_overlay_bytes(kCubeRace, s26::kPhaseCases, words(phases));
    std::vector<std::uint32_t> voices;
    for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(s26::kVoiceCaseCount); ++c) {
        voices.push_back(s26::fn::velm_s26_mini_801C69F8 + s26::kVoiceCaseBlock + s26::kVoiceCaseSize * c);
    }
    image.put_overlay_bytes(kCubeRace, s26::kVoiceCases, words(voices));

    for (const std::uint32_t item : kModels) {
        image.put_item(0, item, empty_model());
    }
    image.put_item(0, kMarkerAnimation, one_channel_animation(kAnimationLength));
}

}  // namespace test_support::section26_image_rows
