// Section 21's race in the game image: the course the race's own runs drive (race_course.h), run
// as a sprint, in the section's data and ROM table 50, and what else its entry, its play and its
// pause read from the section's data (the course records' indexes, the countdown's and the map
// markers' items, the views' display lists and the whole screen's after them), and the models and
// the animation the code names. The pictures only the HUD reads (the course's map, the lap and
// finish labels, the countdown and the map markers) are 4-bit pictures with their palettes at the
// sizes the HUD draws them; the players' icons are the characters' pictures the other games show
// too (character_pictures.h). Each model is an empty block and the racers' animation one channel
// of 12 frames.
#include "test_support/game_image_rows.h"

#include "formats/display_list.h"
#include "game/section00/frame_build.h"
#include "game/section21/addresses.h"
#include "game/section21/hud_state.h"
#include "test_support/character_pictures.h"
#include "test_support/image_bytes.h"
#include "test_support/race_course.h"

#include <iterator>
#include <vector>

namespace test_support::section21_image_rows {

namespace {

using namespace image_bytes;

constexpr std::uint32_t kCourseRace = 21;

// The course records' indexes into the game halfwords, by course: each course its own record,
// the halfword the minigame choice shows for the course's variant.
constexpr std::uint32_t kCourseRecords[] = {0, 1, 2, 3};

// The items of the countdown's four pictures, and of each character's map marker.
constexpr std::uint32_t kFirstCountdownItem = 3090;
constexpr std::uint32_t kCountdownPictures = 4;
constexpr std::uint32_t kFirstMarkerItem = 3094;
constexpr std::uint32_t kCharacters = 6;
constexpr std::uint32_t kCountdownWidth = 56;
constexpr std::uint32_t kCountdownHeight = 22;
constexpr std::uint32_t kMarkerSide = 8;

// The HUD's pictures at the items the code names, and their sizes as the HUD draws them: the four
// courses' maps, then the labels (lap, lap second, last lap, finished, finished second).
struct Picture {
    std::uint32_t item;
    std::uint32_t width, height;
};
constexpr Picture kCodePictures[] = {{2796, 64, 64}, {2797, 64, 64}, {2798, 64, 64}, {2799, 64, 64}, {2789, 40, 12},
                                     {2788, 40, 12}, {2787, 64, 12}, {2794, 40, 12}, {2795, 40, 12}};

// The views' display lists, 24 bytes apart, and the whole screen's list the draw calls after
// them: each a no-op that carries the list's own address, then the end; the whole screen's loads
// the frame's whole-screen viewport between them.
constexpr std::uint32_t kViews = 4;

// The models and the animation the code names: the racers' body, the characters' second models,
// the two effects' models and the showcase piece; the racers' animation.
constexpr std::uint32_t kModels[] = {game::section21::kBodyModelItem, 2771, 2772, 2773, 2774, 2775, 2783, 2784, 2542};
constexpr float kAnimationLength = 12.0f;

}  // namespace

void put(GameImageRows& image) {
    character_pictures::put(image);
    for (const race_course::SectionBytes& data : race_course::section_data(race_course::Course::sprint)) {
        image.put_overlay_bytes(kCourseRace, data.address, data.bytes);
    }
    image.put_item(50, race_course::kSceneItem, race_course::scene_item());
    image.put_item(50, race_course::kMeshItem, race_course::mesh_item(GameImageRows::kCollisionCellsPerUnit));
    image.put_overlay_bytes(kCourseRace, game::section21::kCourseRecordIndex,
                            words({std::begin(kCourseRecords), std::end(kCourseRecords)}));

    std::vector<std::uint32_t> items;
    for (std::uint32_t k = 0; k < kCountdownPictures; ++k) {
        items.push_back(kFirstCountdownItem + k);
    }
    image.put_overlay_bytes(kCourseRace, game::section21::kCountdownItems, words(items));
    for (const std::uint32_t item : items) {
        image.put_item(0, item, four_bit_picture(item, kCountdownWidth, kCountdownHeight));
    }
    items.clear();
    for (std::uint32_t c = 0; c < kCharacters; ++c) {
        items.push_back(kFirstMarkerItem + c);
    }
    image.put_overlay_bytes(kCourseRace, game::section21::kMarkerItems, words(items));
    for (const std::uint32_t item : items) {
        image.put_item(0, item, four_bit_picture(item, kMarkerSide, kMarkerSide));
    }
    for (const Picture& picture : kCodePictures) {
        image.put_item(0, picture.item, four_bit_picture(picture.item, picture.width, picture.height));
    }

    image.put_overlay_bytes(kCourseRace, game::section21::kFullScreenList,
                            words({0, game::section21::kFullScreenList, formats::gbi::kMoveMemViewport,
                                   game::section00::kSwitchViewport, formats::gbi::kEndDisplayList, 0}));
    for (std::uint32_t v = 0; v < kViews; ++v) {
        const std::uint32_t list = game::section21::kViewLists + game::section21::kViewListSize * v;
        image.put_overlay_bytes(kCourseRace, list, words({0, list, formats::gbi::kEndDisplayList, 0}));
    }

    for (const std::uint32_t item : kModels) {
        image.put_item(0, item, empty_model());
    }
    image.put_item(0, game::section21::kBodyAnimationItem, one_channel_animation(kAnimationLength));
}

}  // namespace test_support::section21_image_rows
