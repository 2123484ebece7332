// Section 22's four-player race in the game image: what its entry, its race and its pause read
// from the section's data (the start positions of both courses, the finish lines, the drive
// buttons, the characters' items, the players' sprite script, the start signal's, the prompts' and
// the markers' items, the views' display lists and the whole screen's after them), the course
// scene and its collision mesh in ROM table 50, and the models and the animation the code names.
// The course is section 21's (race_course.h) under the race's own items. The pictures the data
// lists are 4-bit pictures with their palettes at the sizes the race draws them, at items no other
// part reads (the framework's pictures from 2683 on and the characters' from 2727 on are other
// sizes); each model is an empty block and the bursts' animation one channel of 12 frames.
#include "test_support/game_image_rows.h"

#include "formats/display_list.h"
#include "game/section00/frame_build.h"
#include "game/section00/sprite_anims.h"
#include "game/section22/addresses.h"
#include "test_support/image_bytes.h"
#include "test_support/race_course.h"

#include <vector>

namespace test_support::section22_image_rows {

namespace {

using namespace image_bytes;
namespace s22 = game::section22;

constexpr std::uint32_t kFourPlayerRace = 22;

// The course scene and its mesh, as the entry names them.
constexpr std::uint32_t kSceneItem = 91;
constexpr std::uint32_t kMeshItem = 92;

// Each course's four start slots in lanes 100 apart, 400 above the ground and 100 along z, the
// second course 10 higher; its finish line further down z.
constexpr float kFirstLaneX = -150.0f;
constexpr float kLaneSpacing = 100.0f;
constexpr float kStartY = 400.0f;
constexpr float kCourseRise = 10.0f;
constexpr float kStartZ = 100.0f;
constexpr float kFinishLines[] = {-5000.0f, -6000.0f};
constexpr std::uint32_t kStartSlots = 4;
constexpr std::uint32_t kStartSlotSize = 12;

// Each course's first and second drive button: course 0 A and B, course 1 C-right and C-left.
constexpr std::int16_t kDriveButtons[] = {static_cast<std::int16_t>(0x8000), 0x4000, 0x0020, 0x0010};

// Each character's {second model, sprite frames, first of its five HUD pictures}; character 0 has
// no second model.
constexpr std::uint32_t kCharacters = 6;
constexpr std::int32_t kNoModel = -1;
constexpr std::uint32_t kFirstSecondModel = 2802;
constexpr std::uint32_t kFirstFramesItem = 2810;
constexpr std::uint32_t kFirstHudItem = 1900;
constexpr std::uint32_t kHudItemsPerCharacter = 5;
constexpr std::uint32_t kHudSide = 24;

// The players' sprite script (its frame and delay lists in the data gap behind the update's
// phase table), the start signal's four pictures, course 0's and course 1's four prompts, the two
// markers of the displays and each character's marker on the course map.
constexpr std::uint32_t kSpriteScript = 0x801C8678;
constexpr std::uint32_t kScriptFrames = 0x801C8768;
constexpr std::uint32_t kScriptDelays = 0x801C876C;
constexpr std::uint8_t kFrames[] = {1, 2, game::section00::kSpriteFramesEnd};
constexpr std::uint8_t kDelays[] = {4, 4};
constexpr std::uint32_t kSignalItems = 0x801C84F8;
constexpr std::uint32_t kFirstSignalItem = 1930;
constexpr std::uint32_t kSignalWidth = 56;
constexpr std::uint32_t kSignalHeight = 22;
constexpr std::uint32_t kPromptItems[] = {0x801C85A0, 0x801C85B0};
constexpr std::uint32_t kFirstPromptItems[] = {1934, 1938};
constexpr std::uint32_t kPromptSide = 16;
constexpr std::uint32_t kFourItems = 4;
constexpr std::uint32_t kDisplayMarkerItems = 0x801C8558;
constexpr std::uint32_t kFirstDisplayMarkerItem = 1942;
constexpr std::uint32_t kDisplayMarkerWidth = 8;
constexpr std::uint32_t kDisplayMarkerHeight = 12;
constexpr std::uint32_t kMapMarkerItems = 0x801C84E0;
constexpr std::uint32_t kFirstMapMarkerItem = 1944;
constexpr std::uint32_t kMapMarkerSide = 8;

// The views' display lists, 24 bytes apart behind the whole screen's: each a no-op that carries
// the list's own address, then the end; the whole screen's loads the frame's whole-screen
// viewport between them.
constexpr std::uint32_t kFullScreenList = s22::kCodeEnd;
constexpr std::uint32_t kFirstViewList = 0x801C8418;
constexpr std::uint32_t kViewListSize = 24;

// The models and the animation the code names: the players' common model, the followers', the
// bursts' with its animation; the characters' second models.
constexpr std::uint32_t kCodeModels[] = {2800, 2801, 2826};
constexpr std::uint32_t kBurstAnimation = 2827;
constexpr float kAnimationLength = 12.0f;

std::vector<std::uint32_t> counted(std::uint32_t first, std::uint32_t count) {
    std::vector<std::uint32_t> items;
    for (std::uint32_t k = 0; k < count; ++k) {
        items.push_back(first + k);
    }
    return items;
}

// The `count` pictures from item `first` on, each `width` x `height`, and the list that names them
// at `list` in the section's data.
void put_pictures(GameImageRows& image, std::uint32_t list, std::uint32_t first, std::uint32_t count,
                  std::uint32_t width, std::uint32_t height) {
    const std::vector<std::uint32_t> items = counted(first, count);
    for (const std::uint32_t item : items) {
        image.put_item(0, item, four_bit_picture(item, width, height));
    }
    image.put_overlay_bytes(kFourPlayerRace, list, words(items));
}

}  // namespace

void put(GameImageRows& image) {
    image.put_item(50, kSceneItem, race_course::scene_item());
    image.put_item(50, kMeshItem, race_course::mesh_item(GameImageRows::kCollisionCellsPerUnit));

    std::vector<float> starts;
    for (std::uint32_t course = 0; course < std::size(kFinishLines); ++course) {
        for (std::uint32_t slot = 0; slot < kStartSlots; ++slot) {
            starts.insert(starts.end(), {kFirstLaneX + kLaneSpacing * static_cast<float>(slot),
                                         kStartY + kCourseRise * static_cast<float>(course), kStartZ});
        }
    }
    static_assert(s22::kStartPositions + kStartSlotSize * kStartSlots * 2 <= kSpriteScript);
    image.put_overlay_bytes(kFourPlayerRace, s22::kStartPositions, floats(starts));
    image.put_overlay_bytes(kFourPlayerRace, s22::kFinishLines,
                            floats({std::begin(kFinishLines), std::end(kFinishLines)}));
    image.put_overlay_bytes(kFourPlayerRace, s22::kDriveButtons,
                            halves({std::begin(kDriveButtons), std::end(kDriveButtons)}));

    std::vector<std::uint32_t> characters;
    for (std::uint32_t c = 0; c < kCharacters; ++c) {
        characters.insert(characters.end(), {c == 0 ? static_cast<std::uint32_t>(kNoModel) : kFirstSecondModel + c - 1,
                                             kFirstFramesItem + c, kFirstHudItem + kHudItemsPerCharacter * c});
        if (c != 0) {
            image.put_item(0, kFirstSecondModel + c - 1, empty_model());
        }
        for (const std::uint32_t item : counted(kFirstHudItem + kHudItemsPerCharacter * c, kHudItemsPerCharacter)) {
            image.put_item(0, item, four_bit_picture(item, kHudSide, kHudSide));
        }
    }
    image.put_overlay_bytes(kFourPlayerRace, s22::kCharacterTable, words(characters));

    image.put_overlay_bytes(kFourPlayerRace, kScriptFrames, {std::begin(kFrames), std::end(kFrames)});
    image.put_overlay_bytes(kFourPlayerRace, kScriptDelays, {std::begin(kDelays), std::end(kDelays)});
    image.put_overlay_bytes(kFourPlayerRace, kSpriteScript, sprite_script(kScriptFrames, kScriptDelays));
    put_pictures(image, kSignalItems, kFirstSignalItem, kFourItems, kSignalWidth, kSignalHeight);
    for (std::uint32_t course = 0; course < std::size(kPromptItems); ++course) {
        put_pictures(image, kPromptItems[course], kFirstPromptItems[course], kFourItems, kPromptSide, kPromptSide);
    }
    put_pictures(image, kDisplayMarkerItems, kFirstDisplayMarkerItem, 2, kDisplayMarkerWidth, kDisplayMarkerHeight);
    put_pictures(image, kMapMarkerItems, kFirstMapMarkerItem, kCharacters, kMapMarkerSide, kMapMarkerSide);

    image.put_overlay_bytes(kFourPlayerRace, kFullScreenList,
                            words({0, kFullScreenList, formats::gbi::kMoveMemViewport, game::section00::kSwitchViewport,
                                   formats::gbi::kEndDisplayList, 0}));
    for (std::uint32_t v = 0; v < static_cast<std::uint32_t>(s22::kPlayerCount); ++v) {
        const std::uint32_t list = kFirstViewList + kViewListSize * v;
        image.put_overlay_bytes(kFourPlayerRace, list, words({0, list, formats::gbi::kEndDisplayList, 0}));
    }

    for (const std::uint32_t item : kCodeModels) {
        image.put_item(0, item, empty_model());
    }
    image.put_item(0, kBurstAnimation, one_channel_animation(kAnimationLength));
}

}  // namespace test_support::section22_image_rows
