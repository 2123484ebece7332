// The item screen, the screen selector's first entry, as far as a player who chooses an item and
// uses it reads it: its pages' items, each item's model row and name, the cells' and the cell
// frame's places, the screen's images, the use sounds and the detail model's placement. Its
// markers, menu cursor and backdrop are the part-set screen's models (game_image_part_set.cpp).
// Page 0 holds items 0 to 17 but for cell 0, which holds item 32 (the one that builds section
// 14's column), so that a player who opens the screen finds it under the cursor; item 0 takes
// item 32's cell on page 1. The last two cells of page 2 hold items 56 and 57 in place of items
// 52 and 53: the story's town takes them, and no page has room for the items past 53.
#include "test_support/game_image.h"

#include "test_support/image_bytes.h"

#include "game/section03/item_screen.h"

#include <array>

namespace test_support {

namespace {
// Named after the file: the library compiles in batches, and each file gives its own names.
namespace game_image_item_screen {

using namespace image_bytes;
namespace item = game::section03::velm_item_screen;

constexpr std::uint32_t kItems = 72;
constexpr std::uint32_t kParty = 6;
// The screen's 33 images, each an image block of its own; its numbers and the model's beside
// the part-set screen's (game_image_part_set.cpp).
constexpr std::uint32_t kFirstImageItem = 1740;
// Every item's row names one empty model.
constexpr std::uint32_t kItemModelItem = 1735;
// Each item's name: the talks' three characters, after the part set's name in the stretch of
// section 3's data that no table holds.
constexpr std::uint32_t kName = 0x80201A68;
constexpr std::int16_t kNameText[] = {0x1236, 0x1235, 0x1234, 0};
constexpr std::int16_t kUseSound = 229;
// The detail model's placement: the offsets' factor, x and y at the panel's right, the scale's
// factor.
constexpr double kDetail[] = {1.5, 230.0, 120.0, 2.0};

}  // namespace game_image_item_screen
}  // namespace

void GameImage::put_item_screen() {
    using namespace game_image_item_screen;
    std::vector<std::int16_t> images;
    for (std::uint32_t k = 0; k < item::kImageCount; ++k) {
        images.insert(images.end(), {static_cast<std::int16_t>(kFirstImageItem + k), static_cast<std::int16_t>(k)});
        rows_.keep_default_item(0, kFirstImageItem + k);
    }
    rows_.put_overlay_bytes(3, item::kImageList, halves(images));

    std::vector<std::uint8_t> grid;
    for (std::uint32_t k = 0; k < item::kPages * item::kCells; ++k) {
        grid.push_back(static_cast<std::uint8_t>(k));
    }
    grid[0] = kColumnItem;
    grid[kColumnItem] = 0;
    grid[kItem56Cell] = 56;
    grid[kItem57Cell] = 57;
    rows_.put_overlay_bytes(3, item::kGridItems, grid);

    std::vector<std::uint8_t> rows;
    std::vector<std::uint32_t> names;
    for (std::uint32_t n = 0; n < kItems; ++n) {
        const std::vector<std::uint8_t> model = halves({static_cast<std::int16_t>(kItemModelItem), 0});
        rows.insert(rows.end(), model.begin(), model.end());
        const float f = static_cast<float>(n);
        const std::vector<std::uint8_t> row = floats({0.25f * f, -1.0f - 0.5f * f, 10.0f + f, 20.0f + f, 1.0f});
        rows.insert(rows.end(), row.begin(), row.end());
        names.push_back(kName);
    }
    rows_.put_overlay_bytes(3, item::kItemRecords, rows);
    rows_.put_overlay_bytes(3, item::kItemNames, words(names));
    rows_.put_overlay_bytes(3, kName, halves({std::begin(kNameText), std::end(kNameText)}));

    // Three rows of six cells; the frame sits a little up and left of its cell's model.
    std::vector<std::int16_t> models;
    std::vector<std::int16_t> frames;
    for (std::int16_t cell = 0; cell < item::kCells; ++cell) {
        const auto x = static_cast<std::int16_t>(-100 + 40 * (cell % item::kColumns));
        const auto y = static_cast<std::int16_t>(30 - 27 * (cell / item::kColumns));
        models.insert(models.end(), {x, y});
        frames.insert(frames.end(), {static_cast<std::int16_t>(x + 158), static_cast<std::int16_t>(92 - y)});
    }
    rows_.put_overlay_bytes(3, item::kCellModelPositions, halves(models));
    rows_.put_overlay_bytes(3, item::kCellFramePositions, halves(frames));
    rows_.put_overlay_bytes(3, item::kUseSounds, halves(std::vector<std::int16_t>(kParty, kUseSound)));
    const std::uint32_t placement[] = {item::kDetailOffsetFactor, item::kDetailX, item::kDetailY,
                                       item::kDetailScaleFactor};
    for (std::uint32_t k = 0; k < std::size(kDetail); ++k) {
        rows_.put_overlay_bytes(3, placement[k], double_bytes(kDetail[k]));
    }
    rows_.put_item(0, kItemModelItem, empty_model());
}

}  // namespace test_support
