#pragma once
// The road through a stage whose kinds run: the objects its spawn points make as the player
// arrives, watched in the game's own records while the player walks among them under scripted
// input, each kind's states noted; then the screen, which must show more than one colour.

#include "road_run.h"
#include "runtime/guest_memory.h"
#include "test_support/game_image.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace road_test {

// The states each kind's live objects were seen in, by kind.
using KindStates = std::map<std::int16_t, std::set<std::int32_t>>;

// A line of the road's table of the kinds that ran: "ran in stage A (sections N...) kind K:
// states S...", and one of the player's states there ("... player: states S..."). The road's
// notes hold these beside what it checks, and the test prints them.
constexpr const char* kKindRanNote = "ran in stage ";

// Notes the state of every live world object by its kind, and the player's (row -1), as the
// stage's watch does: a leg that plays on the stage before the watch (a talk) keeps the kinds'
// states it passes through.
void note_live_states(GuestMemory mem, KindStates& seen);

// The record of the first live world object of kind `kind`, once its spawn has made it; 0 where
// none is.
std::uint32_t live_object_of_kind(GuestMemory mem, std::int16_t kind);

// The way on (`kWayOn`), bent away from the live objects of `kinds` that stand near the player on
// the floor, the more the nearer: the walk to a room's exit past a kind that hunts the player. Where
// a kind's attack reaches the player (a creature about to charge it, or charging), the way straight
// out of that reach instead.
std::array<float, 2> way_around_the_kinds(GuestMemory mem, const std::vector<std::int16_t>& kinds);

// What the stage's kinds leg saw, and when its walk to the room's exit began (none in a stage with
// a guide).
struct StageKindsRun {
    std::vector<std::string> notes;
    std::optional<RunTime> walk_out_began;
};

// Walks the player about the set-up stage for a few seconds of the game's steps, looks, then walks
// on toward the room's exit while the stage lasts (in a stage with a guide the player stands and
// looks as long, and leaves the rest to the guide's leg): a note that each spawned kind went past its
// first state, or which did not; a note of the picture; and the table's lines. `seen` holds the
// states an earlier leg on the stage saw (a talk).
StageKindsRun run_the_stages_kinds(GuestMemory mem, const test_support::GameImage::StageSections& stage,
                                   KindStates seen = {});

}  // namespace road_test
