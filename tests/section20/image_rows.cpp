// The minigame framework's rows of the game image: what its three selection screens (the player
// count, the characters and the minigame choice), its pause menu and messages read from its data,
// and the blue backdrop and the two full-screen backgrounds the native widescreen layout of the
// split-screen minigames reads from the cartridge. Every picture the screens load is an item of
// table 0, which holds image blocks throughout; the screens' lists name items of their own (2510
// on), so that a screen that loads another's list shows.
#include "test_support/game_image_rows.h"

#include "formats/display_list.h"
#include "test_support/image_bytes.h"

#include <algorithm>
#include <vector>

namespace test_support::section20_image_rows {

namespace {

using namespace image_bytes;

constexpr std::uint32_t kFramework = 20;

// An image record of a screen's table: {slot, x, y, draw mode}, each a halfword.
struct ImageRecord {
    std::int16_t slot, x, y, mode;
};
constexpr std::int16_t kNoSecondImage = -1;
constexpr std::int32_t kListEnd = -1;

// The player-count screen: the heading (slot 0), the four choices and the unreachable fifth
// (records 0-3 and 5 are drawn, record 4 never), the highlight of each choice (the first with a
// second image), the cursor mark (slot 13) beside each, and the background (slot 30).
constexpr std::uint32_t kCountImageList = 0x801C2074;
constexpr std::uint32_t kCountFirstItem = 2510;
constexpr std::int16_t kCountSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 30};
constexpr std::uint32_t kCountEntries = 0x801C1FD0;
constexpr ImageRecord kCountEntryRecords[] = {{1, 64, 72, 0},   {2, 176, 72, 0},  {3, 64, 120, 0},
                                              {4, 176, 120, 0}, {6, 120, 150, 0}, {5, 120, 168, 0}};
constexpr std::uint32_t kCountHighlights = 0x801C2010;
constexpr ImageRecord kCountHighlightRecords[][2] = {{{7, 60, 68, 0}, {12, 60, 100, 1}},
                                                     {{8, 172, 68, 0}, {kNoSecondImage, 0, 0, 0}},
                                                     {{9, 60, 116, 0}, {kNoSecondImage, 0, 0, 0}},
                                                     {{10, 172, 116, 0}, {kNoSecondImage, 0, 0, 0}},
                                                     {{11, 116, 164, 0}, {kNoSecondImage, 0, 0, 0}}};
constexpr std::uint32_t kCountMarks = 0x801C2060;
constexpr std::int16_t kCountMarkPlaces[][2] = {{48, 76}, {160, 76}, {48, 124}, {160, 124}, {104, 172}};

// The character screen: the heading, the six portraits in two rows of three, the frame drawn over
// a confirmed character, the four players' marks (slots 13-16) and the background; its items clear
// of the showcase model the race of section 21 loads (item 2542).
constexpr std::uint32_t kCharacterImageList = 0x801C21F8;
constexpr std::uint32_t kCharacterFirstItem = 2548;
constexpr std::int16_t kCharacterSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 30};
constexpr std::uint32_t kPortraits = 0x801C2180;
constexpr std::uint32_t kChosenFrames = 0x801C21B0;
constexpr std::uint32_t kCharacterMarks = 0x801C21E0;
constexpr std::int16_t kPortraitX[] = {56, 128, 200};
constexpr std::int16_t kPortraitY[] = {64, 120};

// The minigame choice: its images in slots 30-66 (the panels, the arrows, each entry's picture in
// slots 39-47, the digits 0-9 and the separator in slots 50-60, the price and record images), the
// nine entries and their texts, the two render-state lists the drawing calls, and the doubles the
// pulsing markers move by. Entry n holds the minigame that the screen's cursor map puts there;
// entry 1 is the panel-throwing game, minigame 8, entry 2 the four-player race, minigame 1, entry
// 4 the throwing game, minigame 2, entry 5 the cube race, minigame 7, entry 6 the race of section
// 21, minigame 0, entry 7 the bomb battle, minigame 11, and entry 8 the shared-panel game, minigame
// 13. Minigame 3, the shooting game, takes option A as its course, which entry 0's options set to
// 2 or 3 and the others to 0: it lies on entry 3, and the sliding-puzzle race, minigame 6, whose
// stored choice draws option A afresh, on entry 0 (the cursor map still returns the race's leave
// to entry 3). Entries 0 and 6 have the options with variants, entry 6 with its information
// lines; the others the up/down one only, with their column of images and their information
// lines. No entry is locked on a new file (the game bytes' defaults are 0), so no price is ever
// paid here.
constexpr std::uint32_t kChoiceImageList = 0x801C2300;
constexpr std::uint32_t kChoiceFirstItem = 2570;
constexpr std::int16_t kChoiceFirstSlot = 30;
constexpr std::int16_t kChoiceLastSlot = 66;
constexpr std::uint32_t kChoiceEntries = 0x801C2568;
constexpr std::int16_t kEntryNumbers[] = {6, 8, 1, 3, 2, 7, 0, 11, 13};
constexpr std::int16_t kFirstEntryPicture = 39;
constexpr std::int16_t kVariantEntries[] = {0, 6};
constexpr std::uint32_t kEntryTexts = 0x801C2520;
// The entry texts (titles and price lines) and the information lines all point at one empty
// string of 16-bit codes, in the data gap behind the column table.
constexpr std::uint32_t kEmptyText = 0x801C2BD8;
// Entry n's column of {slot, y} pairs on its options screen, ended by slot -1, and its table of
// information lines; each entry its own slots and places.
constexpr std::uint32_t kColumns = 0x801C2AB8;
constexpr std::uint32_t kColumnSize = 32;
struct OptionsPanel {
    std::uint32_t entry;
    std::vector<std::int32_t> column;
    std::uint32_t info_lines;
    std::uint32_t info_line_count;
};
// The information lines of the variant entries other than entry 0.
constexpr std::uint32_t kVariantInfoLines = 0x801C2A50;
constexpr std::uint32_t kVariantInfoLineCount = 5;
constexpr std::uint32_t kStateListA = 0x801C25D8;
constexpr std::uint32_t kStateListB = 0x801C2638;
// {base, factor} doubles of each marker: price, yes, no, the options' upper and lower lines.
struct Marker {
    std::uint32_t factor;
    std::uint32_t base;
    double factor_value;
    double base_value;
};
constexpr Marker kMarkers[] = {{0x801C29B8, 0x801C29C0, 1.0, 186.0},
                               {0x801C29C8, 0x801C29D0, 1.0, 96.0},
                               {0x801C29D8, 0x801C29E0, 1.0, 176.0},
                               {0x801C3268, 0x801C3270, 1.0, 156.0},
                               {0x801C3278, 0x801C3280, 1.0, 156.0}};

// The framework's shared pictures, which every minigame's HUD and results draw: the digit strips,
// the five message images, the characters' names and the suffix, the players' icons, the still
// banner's label, and the parts of the animated and the still banner, whose items its tables
// name. Each is a 4-bit image with a palette of its own, as the game draws it (four_bit_picture).
struct SharedPicture {
    std::uint32_t item;
    std::uint32_t width, height;
};
constexpr SharedPicture kSharedPictures[] = {
    {2683, 136, 12}, {2684, 136, 12}, {2685, 176, 16}, {2686, 176, 16}, {2687, 264, 24}, {2688, 264, 24},
    {2695, 96, 32},  {2696, 128, 32}, {2698, 192, 32}, {2697, 80, 12},  {2699, 88, 12},  {2700, 48, 16},
    {2701, 80, 16},  {2702, 48, 16},  {2703, 96, 16},  {2704, 48, 16},  {2705, 80, 16},  {2706, 96, 16},
    {2707, 64, 16},  {2723, 16, 16},  {2724, 16, 16},  {2725, 16, 16},  {2726, 16, 16},
};
constexpr std::uint32_t kBannerItems = 0x801C1F60;
constexpr std::uint32_t kStillBannerItems = 0x801C1F90;
constexpr std::uint32_t kFirstBannerPartItem = 2708;
constexpr std::uint32_t kBannerParts = 12;
constexpr std::uint32_t kStillBannerParts = 3;
constexpr std::uint32_t kBannerPartWidth = 16;
constexpr std::uint32_t kBannerPartHeight = 32;
// The framework's message table, entry k for message k (0-12): {fade, display time, x, y}; and
// the pause cursor's frame for each of its 18 animation ticks.
constexpr std::uint32_t kMessageTable = 0x801C1E90;
constexpr std::uint32_t kMessageCount = 13;
constexpr std::uint32_t kPauseCursorFrames = 0x801C1F9C;
constexpr std::uint32_t kPauseCursorTicks = 18;
constexpr std::uint32_t kPauseCursorFrameCount = 5;

// The native widescreen layout widens the split-screen minigames' picture with the cartridge's
// blue backdrop, a stored 4-bit 320 x 240 image of 16 colours ("BMP", the header's sizes, the
// palette, the pixels), which it reads from its own place; every pixel takes colour 1, full blue.
constexpr std::uint32_t kBackdropResource = 0x543FC0;
constexpr std::uint32_t kBackdropSignature = 0x424D5000;  // "BMP"
constexpr std::uint32_t kBackdropColours = 16;
constexpr std::uint32_t kBackdropWidth = 320;
constexpr std::uint32_t kBackdropHeight = 240;
constexpr std::uint16_t kFullBlue = 0x003F;
constexpr std::uint8_t kColourOneTwice = 0x11;
// It tells the game's two full-screen backgrounds, behind which the backdrop goes, by the
// cartridge's own copies (an 8-bit image of 256 colours and a 4-bit one of 16), which it reads
// from their places the first time a minigame draws a 320 x 240 picture; stored compressed, as the
// cartridge holds its pictures, since their unpacked sizes would run into the item table behind
// the second. The minigames' pictures are none of them.
struct Background {
    std::uint32_t resource;
    std::uint32_t colours;
    std::uint32_t pixels_per_byte;
};
constexpr Background kBackgrounds[] = {{0x4DEC40, 256, 1}, {0x568630, 16, 2}};
constexpr std::uint32_t kLzss = 1;

std::vector<std::uint8_t> record_bytes(const ImageRecord& record) {
    return halves({record.slot, record.x, record.y, record.mode});
}

// An image list: {item, slot} for each slot, items counted up from `first_item`, then the end.
std::vector<std::uint8_t> image_list(std::uint32_t first_item, const std::vector<std::int16_t>& slots) {
    std::vector<std::uint32_t> list;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        list.push_back(first_item + static_cast<std::uint32_t>(k));
        list.push_back(static_cast<std::uint32_t>(slots[k]));
    }
    list.push_back(static_cast<std::uint32_t>(kListEnd));
    return words(list);
}

// A static render-state list: a no-op that carries the list's own address, then the end.
std::vector<std::uint8_t> state_list(std::uint32_t address) {
    return words({0, address, formats::gbi::kEndDisplayList, 0});
}

void put_player_count_screen(GameImageRows& image) {
    image.put_overlay_bytes(kFramework, kCountImageList,
                            image_list(kCountFirstItem, {std::begin(kCountSlots), std::end(kCountSlots)}));
    std::vector<std::uint8_t> entries;
    for (const ImageRecord& record : kCountEntryRecords) {
        const std::vector<std::uint8_t> bytes = record_bytes(record);
        entries.insert(entries.end(), bytes.begin(), bytes.end());
    }
    image.put_overlay_bytes(kFramework, kCountEntries, entries);
    std::vector<std::uint8_t> highlights;
    for (const auto& pair : kCountHighlightRecords) {
        for (const ImageRecord& record : pair) {
            const std::vector<std::uint8_t> bytes = record_bytes(record);
            highlights.insert(highlights.end(), bytes.begin(), bytes.end());
        }
    }
    image.put_overlay_bytes(kFramework, kCountHighlights, highlights);
    std::vector<std::int16_t> marks;
    for (const auto& place : kCountMarkPlaces) {
        marks.insert(marks.end(), {place[0], place[1]});
    }
    image.put_overlay_bytes(kFramework, kCountMarks, halves(marks));
}

void put_character_screen(GameImageRows& image) {
    image.put_overlay_bytes(kFramework, kCharacterImageList,
                            image_list(kCharacterFirstItem, {std::begin(kCharacterSlots), std::end(kCharacterSlots)}));
    std::vector<std::uint8_t> portraits;
    std::vector<std::uint8_t> frames;
    std::vector<std::int16_t> marks;
    for (std::int16_t c = 0; c < 6; ++c) {
        const std::int16_t x = kPortraitX[c % 3];
        const std::int16_t y = kPortraitY[c / 3];
        for (const auto& [bytes, record] :
             {std::pair{&portraits, ImageRecord{static_cast<std::int16_t>(1 + c), x, y, 0}},
              std::pair{&frames, ImageRecord{static_cast<std::int16_t>(7 + c), static_cast<std::int16_t>(x - 4),
                                             static_cast<std::int16_t>(y - 4), 1}}}) {
            const std::vector<std::uint8_t> added = record_bytes(record);
            bytes->insert(bytes->end(), added.begin(), added.end());
        }
        marks.insert(marks.end(), {static_cast<std::int16_t>(x + 16), static_cast<std::int16_t>(y + 40)});
    }
    image.put_overlay_bytes(kFramework, kPortraits, portraits);
    image.put_overlay_bytes(kFramework, kChosenFrames, frames);
    image.put_overlay_bytes(kFramework, kCharacterMarks, halves(marks));
}

void put_minigame_choice(GameImageRows& image) {
    std::vector<std::int16_t> slots;
    for (std::int16_t slot = kChoiceFirstSlot; slot <= kChoiceLastSlot; ++slot) {
        slots.push_back(slot);
    }
    image.put_overlay_bytes(kFramework, kChoiceImageList, image_list(kChoiceFirstItem, slots));
    std::vector<std::int16_t> entries;
    std::vector<std::uint32_t> texts;
    for (std::int16_t n = 0; n < 9; ++n) {
        const bool variants =
            std::find(std::begin(kVariantEntries), std::end(kVariantEntries), n) != std::end(kVariantEntries);
        // title x, title y, minigame, picture slot, price, option kind
        entries.insert(entries.end(),
                       {static_cast<std::int16_t>(112 + 4 * n), 40, kEntryNumbers[n],
                        static_cast<std::int16_t>(kFirstEntryPicture + n), static_cast<std::int16_t>(10 + n),
                        variants ? std::int16_t{0} : std::int16_t{1}});
        texts.insert(texts.end(), {kEmptyText, kEmptyText});
    }
    image.put_overlay_bytes(kFramework, kChoiceEntries, halves(entries));
    image.put_overlay_bytes(kFramework, kEntryTexts, words(texts));
    image.put_overlay_bytes(kFramework, kEmptyText, halves({0}));
    // The panel-throwing game, the shared-panel game, the four-player race, the shooting game, the
    // throwing game, the cube race and the bomb battle: the entries the road plays.
    const OptionsPanel panels[] = {
        {1, {32, 160, kListEnd}, 0x801C2C98, 8}, {2, {33, 158, kListEnd}, 0x801C2D58, 7},
        {3, {36, 162, kListEnd}, 0x801C2E1C, 8}, {4, {37, 150, 34, 176, kListEnd}, 0x801C2ECC, 7},
        {5, {38, 164, kListEnd}, 0x801C2F78, 8}, {7, {35, 168, kListEnd}, 0x801C3028, 8},
        {8, {31, 166, kListEnd}, 0x801C3108, 8}};
    for (const OptionsPanel& panel : panels) {
        std::vector<std::uint32_t> column;
        for (const std::int32_t value : panel.column) {
            column.push_back(static_cast<std::uint32_t>(value));
        }
        image.put_overlay_bytes(kFramework, kColumns + kColumnSize * panel.entry, words(column));
        image.put_overlay_bytes(kFramework, panel.info_lines,
                                words(std::vector<std::uint32_t>(panel.info_line_count, kEmptyText)));
    }
    image.put_overlay_bytes(kFramework, kVariantInfoLines,
                            words(std::vector<std::uint32_t>(kVariantInfoLineCount, kEmptyText)));
    for (const std::uint32_t list : {kStateListA, kStateListB}) {
        image.put_overlay_bytes(kFramework, list, state_list(list));
    }
    for (const Marker& marker : kMarkers) {
        for (const auto& [address, value] :
             {std::pair{marker.factor, marker.factor_value}, std::pair{marker.base, marker.base_value}}) {
            image.put_overlay_bytes(kFramework, address, double_bytes(value));
        }
    }
}

void put_framework_session(GameImageRows& image) {
    std::vector<std::uint32_t> messages;
    for (std::uint32_t k = 0; k < kMessageCount; ++k) {
        // fade, display time, x, y: each message its own time and place
        messages.insert(messages.end(), {255, 30 + k, 96 + 2 * k, 100 + k});
    }
    image.put_overlay_bytes(kFramework, kMessageTable, words(messages));
    std::vector<std::int16_t> frames;
    for (std::uint32_t tick = 0; tick < kPauseCursorTicks; ++tick) {
        frames.push_back(static_cast<std::int16_t>(tick * kPauseCursorFrameCount / kPauseCursorTicks));
    }
    image.put_overlay_bytes(kFramework, kPauseCursorFrames, halves(frames));
    for (const SharedPicture& picture : kSharedPictures) {
        image.put_item(0, picture.item, four_bit_picture(picture.item, picture.width, picture.height));
    }
    std::vector<std::uint32_t> banner_items;
    for (std::uint32_t part = 0; part < kBannerParts + kStillBannerParts; ++part) {
        const std::uint32_t item = kFirstBannerPartItem + part;
        banner_items.push_back(item);
        image.put_item(0, item, four_bit_picture(item, kBannerPartWidth, kBannerPartHeight));
    }
    image.put_overlay_bytes(kFramework, kBannerItems,
                            words({banner_items.begin(), banner_items.begin() + kBannerParts}));
    image.put_overlay_bytes(kFramework, kStillBannerItems,
                            words({banner_items.begin() + kBannerParts, banner_items.end()}));
}

void put_widescreen_backdrop(GameImageRows& image) {
    std::vector<std::uint8_t> backdrop = words({kBackdropSignature, kBackdropColours, kBackdropWidth, kBackdropHeight});
    std::vector<std::int16_t> palette;
    for (std::uint32_t colour = 0; colour < kBackdropColours; ++colour) {
        palette.push_back(static_cast<std::int16_t>(colour == 1 ? kFullBlue : 0x0801 * colour));
    }
    const std::vector<std::uint8_t> palette_bytes = halves(palette);
    backdrop.insert(backdrop.end(), palette_bytes.begin(), palette_bytes.end());
    backdrop.insert(backdrop.end(), kBackdropWidth * kBackdropHeight / 2, kColourOneTwice);
    image.cartridge().put_item(kBackdropResource, 0, backdrop, static_cast<std::uint32_t>(backdrop.size()));
    for (const Background& background : kBackgrounds) {
        std::vector<std::uint8_t> picture =
            words({kBackdropSignature, background.colours, kBackdropWidth, kBackdropHeight});
        std::vector<std::int16_t> colours;
        for (std::uint32_t colour = 0; colour < background.colours; ++colour) {
            colours.push_back(static_cast<std::int16_t>(0x0843 * colour + background.colours));
        }
        const std::vector<std::uint8_t> colour_bytes = halves(colours);
        picture.insert(picture.end(), colour_bytes.begin(), colour_bytes.end());
        for (std::uint32_t at = 0; at < kBackdropWidth * kBackdropHeight / background.pixels_per_byte; ++at) {
            picture.push_back(static_cast<std::uint8_t>(at / kBackdropWidth + background.colours));
        }
        image.cartridge().put_item(background.resource, kLzss, lzss_encode(picture),
                                   static_cast<std::uint32_t>(picture.size()));
    }
}

}  // namespace

void put(GameImageRows& image) {
    put_player_count_screen(image);
    put_character_screen(image);
    put_minigame_choice(image);
    put_framework_session(image);
    put_widescreen_backdrop(image);
}

}  // namespace test_support::section20_image_rows
