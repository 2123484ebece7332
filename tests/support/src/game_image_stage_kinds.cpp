// The stage sections' kinds in the game image: how a section's overlay data becomes its rows, and
// what every section's kinds share.
#include "test_support/game_image.h"
#include "test_support/stage_kind_rows.h"

#include "game/section00/functions.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/message_window.h"
#include "game/section01/text_drawing.h"
#include "game/section03/effect_creators.h"
#include "game/section03/effect_routines.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "game/section03/spawner.h"
#include "game/stage_overlays/character_talk.h"
#include "test_support/image_bytes.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>
#include <map>

namespace test_support::stage_kinds {

namespace {

using namespace image_bytes;

// The kind of the world's effect B (the burst section 36's minions leave): it plays its first
// animation and is released at its end. Another kind number no overlay's table names.
constexpr std::int16_t kEffectKind = 591;

// The kinds' items in table 0: six animations 20 to 45 ticks long, and the image their sprites
// show (an image block, as every item the image leaves alone); items the image's other parts leave
// free.
constexpr std::uint32_t kFirstKindAnimationItem = 3116;
constexpr std::uint16_t kKindAnimationSlots = 6;
constexpr std::uint32_t kKindSpriteImageItem = 3122;
// The hit shapes of the kinds that name their own: one sphere 30 above the feet, 40 wide.
constexpr std::uint32_t kKindHitShapeItem = 3123;
// Every sprite script shows image 0 of the kind's list 3 for a few ticks, from frame and delay
// lists in a stretch of section 3's data the game's tables leave free.
constexpr std::uint32_t kKindSpriteFrames = 0x80201830;
constexpr std::uint32_t kKindSpriteDelays = 0x80201834;
// A kind descriptor's byte that names its overlay, and the one that marks a kind the player
// examines (talks to) rather than touches.
constexpr std::uint32_t kKindOverlayCode = 0x33;
constexpr std::uint32_t kKindExamined = 0x31;
// The characters of the talks' text, each in its own cell of the font: the sheet's first row.
constexpr std::uint16_t kTalkCharacters[] = {0x1234, 0x1235, 0x1236};
constexpr std::uint32_t kFontSheetItem = 2551;
constexpr std::uint32_t kFontSheetWidth = game::section01::kCellPixels * game::section01::kCellsPerRow;
// The four text palettes, A to D: an item's data is the palette itself, 16 colours of 5-5-5-1.
constexpr std::uint32_t kTextPaletteItems[] = {2552, 2553, 2554, 2555};
constexpr std::uint32_t kTextPaletteColours = 16;
// Where the message window's text starts, its glyph advance and line height, inside the window's
// frame (32, 176)-(288, 228); no automatic page turn, and each page shown whole.
constexpr std::int32_t kMessageDefaults[] = {40, 184, 12, 16, 0, 0};
static_assert(sizeof kMessageDefaults == game::section01::velm_message_defaults::kSize);

// A message's one page: the text every character reads and the message's end.
std::vector<std::uint8_t> one_page_text() {
    namespace text = game::section01::text;
    std::vector<std::int16_t> codes{static_cast<std::int16_t>(text::kCommonMarker)};
    codes.insert(codes.end(), std::begin(kTalkCharacters), std::end(kTalkCharacters));
    codes.push_back(static_cast<std::int16_t>(text::kMessageEnd));
    return halves(codes);
}

// Text palette p: colour 0 clear, the others opaque and each its own, told apart from every other
// palette's by their red, and none the frame's colour (31, 4, 20).
std::vector<std::uint8_t> text_palette(std::uint32_t p) {
    std::vector<std::int16_t> colours{0};
    for (std::uint32_t c = 1; c < kTextPaletteColours; ++c) {
        const std::uint32_t red = 31 - 2 * p;
        const std::uint32_t green = 2 * c;
        const std::uint32_t blue = (7 * c + 5 * p) & 0x1F;
        colours.push_back(static_cast<std::int16_t>(red << 11 | green << 6 | blue << 1 | 1));
    }
    return halves(colours);
}

// The font's code table gives the talks' characters the first cells, and the sheet has a row of
// cells whose texels differ, so that every glyph shows; the message window opens with its text
// inside its frame, in palettes whose colours show.
void put_talk_font(GameImageRows& rows) {
    std::vector<std::int16_t> table(std::begin(kTalkCharacters), std::end(kTalkCharacters));
    table.push_back(static_cast<std::int16_t>(0xFFFF));
    rows.put_overlay_bytes(1, game::section01::kFontCodeTable, halves(table));
    rows.put_item(
        0, kFontSheetItem,
        four_bit_picture(kFontSheetItem, kFontSheetWidth, static_cast<std::uint32_t>(game::section01::kCellPixels)));
    for (std::uint32_t p = 0; p < std::size(kTextPaletteItems); ++p) {
        rows.put_item(0, kTextPaletteItems[p], text_palette(p));
    }
    std::vector<std::uint32_t> defaults;
    for (const std::int32_t word : kMessageDefaults) {
        defaults.push_back(static_cast<std::uint32_t>(word));
    }
    rows.put_overlay_bytes(1, game::section01::kMessageDefaults, words(defaults));
}

// A model of five nodes without meshes, each at rest: node 0 the root, nodes 1 to 4 its children
// in turn (each next sibling one description on); its header names the node table right after
// itself, and an empty mesh table, no vertices and no morph targets at the end.
std::vector<std::uint8_t> node_tree_model() {
    constexpr std::uint32_t kHeader = 0x40;
    constexpr std::uint32_t kNodes = 5;
    constexpr std::uint32_t kNoMesh = 0xFFFFFFFF;
    constexpr std::uint32_t kDescriptionSize = 48;
    constexpr std::uint32_t kEnd = kHeader + kNodes * kDescriptionSize;
    std::vector<std::uint8_t> model(kHeader, 0);
    const auto put_word = [&](std::size_t at, std::uint32_t value) {
        const std::vector<std::uint8_t> bytes = words({value});
        std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put_word(0x0C, kEnd);     // mesh table
    put_word(0x14, kHeader);  // node table
    put_word(0x2C, kEnd);     // vertices
    put_word(0x34, kEnd);     // morph targets
    for (std::uint32_t node = 0; node < kNodes; ++node) {
        const std::uint32_t next_sibling = node == 0 || node == kNodes - 1 ? 0 : 1;
        const std::uint32_t first_child = node == 0 ? 1 : 0;
        const std::vector<std::uint8_t> description =
            words({kNoMesh, 0, 0, 0, 0, 0, 0, std::bit_cast<std::uint32_t>(1.0f), std::bit_cast<std::uint32_t>(1.0f),
                   std::bit_cast<std::uint32_t>(1.0f), next_sibling, first_child});
        model.insert(model.end(), description.begin(), description.end());
    }
    model.resize(kEnd + 16, 0);
    return model;
}

}  // namespace

std::vector<std::uint8_t> description_list(const KindList& listed) {
    namespace description = game::section03::object_description;
    std::vector<std::int16_t> values{static_cast<std::int16_t>(description::kObject), listed.kind,
                                     static_cast<std::int16_t>(description::kModels),
                                     static_cast<std::int16_t>(listed.models)};
    values.insert(values.end(), listed.models, static_cast<std::int16_t>(listed.model));
    // Slots past the image's animations name them again from the first.
    if (listed.animations != 0) {
        values.push_back(static_cast<std::int16_t>(description::kAnimations));
        values.push_back(static_cast<std::int16_t>(listed.animations));
        for (std::uint16_t k = 0; k < listed.animations; ++k) {
            values.push_back(static_cast<std::int16_t>(kFirstKindAnimationItem + k % kKindAnimationSlots));
        }
    }
    if (listed.sprite_image) {
        values.insert(values.end(), {static_cast<std::int16_t>(description::kResources3), 1,
                                     static_cast<std::int16_t>(kKindSpriteImageItem)});
    }
    if (listed.hit_shapes != 0) {
        values.push_back(static_cast<std::int16_t>(description::kCollisionBoxes));
        values.push_back(static_cast<std::int16_t>(listed.hit_shapes));
        values.insert(values.end(), listed.hit_shapes, static_cast<std::int16_t>(kKindHitShapeItem));
    }
    values.push_back(static_cast<std::int16_t>(description::kObjectEnd));
    values.push_back(static_cast<std::int16_t>(description::kListEnd));
    return halves(values);
}

namespace {

// The quiet kind's descriptor, and the world's two lists of what a touch plate or a switch makes
// (its child, and the effect as it starts to sink), each one object of the quiet kind; the effect
// kind's descriptor, and effect B's list, sprite script and scale factor.
void put_world_effect_lists(GameImageRows& image) {
    namespace fn0 = game::section00::fn;
    namespace effect = game::section03::effect_template;
    image.put_overlay_bytes(3, game::section03::object_kind_address(kQuietKind),
                            words({0, fn0::velm_return_zero, fn0::velm_return_zero}));
    for (const std::uint32_t list :
         {game::section03::kPlateChildList, game::section03::kPlateEffectList, game::stage_overlays::kCompanionList}) {
        image.put_overlay_bytes(3, list, description_list({list, kQuietKind, 0, false}));
    }
    image.put_overlay_bytes(3, game::section03::object_kind_address(kEffectKind),
                            words({0, game::section03::fn::velm_effect_update_until_anim_end, fn0::velm_return_zero}));
    image.put_overlay_bytes(3, effect::kListB, description_list({effect::kListB, kEffectKind, 1}));
    image.put_overlay_bytes(3, effect::kSpriteB, sprite_script(kKindSpriteFrames, kKindSpriteDelays));
    image.put_overlay_bytes(3, effect::kScaleFactorB, double_bytes(1.0));
}

// The slots' range tables, and the code a kind descriptor names its overlay by (its byte +0x33)
// for the first overlay of each slot.
constexpr std::uint32_t kSlotRanges[] = {game::section03::kOverlayRangesA, game::section03::kOverlayRangesB,
                                         game::section03::kOverlayRangesC};
constexpr std::uint32_t kFirstOverlayCode[] = {2, 19, 30};
constexpr std::uint32_t kRangeSize = 8;

// The overlay's entry in its slot's range table, which the stage's spawn reads to load it.
void put_overlay_range(GameImageRows& image, const StageOverlay& at) {
    const std::uint32_t range = kSlotRanges[at.slot] + kRangeSize * (at.overlay - 1);
    image.put_overlay_bytes(3, range, words({at.rom, at.rom + at.size}));
}

}  // namespace

std::uint8_t overlay_code(const StageOverlay& at) {
    if (at.slot >= std::size(kFirstOverlayCode) || at.overlay == 0) {
        throw std::out_of_range("no such overlay slot");
    }
    return static_cast<std::uint8_t>(kFirstOverlayCode[at.slot] + at.overlay - 1);
}

std::vector<StageKind> placed(std::int16_t area, std::uint8_t first, std::vector<StageKind> kinds) {
    for (StageKind& k : kinds) {
        k.area = area;
        k.place = first++;
    }
    return kinds;
}

std::vector<StageKind> joined(std::initializer_list<std::vector<StageKind>> parts) {
    std::vector<StageKind> rows;
    for (const std::vector<StageKind>& part : parts) {
        rows.insert(rows.end(), part.begin(), part.end());
    }
    return rows;
}

std::vector<StageKind> collected_stage_rows() {
    std::vector<StageKind> rows;
    for (const SectionImageRows& section : section_image_rows()) {
        if (section.stage_rows != nullptr) {
            const std::span<const StageKind> own = section.stage_rows();
            for (const StageKind& k : own) {
                if (k.at.section != section.section) {
                    throw std::logic_error("a section gives a stage row of another's overlay");
                }
            }
            rows.insert(rows.end(), own.begin(), own.end());
        }
    }
    return rows;
}

void put_stage_kinds(GameImageRows& image, const StageKindData& overlay, std::span<const StageKind> stage_rows) {
    const std::uint8_t overlay_code = GameImage::stage_overlay_code(overlay.rom);
    // What is written where, so that a list longer than its room in the data shows.
    std::map<std::uint32_t, std::uint32_t> written;
    const auto put = [&](std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
        if (address < overlay.ram || address + bytes.size() > overlay.ram + overlay.size) {
            throw std::out_of_range("not in the stage overlay");
        }
        const auto next = written.lower_bound(address);
        if ((next != written.end() && next->first < address + bytes.size()) ||
            (next != written.begin() && std::prev(next)->second > address)) {
            char where[80];
            std::snprintf(where, sizeof where, "stage overlay data written over at 0x%08X",
                          static_cast<unsigned>(address));
            throw std::out_of_range(where);
        }
        written[address] = address + static_cast<std::uint32_t>(bytes.size());
        image.cartridge().put(overlay.rom + (address - overlay.ram), bytes);
    };
    // A kind that stands in a stage gets its descriptor's words from its stage row, which must
    // name what the overlay's table and the kind's other stage rows do: the image gives each word
    // one value. The kinds name no description list there: each spawn routine names its own list
    // in its overlay's data.
    const auto same_routines = [](const auto& a, const auto& b) {
        return a.spawn == b.spawn && a.per_frame == b.per_frame && a.contact == b.contact;
    };
    for (auto k = stage_rows.begin(); k != stage_rows.end(); ++k) {
        if (k->at.rom != overlay.rom || stage_kinds::overlay_code(k->at) != overlay_code) {
            throw std::logic_error("a stage row of another overlay");
        }
        const auto row = std::find_if(overlay.kinds.begin(), overlay.kinds.end(),
                                      [&](const game::ObjectKindRoutines& r) { return r.kind == k->kind; });
        const auto first = std::find_if(stage_rows.begin(), k, [&](const StageKind& r) { return r.kind == k->kind; });
        if ((row != overlay.kinds.end() && !same_routines(*row, *k)) || (first != k && !same_routines(*first, *k))) {
            char what[80];
            std::snprintf(what, sizeof what, "kind %d's rows name different routines", k->kind);
            throw std::logic_error(what);
        }
        if (first == k) {
            const std::uint32_t descriptor = game::section03::object_kind_address(k->kind);
            image.put_overlay_bytes(3, descriptor, words({k->spawn, k->per_frame, k->contact, 0}));
            image.put_overlay_bytes(3, descriptor + kKindOverlayCode, {overlay_code});
        }
    }
    if (!stage_rows.empty()) {
        put_overlay_range(image, stage_rows.front().at);
    }
    for (const game::ObjectKindRoutines& kind : overlay.kinds) {
        const std::uint32_t descriptor = game::section03::object_kind_address(kind.kind);
        const bool in_stage =
            std::any_of(stage_rows.begin(), stage_rows.end(), [&](const StageKind& k) { return k.kind == kind.kind; });
        if (!in_stage) {
            image.put_overlay_bytes(3, descriptor, words({kind.spawn, kind.per_frame, kind.contact}));
            image.put_overlay_bytes(3, descriptor + kKindOverlayCode, {overlay_code});
        }
        const bool intangible =
            std::find(overlay.intangible.begin(), overlay.intangible.end(), kind.kind) != overlay.intangible.end();
        image.put_overlay_bytes(3, descriptor + kKindHitPointsByte, {intangible ? std::uint8_t{0} : kKindHitPoints});
    }
    for (const std::int16_t kind : overlay.examined) {
        image.put_overlay_bytes(3, game::section03::object_kind_address(kind) + kKindExamined, {1});
    }
    for (const Message& message : overlay.messages) {
        put(message.pages, words({message.text}));
        put(message.text, one_page_text());
        if (message.table_entry != 0) {
            put(message.table_entry, words({message.pages}));
        }
    }
    for (const KindList& listed : overlay.lists) {
        put(listed.list, description_list(listed));
    }
    for (const std::uint32_t script : overlay.sprite_scripts) {
        put(script, sprite_script(kKindSpriteFrames, kKindSpriteDelays));
    }
    // A jump table's words are checked to lie in the overlay's code; the case is the index's.
    for (const JumpTable& jumps : overlay.jump_tables) {
        put(jumps.table, words(std::vector<std::uint32_t>(jumps.entries, overlay.ram)));
    }
    for (const Constant& constant : overlay.constants) {
        put(constant.address, double_bytes(constant.value));
    }
}

void put_shared_kind_rows(GameImageRows& image) {
    put_world_effect_lists(image);
    put_talk_font(image);
    image.put_overlay_bytes(3, kKindSpriteFrames, {0, game::section00::kSpriteFramesEnd});
    image.put_overlay_bytes(3, kKindSpriteDelays, {4});
    image.put_item(0, kKindModelItem, empty_model());
    image.put_item(0, GameImage::kNodeTreeModelItem, node_tree_model());
    image.put_item(0, kKindHitShapeItem, hit_shape_asset(30, 40));
    for (std::uint32_t k = 0; k < kKindAnimationSlots; ++k) {
        image.put_item(0, kFirstKindAnimationItem + k, one_channel_animation(20.0f + 5.0f * static_cast<float>(k)));
    }
}

}  // namespace test_support::stage_kinds

namespace test_support {

void GameImage::put_stage_kinds() { stage_kinds::put_shared_kind_rows(rows_); }

}  // namespace test_support
