#pragma once
// The scene of both twins, whose code is one but for the section's addresses and the figures'
// depths: the standing objects' set-up (figures, companions, lane objects, cursors, the stage
// model), their drawing, the entry that builds the scene and the DRAW process's frame around the
// two passes. None of it reports to the recorder.

#include "game/throwing_twins/twin_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"

#include <cstdint>
#include <span>

namespace game::twin_throwing {

// The player number a routine takes in a0, as the game reads it: the halfword, sign-extended.
inline std::uint32_t player_argument(std::uint8_t* rdram, const guest_context* ctx) {
    return static_cast<std::uint32_t>(static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0)));
}

// A cursor's starting point in the section's data: the floats x and y (a lane's position, or the
// board's centre, which has no z).
struct velm_twin_cursor_start : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<float> x{this, 0x0};
    GuestField<float> y{this, 0x4};
};

struct SceneLayout {
    std::uint32_t players;
    std::uint32_t player_size;
    std::uint32_t phase;
    std::uint32_t throws;
    std::uint32_t lanes;
    // The figures' items by character: models, sprite images, six rows of animations; and the
    // script of their sprite part.
    std::uint32_t figure_models;
    std::uint32_t figure_sprites;
    std::uint32_t figure_animations;
    std::uint32_t figure_script;
    float figure_y;
    float figure_z;
    std::uint32_t first_companion;
    float companion_y;
    // Where each player's cursor starts: from `cursor_start`, `cursor_start_stride` bytes a player.
    std::uint32_t cursor_start;
    std::uint32_t cursor_start_stride;
    // The stage model's item, whether the section places and scales it, and its widescreen layer.
    std::uint32_t stage_item;
    bool stage_placed;
    std::uint32_t stage_layer;
};

// The six characters' rows of the section's item tables; a character index outside them (a save
// can hold any byte) takes the first character's row.
std::uint32_t character_row(std::int32_t character);

// Player p's figure, `character` its index: the figure's record made with its models, sprite image
// and animations, the held item attached at the character's node, placed at the start of its lane.
void figure_object_setup(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout, std::uint32_t p,
                         std::int16_t character);
// Player p's character and computer flag as the game state holds them for the minigames.
std::int16_t player_character(const GuestMemory& mem, std::uint32_t p);
std::int16_t player_computer(const GuestMemory& mem, std::uint32_t p);
// Player p's throw at rest before the play, aimed at `target`.
void throw_reset(const GuestMemory& mem, std::uint32_t throws, std::uint32_t p, std::int16_t target);

// a0 player p: the companion beside the figure, scaled in x and z by its character.
void companion_setup(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout);
// a0 player p: the lane object, whose place the lane-object routine sets each frame.
void lane_object_setup(std::uint8_t* rdram, guest_context* ctx);
// a0 player p: the cursor, its character's model, at its start.
void cursor_setup(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout);
// The stage model in record 52.
void stage_create(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout);

// Object record `record` as panel item `item` at (x, y) on the board, turned to face the camera,
// and the panel's record there at rest.
void panel_object_setup(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t item, float x,
                        float y, const velm_twin_panel& panel);
// The set-up's end: the camera from the first scene record, the framework's messages and timer,
// no tie and the first phase.
void setup_end(std::uint8_t* rdram, guest_context* ctx, guest_func camera_setup, std::uint32_t tie_flag,
               std::uint32_t phase);

// a0 pass: the stage model inside its widescreen layer, opened and closed also when nothing shows.
void stage_draw(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout);
// a0 player p, a1 pass: the figure with its sprite frame bound first.
void figure_draw(std::uint8_t* rdram, guest_context* ctx);
// Object record n by `selector` where it is in use.
void draw_if_in_use(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n, std::uint32_t selector);
// a0 player p, a1 pass: object record first + p where in use.
void player_object_draw(std::uint8_t* rdram, guest_context* ctx, std::uint32_t first);
// The records first .. first + count - 1 in order, until the first not in use, by `selector`.
void panels_draw(std::uint8_t* rdram, guest_context* ctx, std::uint32_t first, std::uint32_t count,
                 std::uint32_t selector);
// a0 player p, a1 pass: the cursor while the play runs.
void cursor_draw(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout);
// a0 player p, a1 pass: the thrown object while its throw flies and it is above depth 0.
void throw_object_draw(std::uint8_t* rdram, guest_context* ctx, const SceneLayout& layout);

struct EntryLayout {
    std::uint32_t update;
    std::uint32_t draw;
    std::uint32_t variables_end;
    // The set-up stub's two entries: the first for a mode argument of 1.
    std::uint32_t setup_from_stage;
    std::uint32_t setup_other;
    guest_func stage_create;
};

// The scene heap, the fade in from white, the processes, the fog, the set-up, the stage model
// and the framework's session.
void entry(std::uint8_t* rdram, guest_context* ctx, const EntryLayout& layout);

// The DRAW process's opening, cleared to `grey`, with the camera's projection and view loaded,
// and its closing by the framework.
void draw_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t grey);
void draw_end(std::uint8_t* rdram, guest_context* ctx);
// The two passes: the stage model, then each player's objects by `draws` (a0 player, a1 pass).
void draw_passes(std::uint8_t* rdram, guest_context* ctx, guest_func stage_draw, std::span<const guest_func> draws);

}  // namespace game::twin_throwing
