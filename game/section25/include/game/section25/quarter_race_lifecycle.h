#pragma once
// The life of the quarter-screen races (sections 25 and 26 carry the same code at their own
// addresses): the entry that opens the scene, the loads of each player's character pictures,
// quarter background and the HUD images, and the leave that fades out and picks the next game
// mode. Each section runs them through a layout of its addresses and items.

#include "runtime/guest_context.h"

#include <cstdint>

namespace game::quarter_race {

constexpr std::uint32_t kRacePlayers = 4;
constexpr std::uint32_t kHudImages = 3;

struct LifecycleLayout {
    // The section's ROM address and the leave routine's address, which its recording reports.
    std::uint32_t rom_address;
    std::uint32_t leave;
    std::uint32_t leave_countdown;  // s32
    // The processes the entry installs, the end of the section's globals (the scene heap's start)
    // and the set-up wrappers: the first for a mode argument of 1.
    std::uint32_t update;
    std::uint32_t draw;
    std::uint32_t variables_end;
    std::uint32_t setup_from_stage;
    std::uint32_t setup_other;
    // Where the loaded pictures go: u32 [4][10] (player n at + 40n), u32 [4] and u32 [3].
    std::uint32_t character_assets;
    std::uint32_t background_assets;
    std::uint32_t hud_assets;
    std::uint32_t background_items[kRacePlayers];
    std::uint32_t hud_items[kHudImages];
};

// The white screen that fades in, the scene heap behind the globals, the processes, the fog, the
// set-up by the mode argument, the race's music and the framework's session.
void entry(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout);
// Fades to white, chooses the next mode by the mode byte and lets the music fade; the update
// finishes the switch when the countdown set here runs out. Reported to the recorder.
void leave(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout);
// a0 player: the seven pictures of the player's character; a player or character outside the
// race's loads none.
void load_character_pictures(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout);
// a0 player: the player's quarter background; a player outside the four loads none.
void load_quadrant_background(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout);
void load_hud_images(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout);

}  // namespace game::quarter_race
