// The in-world screens a player reaches with START, as far as a player who puts a part set on
// reads them: the screen selector's images and its cursor's animation list, and the part-set
// screen's tables in section 3's data (which part set each cell shows, each part set's model row,
// name, sound and animation, the cells' and the cursor frame's places, the screen's images) with
// the availability bits in section 1's, and the models the screen makes (the cells' models and
// markers, the selection, the put-on effect, the menu cursor and the backdrop). The preview
// character is the player's own, from the player's resource lists. Every part set is available;
// a new file owns each (its counters start at 1). The first cell shows the image's worn part set,
// so that a player who opens the screen finds it under the cursor.
#include "test_support/game_image.h"

#include "test_support/image_bytes.h"

#include "game/section03/item_screen.h"
#include "game/section03/part_set_screen.h"
#include "game/section03/screen_selector.h"

#include <array>

namespace test_support {

namespace {
// Named after the file: the library compiles in batches, and each file gives its own names.
namespace game_image_part_set {

using namespace image_bytes;
namespace ps = game::section03::velm_part_set_screen;

constexpr std::uint32_t kPartSets = 14;

// The selector's nine images and the part-set screen's twenty, each an image block of its own,
// and the cursor frame's, which the screen names itself. The image's own numbers for the
// selector and both screens lie in table 0's items 1700 to 1772, which neither the game's code nor
// its other lists name (the player's items by character, which the game reads through its lists
// whether the image gives them or not, run from 3001 on).
constexpr std::uint32_t kSelectorImages = 9;
constexpr std::uint32_t kFirstSelectorImageItem = 1700;
constexpr std::uint32_t kFirstScreenImageItem = 1710;
constexpr std::uint32_t kCursorFrameItem = 2665;
// The selector's cursor shows image slot 0 of its list, then slot 1, then again.
constexpr std::int16_t kCursorAnimation[] = {0, 1, -1};

// The models the screen makes: every part set's row names one empty model; the markers, the
// put-on effect, the menu cursor and the backdrop their own, with animations 20 ticks long.
constexpr std::uint32_t kRowModelItem = 1730;
struct ModelItems {
    std::uint32_t model;
    std::uint32_t animation;  // 0: none
};
constexpr ModelItems kScreenModels[] = {{1142, 1143}, {2634, 2635}, {2633, 0}, {2629, 2630}};
constexpr float kAnimationLength = 20.0f;

// Each part set's name: the talks' three characters, in a stretch of section 3's data after the
// room's entries that no table holds.
constexpr std::uint32_t kName = 0x80201A60;
constexpr std::int16_t kNameText[] = {0x1234, 0x1235, 0x1236, 0};
// The bit that makes a part set available to the player on foot, and the sound of putting one on.
constexpr std::uint8_t kAvailableOnFoot = 1;
constexpr std::int16_t kPutOnSound = 229;

}  // namespace game_image_part_set
}  // namespace

void GameImage::put_part_set_screen() {
    using namespace game_image_part_set;
    namespace sel = game::section03::velm_selector;
    std::vector<std::int16_t> selector_items;
    for (std::uint32_t k = 0; k < kSelectorImages; ++k) {
        selector_items.push_back(static_cast<std::int16_t>(kFirstSelectorImageItem + k));
        rows_.keep_default_item(0, kFirstSelectorImageItem + k);
    }
    rows_.put_overlay_bytes(3, sel::kImageItems, halves(selector_items));
    rows_.put_overlay_bytes(3, sel::kCursorAnimation,
                            halves({std::begin(kCursorAnimation), std::end(kCursorAnimation)}));

    std::vector<std::int16_t> images;
    for (std::uint32_t k = 0; k < ps::kImageCount; ++k) {
        images.insert(images.end(),
                      {static_cast<std::int16_t>(kFirstScreenImageItem + k), static_cast<std::int16_t>(k)});
        rows_.keep_default_item(0, kFirstScreenImageItem + k);
    }
    rows_.put_overlay_bytes(3, ps::kImageList, halves(images));
    rows_.keep_default_item(0, kCursorFrameItem);

    // Cell 0 shows the worn part set, the cells after it the others from 1 on, and the last cell
    // (which a new file's layout hides) none; a player who wears none opens the screen with the
    // cursor on the first cell.
    std::array<std::uint8_t, kPartSets> at_cell{};
    std::array<std::uint8_t, kPartSets> cell_of{};
    std::uint8_t next = 1;
    for (std::uint32_t cell = 0; cell + 1 < kPartSets; ++cell) {
        if (cell == 0) {
            at_cell[cell] = static_cast<std::uint8_t>(kWornPartSet);
        } else {
            next = static_cast<std::uint8_t>(next == kWornPartSet ? next + 1 : next);
            at_cell[cell] = next++;
        }
        cell_of[at_cell[cell]] = static_cast<std::uint8_t>(cell);
    }
    at_cell[kPartSets - 1] = 0;
    cell_of[0] = 0;
    rows_.put_overlay_bytes(3, ps::kPartSetAtCell, {at_cell.begin(), at_cell.end()});
    rows_.put_overlay_bytes(3, ps::kCellOfPartSet, {cell_of.begin(), cell_of.end()});

    std::vector<std::uint8_t> rows;
    std::vector<std::uint32_t> names;
    std::vector<std::int16_t> sounds;
    std::vector<std::int16_t> places;
    for (std::uint32_t p = 0; p < kPartSets; ++p) {
        const std::vector<std::uint8_t> model = halves({static_cast<std::int16_t>(kRowModelItem), 0});
        rows.insert(rows.end(), model.begin(), model.end());
        const std::vector<std::uint8_t> row = floats({4.0f * static_cast<float>(p), -2.0f, 0.0f, 15.0f, 1.0f});
        rows.insert(rows.end(), row.begin(), row.end());
        names.push_back(kName);
        sounds.push_back(kPutOnSound);
        // Two rows of seven cells, and the cursor frame's place on each.
        places.insert(places.end(), {static_cast<std::int16_t>(-120 + 40 * static_cast<std::int16_t>(p % 7)),
                                     static_cast<std::int16_t>(40 - 60 * static_cast<std::int16_t>(p / 7))});
        rows_.put_overlay_bytes(1, ps::kAvailability + 2 * p, {kAvailableOnFoot});
    }
    rows_.put_overlay_bytes(3, ps::kRows, rows);
    rows_.put_overlay_bytes(3, ps::kNames, words(names));
    rows_.put_overlay_bytes(3, ps::kPutOnSounds, halves(sounds));
    rows_.put_overlay_bytes(3, ps::kCellPositions, halves(places));
    rows_.put_overlay_bytes(3, ps::kFramePositions, halves(places));
    rows_.put_overlay_bytes(3, kName, halves({std::begin(kNameText), std::end(kNameText)}));

    rows_.put_item(0, kRowModelItem, empty_model());
    for (const ModelItems& items : kScreenModels) {
        rows_.put_item(0, items.model, empty_model());
        if (items.animation != 0) {
            rows_.put_item(0, items.animation, one_channel_animation(kAnimationLength));
        }
    }
}

}  // namespace test_support
