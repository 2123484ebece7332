#pragma once
// The steps section 44's characters share: the gameplay preview's sites of kinds 24-28, the pace
// along an axis, the talk turn every kind talks through, and the area and spawn values they read.

#include "game/section44/addresses.h"
#include "game/stage_overlays/character_talk.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>
#include <initializer_list>

namespace game::section44 {

using game::section00::velm_object_record;
using game::section03::velm_object_work;
using game::stage_overlays::StageObject;

// True when the gameplay preview has done, for this frame, the snippet that follows `site`; at an
// exit site the answer is not used. 0 names no site: nothing is asked.
bool previewed(const StageObject& k, std::uint32_t site);

// The area the player is in.
std::int16_t current_area(const StageObject& k);
// The spawn point's fourth value (0x8021BE10) and its first parameter (0x8021BE0A).
std::int16_t spawn_value(const StageObject& k);
std::int16_t spawn_parameter(const StageObject& k);
// The group of `list` at the spawn point's place and rotation: its first object, 0 when none. A
// character's heading starts as its yaw.
std::uint32_t spawn_group(const StageObject& k, std::uint32_t list);
std::uint32_t spawn_character(const StageObject& k, std::uint32_t list);
// True when the native enemy layer has run the object for this tick under its behaviour routine at
// `address`.
bool layer_ran(const StageObject& k, std::uint32_t address, guest_func routine);
void show_message(const StageObject& k, std::uint32_t message);
// The model set-up of a talker's or pacer's spawn: the body alone, a second model (resource slot 1
// in part slot 1) whose node 0 node 2 of the body follows, or that and nodes 3 and 4 of the body
// flagged.
enum class ModelShape { face, second_model, flagged_nodes };
void set_up_models(const StageObject& k, std::uint32_t record, ModelShape shape);
// The new object's face at part 2.
void start_face(const StageObject& k, std::uint32_t record, std::uint32_t script);
// The talk request of a character resting at least 40 frames faces the player at once.
void face_player_if_rested(const StageObject& k, std::int32_t resting_state);

// The behaviour's dispatch: state 1 stands still (part 0 animation 0 on its first frame), the
// others run their routine among `states`; a state with none does nothing.
void dispatch_state(const StageObject& k, std::initializer_list<game::stage_overlays::StateRoutine> states);

// The pace along one axis from home out to `range` and back: at the range the character is placed
// one unit short of it on the high side and one beyond it on the low side, turns about and ends
// the state into `next`.
enum class PaceAxis { x, z };
void pace(const StageObject& k, PaceAxis axis, float range, std::int32_t next);
// A walking kind's behaviour tail: speed 5 while in `walking`, else 0, and the velocity.
void walk_when(const StageObject& k, std::int32_t walking);

// The talk turn: the character faces the player while the message shows, then turns back to the
// saved angle, over its closing animation or in five counted steps. A member gives its sites (0:
// none), its animations (-1: none), its faces (0: none) and its end.
struct TalkTurn {
    std::uint32_t entry_site;
    std::uint32_t facing_site;
    std::uint32_t exit_site;
    // Kind 28's giving: the yaw store and the angle to the player guarded by a second facing site,
    // and the message its first frame opens.
    std::uint32_t angle_site;
    std::uint32_t opening_message;
    bool saves_yaw;
    std::int32_t first_animation;
    bool first_held;
    // -1: the facing is done when the player lies within 50 degrees on one side and 10 on the other.
    std::int32_t facing_animation;
    std::uint32_t facing_face;
    std::int32_t closing_animation;
    bool turns;
    // The step is left 0.0 and the character only snaps back at the end.
    bool keeps_step_zero;
    // The double of the counted talks' step factor; 0: the turn back lasts the closing animation.
    std::uint32_t factor;
    // The equation site of the turned-back yaw (0: none).
    std::uint32_t turn_back_site;
    std::uint32_t idle_face;
    // True holds the turn back for this frame (kind 26's scene change).
    bool (*holds_turn_back)(const StageObject& k);
    // The end effects; the next state.
    std::int32_t (*end)(const StageObject& k);
};
void talk_turn(const StageObject& k, const TalkTurn& talk);

// The gift of an item: the pickup of `list` made at the character's place, shown as collected and
// the item counted; the flags are set only once it was made, so that a talk with no free record
// offers the gift again. A `scale_factor` (the address of a double; 0: none) scales the pickup's
// scale x into all three. Returns whether it was made.
bool give_gift(const StageObject& k, std::uint32_t list, std::uint32_t item, std::uint32_t scale_factor,
               std::initializer_list<std::uint32_t> flags);

}  // namespace game::section44
