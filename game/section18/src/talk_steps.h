#pragma once
// What section 18's talkers share: the spawn variant by flag 126, the two conversations most kinds
// reuse, the bounded read of a message table, and the hand-over of an item at the end of a talk.

#include "game/section18/addresses.h"
#include "game/stage_overlays/character_talk.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>
#include <optional>

namespace game::section18 {

using game::section00::velm_object_record;
using game::section03::velm_object_work;
using game::stage_overlays::StageObject;

// The talking state most kinds return to: their idle state 1.
constexpr std::int32_t kStateIdle = 1;

// True when the native enemy layer has run the object for this tick under its behaviour routine at
// `address`.
bool layer_ran(const StageObject& k, std::uint32_t address, guest_func routine);

// The group of `list` at the spawn point's place and rotation: its first object, 0 when none.
std::uint32_t spawn_group(const StageObject& k, std::uint32_t list);
// The spawn point's mode (0x8021BE10) and its first parameter (0x8021BE0A).
std::int16_t spawn_mode(const StageObject& k);
std::int16_t spawn_parameter(const StageObject& k);
// The variant (0 or 1) spawn mode and flag 126 give kinds 29, 30 and 31; none: not created.
std::optional<std::int32_t> variant_by_mode(const StageObject& k);
// The walking radius from the first spawn parameter, 100 when it is 0.
float walking_radius(const StageObject& k);
// A table index from the spawn mode: mode - 1 above 0, else 0.
std::int16_t index_from_mode(const StageObject& k);

// Entry `index` of the message table at `table`, whose end is where the next datum of the overlay
// begins: the index comes from spawn data a mod can patch, so an index outside the table, or an
// entry of 0, gives no message.
std::uint32_t table_message(const StageObject& k, std::uint32_t table, std::uint32_t table_end, std::int32_t index);
void show_message(const StageObject& k, std::uint32_t message);

// The item object of section-3 list `list` made at the object's place with rotation `yaw`, shown
// as already collected, its item counted once: true when it was made. With no free record nothing
// is counted, and the talk offers the item again.
bool hand_over(const StageObject& k, std::uint32_t list, float yaw, std::uint32_t item);

// The conversation that faces the player and turns back in five frames. Each member gives its
// talk animation, its sprite bases (0: none), the double of its turn-back factor, its equation
// site, whether its first call saves the return heading, and its end action.
struct FiveFrameTalk {
    std::uint32_t talk_animation;
    std::uint32_t talk_sprites;
    std::uint32_t idle_sprites;
    std::uint32_t factor;
    std::uint32_t site;
    bool saves_heading;
    void (*end)(const StageObject& k);
};
void five_frame_talk(const StageObject& k, const FiveFrameTalk& talk);

// The conversation with greeting, talking and closing animations from `greeting`; the turn back
// lasts as long as the closing animation. The end action returns the next state.
struct ClosingTalk {
    std::uint32_t greeting;
    std::uint32_t talk_sprite;
    std::uint32_t idle_sprite;
    std::uint32_t site;
    std::int32_t (*end)(const StageObject& k);
};
void closing_talk(const StageObject& k, const ClosingTalk& talk);

}  // namespace game::section18
