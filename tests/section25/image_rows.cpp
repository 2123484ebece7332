// Section 25's sliding-puzzle race in the game image: what its entry, play and draw read from the
// section's data (the tiles' homes, sprite scripts and picture ids, the quarters' places and
// viewports, the HUD's places and the jump tables' targets), and its two models, which are empty
// blocks, as the stage map's scene is. The players' icons are the characters' pictures the other
// games show too (character_pictures.h).
#include "test_support/game_image_rows.h"

#include "formats/display_list.h"
#include "game/section25/addresses.h"
#include "game/section25/puzzle_cursor.h"
#include "game/section25/race_draw.h"
#include "game/section25/race_update.h"
#include "test_support/character_pictures.h"
#include "test_support/image_bytes.h"

#include <vector>

namespace test_support::section25_image_rows {

namespace {

using namespace image_bytes;

constexpr std::uint32_t kRace = 25;

// The race: the tiles' homes on a 3 x 3 grid 50 units apart, one frame list for every tile's
// sprite scripts (in the data gap behind the homes), the scripts with their own segments, the 36
// picture ids the tiles' lists are read from (clear of the items the race of section 21 names), the quarters' places and viewports, the HUD's
// places, the three jump tables' targets, and the two models.
constexpr std::uint32_t kTileHomes = 0x801C6DC0;
constexpr float kTileSpacing = 50.0f;
constexpr std::uint32_t kScriptFrames = 0x801C6E2C;
constexpr std::uint32_t kScriptDelays = 0x801C6E30;
constexpr std::uint8_t kFrames[] = {0, 1, 255};
constexpr std::uint8_t kDelays[] = {4, 4};
constexpr std::uint32_t kScripts[] = {0x801C6E78, 0x801C6EE4};
constexpr std::uint32_t kScriptSize = 12;
constexpr std::uint32_t kTilePictureIds = 0x801C6F50;
constexpr std::uint32_t kTilePictureIdCount = 36;
constexpr std::uint32_t kFirstTilePicture = 3050;
constexpr std::uint32_t kQuarterViewportRecords = 0x801C7050;
constexpr float kIconInset = 4.0f;
constexpr float kHudPlaces[][2] = {{148.0f, 108.0f}, {136.0f, 4.0f}, {176.0f, 4.0f}};
constexpr std::uint32_t kModelItems[] = {2864, 2867};
// The jump tables' cases, as offsets into their routines.
constexpr std::uint32_t kPhaseCaseOffsets[] = {0x1D4, 0x68, 0x84, 0xBC, 0xF8, 0xEC};
constexpr std::uint32_t kVoiceCaseOffset = 0x170;
constexpr std::uint32_t kVoiceCaseSize = 8;
constexpr std::uint32_t kDirectionCases = 0x801C7120;
constexpr std::uint32_t kDirectionCaseOffsets[] = {0xC8, 0xDC, 0xF0, 0x104, 0x12C};

}  // namespace

void put(GameImageRows& image) {
    character_pictures::put(image);
    namespace s25 = game::section25;
    std::vector<float> homes;
    for (std::uint32_t k = 0; k < s25::kTilesPerPlayer; ++k) {
        homes.insert(homes.end(), {kTileSpacing * static_cast<float>(k % 3) - kTileSpacing,
                                   kTileSpacing - kTileSpacing * static_cast<float>(k / 3), 0.0f});
    }
    image.put_overlay_bytes(kRace, kTileHomes, floats(homes));
    image.put_overlay_bytes(kRace, kScriptFrames, {std::begin(kFrames), std::end(kFrames)});
    image.put_overlay_bytes(kRace, kScriptDelays, {std::begin(kDelays), std::end(kDelays)});
    for (const std::uint32_t table : kScripts) {
        for (std::uint32_t k = 0; k < s25::kTilesPerPlayer; ++k) {
            image.put_overlay_bytes(kRace, table + kScriptSize * k, sprite_script(kScriptFrames, kScriptDelays));
        }
    }
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < kTilePictureIdCount; ++i) {
        ids.push_back(kFirstTilePicture + i);
    }
    image.put_overlay_bytes(kRace, kTilePictureIds, words(ids));
    // The quarters in the order the race numbers its players: top left, top right, bottom left,
    // bottom right; each 160 x 120.
    std::vector<float> icons;
    std::vector<float> backgrounds;
    for (std::uint32_t n = 0; n < 4; ++n) {
        const float left = 160.0f * static_cast<float>(n % 2);
        const float top = 120.0f * static_cast<float>(n / 2);
        icons.insert(icons.end(), {left + kIconInset, top + kIconInset});
        backgrounds.insert(backgrounds.end(), {left, top});
        const std::uint32_t viewport = kQuarterViewportRecords + 16 * n;
        const std::int16_t centre_x = static_cast<std::int16_t>(4 * (80 + 160 * (n % 2)));
        const std::int16_t centre_y = static_cast<std::int16_t>(4 * (60 + 120 * (n / 2)));
        image.put_overlay_bytes(kRace, viewport, halves({320, 240, 511, 0, centre_x, centre_y, 511, 0}));
        const std::uint32_t list = s25::kQuarterViewports[n];
        image.put_overlay_bytes(
            kRace, list, words({0, list, formats::gbi::kMoveMemViewport, viewport, formats::gbi::kEndDisplayList, 0}));
    }
    image.put_overlay_bytes(kRace, s25::kIconPositions, floats(icons));
    image.put_overlay_bytes(kRace, s25::kBackgroundPositions, floats(backgrounds));
    std::vector<float> hud;
    std::vector<float> sizes;
    for (const auto& place : kHudPlaces) {
        hud.insert(hud.end(), {place[0], place[1]});
        sizes.insert(sizes.end(), {8.0f, 4.0f});
    }
    image.put_overlay_bytes(kRace, s25::kHudPositions, floats(hud));
    image.put_overlay_bytes(kRace, s25::kHudSizes, floats(sizes));
    std::vector<std::uint32_t> phases;
    for (const std::uint32_t offset : kPhaseCaseOffsets) {
        phases.push_back(s25::fn::velm_s25_mini_801C378C + offset);
    }
    image.put_overlay_bytes(kRace, s25::kPhaseCases, words(phases));
    std::vector<std::uint32_t> voices;
    for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(s25::kVoiceCaseCount); ++c) {
        voices.push_back(s25::fn::velm_s25_mini_801C378C + kVoiceCaseOffset + kVoiceCaseSize * c);
    }
    image.put_overlay_bytes(kRace, s25::kVoiceCases, words(voices));
    std::vector<std::uint32_t> directions;
    for (const std::uint32_t offset : kDirectionCaseOffsets) {
        directions.push_back(s25::fn::velm_s25_mini_801C59E8 + offset);
    }
    image.put_overlay_bytes(kRace, kDirectionCases, words(directions));
    for (const std::uint32_t item : kModelItems) {
        image.put_item(0, item, empty_model());
    }
}

}  // namespace test_support::section25_image_rows
