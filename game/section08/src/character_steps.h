#pragma once
// The steps every character of the town overlay takes: the gameplay preview's sites around its
// snippets, its faces, and the turn back to a saved heading after a conversation.

#include "game/section08/addresses.h"
#include "game/stage_overlays/character_talk.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

namespace game::section08 {

using game::section00::velm_object_record;
using game::stage_overlays::shorter_turn;
using game::stage_overlays::StageObject;
using game::stage_overlays::turn_over_animation;

// True when the gameplay preview has done, for this frame, the snippet that follows `site`; at a
// notify site the answer is not used.
bool previewed(const StageObject& k, std::uint32_t site);

// Part 2 of the object at `record` runs the face script at `script`.
void start_face(const StageObject& k, std::uint32_t record, std::uint32_t script);
inline void start_face(const StageObject& k, std::uint32_t script) { start_face(k, k.object.address(), script); }
// The face of set k among the scripts at `base`, 12 bytes apart.
std::uint32_t face_of_set(const StageObject& k, std::uint32_t base);

// The heading turned toward the player by at most 30 degrees, unless the preview at `turn_site`
// answers with the heading in f0; it becomes the heading and the yaw.
void face_player(const StageObject& k, std::uint32_t turn_site);

// The group of `list` at the spawn point's place and rotation: its first object, 0 when none.
std::uint32_t spawn_group(const StageObject& k, std::uint32_t list);
// True when the spawn point's extra value is set and event flag 1 too: kinds 7 and 9 do not come.
bool spawn_held_back(const StageObject& k);
// The variant event flags choose at a spawn: 2 with flag 126, else 1 with flag 1, else 0.
std::int32_t spawn_variant(const StageObject& k);
// The variants of a character that spawns: walking (or standing) in its first look, resting with a
// companion, and its later look.
constexpr std::int32_t kVariantWalking = 0;
constexpr std::int32_t kVariantResting = 1;
constexpr std::int32_t kVariantLater = 2;

// Child 0 of the object at `record` made from `list` at its place and yaw: the child made, 0 when
// none was. The companion form makes none when the object has a child 0 already.
std::uint32_t make_child0(const StageObject& k, std::uint32_t record, std::uint32_t list);
std::uint32_t make_companion(const StageObject& k, std::uint32_t record, std::uint32_t list);

}  // namespace game::section08
