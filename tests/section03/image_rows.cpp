// Section 3's rows of the game image beside the world's own (game_image_world.cpp): the weapon a
// worn part set fires, and the two in-world screens a player reaches with START, the part-set
// screen and the item screen.
#include "test_support/game_image_rows.h"

#include "game/section00/float_matrix_ops.h"
#include "game/section03/functions.h"
#include "game/section03/item_screen.h"
#include "game/section03/part_set_screen.h"
#include "game/section03/player_items.h"
#include "game/section03/projectile_motion.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/projectile_straight_shots.h"
#include "game/section03/screen_selector.h"
#include "test_support/game_image.h"
#include "test_support/image_bytes.h"

#include <array>
#include <bit>
#include <cstdint>
#include <numbers>
#include <vector>

namespace test_support::section03_image_rows {

namespace {

// The part sets a saved file or a later chapter's may have on, and the weapon they fire: the item
// table's row of each part set (the item-use states it starts on the ground and in the air, on a
// new press of B, one shot out at a time), its creator in the item routine table (the spinning
// shot, kind 90, whose contacts have a type of their own), the shot's routine in the projectile
// kind table, its model and hit shapes, its fade and growth steps, the player's launch points, and
// the degree factors that the attack's aim, the launch and the shot's flight turn headings into
// directions with. The item-use states' rows of the player state table and their animations are the
// player's (game_image_world.cpp).
namespace weapon {

using namespace image_bytes;

// The spinning shot's kind and the table-0 items its creator loads.
constexpr std::int32_t kSpinningShot = 90;
constexpr std::uint32_t kShotModelItem = 547;
constexpr std::uint32_t kShotHitShapesItem = 548;
// One sphere at the shot's centre, 20 wide (its record's scale grows it from a fifth).
constexpr std::int16_t kShotHitHeight = 0;
constexpr std::int16_t kShotHitRadius = 20;
// The shot fades a tenth a tick once its 20 ticks of flight are over, while its size closes a
// tenth of the way to unit size every tick.
constexpr double kFadeStep = 0.1;
constexpr double kGrowth = 0.1;

// Each character's launch points, 6-byte rows {x, y, z} in the player's frame (z ahead), five a
// character: point k lies 20 + 10 k ahead, 50 above the feet, a little to the side by its number.
constexpr std::uint32_t kCharacters = 6;

// The doubles that turn degrees into radians for the aim's point ahead, the launch and the shot's
// flight.
constexpr std::uint32_t kDegreeFactors[] = {
    game::section03::kProbeAheadRadians,     game::section03::kFlightVelocityRadians,
    game::section03::kFlightVerticalRadians, game::section03::kAnglesVelocityRadians,
    game::section03::kPitchVerticalRadians,  game::section03::kProbeAheadDistanceRadians};

void put_weapon(GameImageRows& image) {
    namespace s3 = game::section03;
    namespace fn3 = game::section03::fn;
    // The part set a later chapter's file wears fires the same shot: B uses it as well.
    for (const std::int32_t part_set : {GameImage::kWornPartSet, GameImage::kLaterChapterPartSet}) {
        const std::uint32_t row = s3::velm_player_item_entry::kTable +
                                  s3::velm_player_item_entry::kSize * static_cast<std::uint32_t>(part_set);
        image.put_overlay_bytes(3, row,
                                words({fn3::velm_player_enter_item_use_17, fn3::velm_player_enter_item_use_18}));
        image.put_overlay_bytes(3, row + 8, {1, s3::velm_player_item_entry::kPressed});
        image.put_overlay_word(3, s3::kItemRoutineTable + 4 * static_cast<std::uint32_t>(part_set),
                               fn3::velm_projectile_create_90);
    }
    image.put_overlay_word(
        3, s3::kProjectileKindTable + s3::velm_projectile_kind_table::kSize * static_cast<std::uint32_t>(kSpinningShot),
        fn3::velm_projectile_update_90);
    image.put_overlay_bytes(3, s3::fading_shot_constants::kFadeStep, double_bytes(kFadeStep));
    image.put_overlay_bytes(3, s3::fading_shot_constants::kGrowth, double_bytes(kGrowth));
    for (const std::uint32_t factor : kDegreeFactors) {
        image.put_overlay_bytes(3, factor, double_bytes(std::numbers::pi / 180.0));
    }
    // The launch turns the player's frame in place about each axis, by section 0's factors.
    for (const std::uint32_t factor :
         {game::section00::kRotateXDegreesToRadians, game::section00::kRotateYDegreesToRadians,
          game::section00::kRotateZDegreesToRadians}) {
        image.put_boot_word(factor, std::bit_cast<std::uint32_t>(static_cast<float>(std::numbers::pi / 180.0)));
    }
    std::vector<std::int16_t> points;
    for (std::uint32_t c = 0; c < kCharacters; ++c) {
        for (std::int32_t k = 0; k < s3::kSpawnPointRowsPerCharacter; ++k) {
            points.insert(points.end(), {static_cast<std::int16_t>(k - 2), 50, static_cast<std::int16_t>(20 + 10 * k)});
        }
    }
    image.put_overlay_bytes(3, s3::kProjectileSpawnPoints, halves(points));
    image.put_item(0, kShotModelItem, empty_model());
    image.put_item(0, kShotHitShapesItem, hit_shape_asset(kShotHitHeight, kShotHitRadius));
}

}  // namespace weapon

// The in-world screens a player reaches with START, as far as a player who puts a part set on
// reads them: the screen selector's images and its cursor's animation list, and the part-set
// screen's tables in section 3's data (which part set each cell shows, each part set's model row,
// name, sound and animation, the cells' and the cursor frame's places, the screen's images) with
// the availability bits in section 1's, and the models the screen makes (the cells' models and
// markers, the selection, the put-on effect, the menu cursor and the backdrop). The preview
// character is the player's own, from the player's resource lists. Every part set is available;
// a new file owns each (its counters start at 1). The first cell shows the image's worn part set,
// so that a player who opens the screen finds it under the cursor.
namespace part_set {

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

void put_part_set_screen(GameImageRows& image) {
    namespace sel = game::section03::velm_selector;
    std::vector<std::int16_t> selector_items;
    for (std::uint32_t k = 0; k < kSelectorImages; ++k) {
        selector_items.push_back(static_cast<std::int16_t>(kFirstSelectorImageItem + k));
        image.keep_default_item(0, kFirstSelectorImageItem + k);
    }
    image.put_overlay_bytes(3, sel::kImageItems, halves(selector_items));
    image.put_overlay_bytes(3, sel::kCursorAnimation,
                            halves({std::begin(kCursorAnimation), std::end(kCursorAnimation)}));

    std::vector<std::int16_t> images;
    for (std::uint32_t k = 0; k < ps::kImageCount; ++k) {
        images.insert(images.end(),
                      {static_cast<std::int16_t>(kFirstScreenImageItem + k), static_cast<std::int16_t>(k)});
        image.keep_default_item(0, kFirstScreenImageItem + k);
    }
    image.put_overlay_bytes(3, ps::kImageList, halves(images));
    image.keep_default_item(0, kCursorFrameItem);

    // Cell 0 shows the worn part set, the cells after it the others from 1 on, and the last cell
    // (which a new file's layout hides) none; a player who wears none opens the screen with the
    // cursor on the first cell.
    std::array<std::uint8_t, kPartSets> at_cell{};
    std::array<std::uint8_t, kPartSets> cell_of{};
    std::uint8_t next = 1;
    for (std::uint32_t cell = 0; cell + 1 < kPartSets; ++cell) {
        if (cell == 0) {
            at_cell[cell] = static_cast<std::uint8_t>(GameImage::kWornPartSet);
        } else {
            next = static_cast<std::uint8_t>(next == GameImage::kWornPartSet ? next + 1 : next);
            at_cell[cell] = next++;
        }
        cell_of[at_cell[cell]] = static_cast<std::uint8_t>(cell);
    }
    at_cell[kPartSets - 1] = 0;
    cell_of[0] = 0;
    image.put_overlay_bytes(3, ps::kPartSetAtCell, {at_cell.begin(), at_cell.end()});
    image.put_overlay_bytes(3, ps::kCellOfPartSet, {cell_of.begin(), cell_of.end()});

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
        image.put_overlay_bytes(1, ps::kAvailability + 2 * p, {kAvailableOnFoot});
    }
    image.put_overlay_bytes(3, ps::kRows, rows);
    image.put_overlay_bytes(3, ps::kNames, words(names));
    image.put_overlay_bytes(3, ps::kPutOnSounds, halves(sounds));
    image.put_overlay_bytes(3, ps::kCellPositions, halves(places));
    image.put_overlay_bytes(3, ps::kFramePositions, halves(places));
    image.put_overlay_bytes(3, kName, halves({std::begin(kNameText), std::end(kNameText)}));

    image.put_item(0, kRowModelItem, empty_model());
    for (const ModelItems& items : kScreenModels) {
        image.put_item(0, items.model, empty_model());
        if (items.animation != 0) {
            image.put_item(0, items.animation, one_channel_animation(kAnimationLength));
        }
    }
}

}  // namespace part_set

// The item screen, the screen selector's first entry, as far as a player who chooses an item and
// uses it reads it: its pages' items, each item's model row and name, the cells' and the cell
// frame's places, the screen's images, the use sounds and the detail model's placement. Its
// markers, menu cursor and backdrop are the part-set screen's models (the part-set screen's rows above).
// Page 0 holds items 0 to 17 but for cell 0, which holds item 32 (the one that builds section
// 14's column), so that a player who opens the screen finds it under the cursor; item 0 takes
// item 32's cell on page 1. The last two cells of page 2 hold items 56 and 57 in place of items
// 52 and 53: the story's town takes them, and no page has room for the items past 53.
namespace item_screen {

using namespace image_bytes;
namespace item = game::section03::velm_item_screen;

constexpr std::uint32_t kItems = 72;
constexpr std::uint32_t kParty = 6;
// The screen's 33 images, each an image block of its own; its numbers and the model's beside
// the part-set screen's (the part-set screen's rows above).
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

void put_item_screen(GameImageRows& image) {
    std::vector<std::int16_t> images;
    for (std::uint32_t k = 0; k < item::kImageCount; ++k) {
        images.insert(images.end(), {static_cast<std::int16_t>(kFirstImageItem + k), static_cast<std::int16_t>(k)});
        image.keep_default_item(0, kFirstImageItem + k);
    }
    image.put_overlay_bytes(3, item::kImageList, halves(images));

    std::vector<std::uint8_t> grid;
    for (std::uint32_t k = 0; k < item::kPages * item::kCells; ++k) {
        grid.push_back(static_cast<std::uint8_t>(k));
    }
    grid[0] = GameImage::kColumnItem;
    grid[GameImage::kColumnItem] = 0;
    grid[GameImage::kItem56Cell] = 56;
    grid[GameImage::kItem57Cell] = 57;
    image.put_overlay_bytes(3, item::kGridItems, grid);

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
    image.put_overlay_bytes(3, item::kItemRecords, rows);
    image.put_overlay_bytes(3, item::kItemNames, words(names));
    image.put_overlay_bytes(3, kName, halves({std::begin(kNameText), std::end(kNameText)}));

    // Three rows of six cells; the frame sits a little up and left of its cell's model.
    std::vector<std::int16_t> models;
    std::vector<std::int16_t> frames;
    for (std::int16_t cell = 0; cell < item::kCells; ++cell) {
        const auto x = static_cast<std::int16_t>(-100 + 40 * (cell % item::kColumns));
        const auto y = static_cast<std::int16_t>(30 - 27 * (cell / item::kColumns));
        models.insert(models.end(), {x, y});
        frames.insert(frames.end(), {static_cast<std::int16_t>(x + 158), static_cast<std::int16_t>(92 - y)});
    }
    image.put_overlay_bytes(3, item::kCellModelPositions, halves(models));
    image.put_overlay_bytes(3, item::kCellFramePositions, halves(frames));
    image.put_overlay_bytes(3, item::kUseSounds, halves(std::vector<std::int16_t>(kParty, kUseSound)));
    const std::uint32_t placement[] = {item::kDetailOffsetFactor, item::kDetailX, item::kDetailY,
                                       item::kDetailScaleFactor};
    for (std::uint32_t k = 0; k < std::size(kDetail); ++k) {
        image.put_overlay_bytes(3, placement[k], double_bytes(kDetail[k]));
    }
    image.put_item(0, kItemModelItem, empty_model());
}

}  // namespace item_screen

}  // namespace

void put(GameImageRows& image) {
    weapon::put_weapon(image);
    part_set::put_part_set_screen(image);
    item_screen::put_item_screen(image);
}

}  // namespace test_support::section03_image_rows
