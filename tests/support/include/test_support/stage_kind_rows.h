#pragma once
// What a stage section's rows of the game image hold for the kinds of its overlay: the descriptor
// of every kind it holds in section 3's kind table (its routines, its hit points, the overlay's
// code, and for a talker its examined mark), and in the overlay's own data the kinds' description
// lists, sprite scripts, jump tables, messages and the constants their motion needs. Every list
// names the same empty model and animations of distinct lengths, so that a kind that waits for an
// animation's end gets it. A section's `tests/sectionNN/image_rows.cpp` describes its overlay with
// a `StageKindData` and writes it with `put_stage_kinds`; one whose kinds stand in the road's
// stages also gives their rows (`StageKind`, each tagged with its area and its place in the area's
// spawn list) from `std::span<const stage_kinds::StageKind> stage_rows()`, which the build finds.

#include "game/object_kinds.h"
#include "test_support/game_image_rows.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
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

// The stages' areas that more than one section's kinds stand in: the first area, where a new file
// begins, the event area the town's guide leads to, and the story's event area.
inline constexpr std::int16_t kFirstArea = 350;
inline constexpr std::int16_t kGuideEventArea = 351;
inline constexpr std::int16_t kStoryEventArea = 370;

// Where a stage's overlay lies: its slot (0, 1, 2: slots A, B, C), its number in the slot's range
// table, from 1, and its section.
struct StageOverlay {
    std::uint32_t slot;
    std::uint32_t overlay;
    unsigned section;
    std::uint32_t rom;
    std::uint32_t size;
};

// A kind's spawn point in a stage. Where it lies follows from its flags and its place in the
// area's list: a running kind with none of the flags below takes the near place of its index, a
// talker or a guide the next place ahead, an attacked kind the next place along the arrival's
// heading; the others lie far beyond their spawn distance, and no object of theirs spawns. Its
// overlay code names its slot and the overlay's entry in the slot's range table.
struct StageKind {
    std::int16_t kind;
    StageOverlay at;
    std::uint32_t spawn;
    std::uint32_t per_frame;
    std::uint32_t contact;
    bool runs = false;  // its spawn point near the entry
    // A running kind that reacts to the player leaving it (a door that closes behind the player),
    // or that the player talks to or presses on arrival, has its spawn point on the player's
    // arrival.
    bool at_entry = false;
    // One the player talks to: on its arrival, or else straight ahead on its way on.
    bool talks = false;
    // The spawn point's parameters 1 to 3 (a shuttle's leg, its far point), which most kinds leave
    // 0.
    std::array<std::int16_t, 3> parameters = {};
    // How far behind the arrival (towards the room's near side) the spawn point of a kind made at
    // the arrival lies: a plate that lies aside unless the player stands nearer the room's far
    // side than its spawn point lies a unit behind, where the arriving player still touches it.
    std::int16_t behind_arrival = 0;
    // One that answers only a player's shot: its spawn point lies straight ahead of the arrival,
    // where the arriving player faces it, within the shot's flight; `parameter5` is the spawn
    // point's fifth parameter (a target's variant, a talker's spawn mode).
    bool attacked = false;
    std::int16_t parameter5 = 0;
    // A talker with nothing to say in this area: it only turns to the player and back.
    bool silent = false;
    // One whose examination takes the player on to the next stage in place of the room's exit
    // (a guide): straight ahead on the way on, after the talkers there.
    bool guide = false;
    // Scenery: it stands in its first state all its life, and that it is live at all is what its
    // stage shows (one the story's flags let come).
    bool scenery = false;
    // A talker whose companion, its child 0, starts each animation it asks for.
    bool companion_led = false;
    // The stage's area and the row's index in its spawn list.
    std::int16_t area = 0;
    std::uint8_t place = 0;
};

// A kind as a row of a stage, with the routines its overlay's table names.
inline StageKind stage_kind(const StageOverlay& at, const game::ObjectKindRoutines& row) {
    return {row.kind, at, row.spawn, row.per_frame, row.contact};
}
template <std::size_t N>
StageKind stage_kind(const StageOverlay& at, const game::ObjectKindRoutines (&table)[N], std::int16_t kind) {
    return stage_kind(at, kind_row(table, kind));
}
// The same, running; one made at the player's arrival, `behind_arrival` behind it; one the player
// talks to; one with spawn parameters 1 to 3 of its own; one that answers only the player's shot.
template <std::size_t N>
StageKind running_kind(const StageOverlay& at, const game::ObjectKindRoutines (&table)[N], std::int16_t kind) {
    StageKind k = stage_kind(at, table, kind);
    k.runs = true;
    return k;
}
inline StageKind arriving(StageKind k, std::int16_t behind_arrival = 0) {
    k.at_entry = true;
    k.behind_arrival = behind_arrival;
    return k;
}
inline StageKind talking(StageKind k) {
    k.talks = true;
    return k;
}
inline StageKind with_parameters(StageKind k, std::array<std::int16_t, 3> parameters) {
    k.parameters = parameters;
    return k;
}
inline StageKind attacked(StageKind k, std::int16_t variant = 0) {
    k.attacked = true;
    k.parameter5 = variant;
    return k;
}

// The kinds and, after them, more of one overlay's kinds that run, with the routines its kind
// table names: the towns' other characters, which pace or walk on their own. Kinds placed on the
// way on (`after`: talkers ahead, a guide) come last, so that the others keep their near places.
template <std::size_t N>
std::vector<StageKind> and_running(std::vector<StageKind> kinds, const StageOverlay& at,
                                   const game::ObjectKindRoutines (&table)[N],
                                   std::initializer_list<std::int16_t> running,
                                   std::initializer_list<StageKind> after = {}) {
    for (const std::int16_t kind : running) {
        kinds.push_back(running_kind(at, table, kind));
    }
    kinds.insert(kinds.end(), after);
    return kinds;
}

// A talker of a town's overlay and the mode its spawn point gives it (its fifth parameter), which
// picks whether and how it comes.
struct Talker {
    std::int16_t kind;
    std::int16_t spawn_mode = 0;
    bool silent = false;
};

// The kinds and, after them, talkers of one overlay whose kind table names their routines: each
// examined, met in turn straight ahead on the way on.
template <std::size_t N>
std::vector<StageKind> and_talking(std::vector<StageKind> kinds, const StageOverlay& at,
                                   const game::ObjectKindRoutines (&table)[N], std::initializer_list<Talker> talkers) {
    for (const Talker& talker : talkers) {
        StageKind k = running_kind(at, table, talker.kind);
        k.talks = true;
        k.parameter5 = talker.spawn_mode;
        k.silent = talker.silent;
        kinds.push_back(k);
    }
    return kinds;
}

// The code a kind descriptor names its overlay by.
std::uint8_t overlay_code(const StageOverlay& at);

// The kinds as rows of an area's spawn list, in turn from place `first`.
std::vector<StageKind> placed(std::int16_t area, std::uint8_t first, std::vector<StageKind> kinds);
// Rows of several stages in one list.
std::vector<StageKind> joined(std::initializer_list<std::vector<StageKind>> parts);

// A description list's bytes: the one object of its kind, its model slots, animation slots, sprite
// image and hit shapes as `listed` names them.
std::vector<std::uint8_t> description_list(const KindList& listed);

// Writes an overlay's kinds: their descriptors and everything their lists name in the overlay's
// data, refusing (std::out_of_range) data outside the overlay or one stretch written over another;
// and for its rows of the stages, their overlay's entry in its slot's range table and their
// descriptors, refusing (std::logic_error) a row whose routines differ from the overlay's table.
void put_stage_kinds(GameImageRows& image, const StageKindData& overlay, std::span<const StageKind> stage_rows = {});

// Every section's rows of the stages, in the order of their sections.
std::vector<StageKind> collected_stage_rows();

// What every stage's kinds share, written once by the image: the items their lists name, the
// talks' font, the sprite scripts' frames, and the world's own effect and plate lists.
void put_shared_kind_rows(GameImageRows& image);

}  // namespace test_support::stage_kinds
