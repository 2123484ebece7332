#pragma once
// What a stage section's rows of the game image hold for the kinds of its overlay: the descriptor
// of every kind it holds in section 3's kind table (its routines, its hit points, the overlay's
// code, and for a talker its examined mark), and in the overlay's own data the kinds' description
// lists, sprite scripts, jump tables, messages and the constants their motion needs. Every list
// names the same empty model and animations of distinct lengths, so that a kind that waits for an
// animation's end gets it. A section's `tests/sectionNN/image_rows.cpp` describes its overlay with
// a `StageKindData` and writes it with `put_stage_kinds`.

#include "game/object_kinds.h"
#include "test_support/game_image_rows.h"

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

namespace test_support::stage_kinds {

// The kinds' empty model in table 0 (GameImage::kNodeTreeModelItem is the model of five nodes
// that some kinds' lists name in its place).
inline constexpr std::uint32_t kKindModelItem = 3115;

// The kind the world's plate child and sinking effect lists make, section 47's pulse group and
// section 18's figures' companions: it does nothing, and is born without hit points. A kind number
// no overlay's table names.
inline constexpr std::int16_t kQuietKind = 589;

// A kind descriptor's byte of hit points, without which its objects are born intangible: the player
// passes through them, and no contact reaches their routines. Touching them does the player no
// damage.
inline constexpr std::uint32_t kKindHitPointsByte = 0x26;
inline constexpr std::uint8_t kKindHitPoints = 3;

inline constexpr double kDegree = std::numbers::pi / 180.0;

// A description list of an overlay's data, the kind it makes, the animation slots it names,
// whether it names the sprite image (a list the game keeps short has no room for it), its model
// slots and the slots of its own hit shapes (a kind that switches between them as it opens a
// mouth or a door needs one for each), and the model its slots name.
struct KindList {
    std::uint32_t list;
    std::int16_t kind;
    std::uint16_t animations;
    bool sprite_image = true;
    std::uint16_t models = 1;
    std::uint16_t hit_shapes = 0;
    std::uint32_t model = kKindModelItem;
};

struct JumpTable {
    std::uint32_t table;
    std::uint32_t entries;
};

struct Constant {
    std::uint32_t address;
    double value;
};

// A message of one page in the overlay's data: its page list and the page's text; for one that a
// message table names, the table entry's address.
struct Message {
    std::uint32_t pages;
    std::uint32_t text;
    std::uint32_t table_entry = 0;
};

// One overlay's part of the image: where it lies, its kinds' routines and its data. The kinds'
// descriptors name the overlay by the code its stage gives it; those the player talks to are
// marked examined.
struct StageKindData {
    std::uint32_t rom;
    std::uint32_t ram;
    std::uint32_t size;
    std::span<const game::ObjectKindRoutines> kinds;
    std::span<const KindList> lists;
    std::span<const std::uint32_t> sprite_scripts;
    std::span<const JumpTable> jump_tables;
    std::span<const Constant> constants;
    std::span<const std::int16_t> examined = {};
    std::span<const Message> messages = {};
    // Kinds left without hit points, which the player passes through: their lists have no room
    // for the hit shapes their routines switch between.
    std::span<const std::int16_t> intangible = {};
};

// The rows of a section's kind table, as its X-macro lists them.
#define VELM_STAGE_KIND_ROUTINES(kind, spawn, per_frame, contact) {kind, spawn, per_frame, contact},

// A kind's row of its overlay's kind table. Overlays that share a kind number with another
// overlay's code (section 46 runs section 9's first routines under section 9's kinds) give only
// the rows of the kinds their stage runs, so that the other's descriptors stay as its stage needs.
template <std::size_t N>
constexpr game::ObjectKindRoutines kind_row(const game::ObjectKindRoutines (&table)[N], std::int16_t kind) {
    for (const game::ObjectKindRoutines& row : table) {
        if (row.kind == kind) {
            return row;
        }
    }
    throw std::out_of_range("no such kind in the overlay's table");
}

// A description list's bytes: the one object of its kind, its model slots, animation slots, sprite
// image and hit shapes as `listed` names them.
std::vector<std::uint8_t> description_list(const KindList& listed);

// Writes an overlay's kinds: their descriptors and everything their lists name in the overlay's
// data, refusing (std::out_of_range) data outside the overlay or one stretch written over another.
void put_stage_kinds(GameImageRows& image, const StageKindData& overlay);

// What every stage's kinds share, written once by the image: the items their lists name, the
// talks' font, the sprite scripts' frames, and the world's own effect and plate lists.
void put_shared_kind_rows(GameImageRows& image);

}  // namespace test_support::stage_kinds
