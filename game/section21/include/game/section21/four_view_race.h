#pragma once
// What the four-view races (sections 21 and 22) carry as the same code at their own addresses:
// the entry's opening and course scene, and the draw of the four player views, each view's two
// object passes with the racers, before the HUD. Each section runs it through a layout of its
// addresses and adds its own objects to the passes.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::four_view_race {

constexpr std::uint32_t kRaceViews = 4;

struct RaceOpening {
    std::uint32_t update;
    std::uint32_t draw;
    std::uint32_t variables_end;
    // The two copies of the state set-up: the first for a mode argument of 1.
    std::uint32_t setup_from_stage;
    std::uint32_t setup_other;
};

// The white screen that fades in, the scene heap behind the section's globals, the processes and
// the set-up by the mode argument.
void open_race(std::uint8_t* rdram, guest_context* ctx, const RaceOpening& opening);
// The course's scene and its collision mesh, items of the courses' ROM table.
void build_course(std::uint8_t* rdram, guest_context* ctx, std::uint32_t scene_item, std::uint32_t mesh_item);
// The race's music and the framework's session, the entry's last steps.
void start_session(std::uint8_t* rdram, guest_context* ctx, std::uint32_t music);

// What a section draws of racer n (1-4) in a pass beside its model, or after both passes.
using RacerDraw = void (*)(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n);
using ViewDraw = void (*)(std::uint8_t* rdram, guest_context* ctx);

struct ViewsLayout {
    float field_of_view;
    std::uint32_t view_lists[kRaceViews];
    // f32 [4] each: the views' points, which the draws read as the section 3 view point.
    std::uint32_t view_x;
    std::uint32_t view_y;
    std::uint32_t view_z;
    std::uint32_t full_screen_list;
    RacerDraw first_pass;   // may be null
    RacerDraw second_pass;  // may be null
    ViewDraw after_passes;  // may be null
};

// The depth cleared, the perspective and, for each view, its list, camera and view point, the
// showcase object and the two object passes; the full-screen list last, for the HUD.
void draw_views(std::uint8_t* rdram, guest_context* ctx, const ViewsLayout& layout);

}  // namespace game::four_view_race
