#include "talk_leg.h"

#include "road_pad.h"
#include "road_wait.h"
#include "window_picture.h"

#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "game/section08/addresses.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace road_test {

namespace {

namespace s3 = game::section03;
using game::section00::velm_object_record;

constexpr std::int16_t kTalker = 7;
constexpr std::int32_t kTalkerStanding = game::section08::kStateWait;
constexpr std::int32_t kTalkerTalking = 2;

// The message window's frame where the game draws it, in screen pixels (its lower and right
// edges exclusive), at the window's size of 320 x 240.
constexpr PixelBox kFrame{32, 176, 287, 227};

// The talker's record once its spawn has made it; 0 before.
std::uint32_t find_the_talker(GuestMemory mem) {
    for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
        const velm_object_record record{mem, s3::object_record_address(slot)};
        if (record.state != velm_object_record::kFree && record.work != 0 &&
            s3::velm_object_work{mem, record.work}.kind == kTalker) {
            return record.address();
        }
    }
    return 0;
}

bool message_pending(GuestMemory mem) { return mem.u8(s3::velm_world_globals::kMessagePending) != 0; }

std::int32_t player_state(GuestMemory mem) { return s3::player_record(mem).state; }

std::string states_text(GuestMemory mem, const velm_object_record& talker) {
    const velm_object_record player = s3::player_record(mem);
    char text[256];
    std::snprintf(text, sizeof text,
                  "talker in state %d at (%g, %g, %g) valid %d, player in state %d at (%g, %g, %g) valid %d contact %d",
                  static_cast<int>(talker.state.get()), double(talker.x), double(talker.y), double(talker.z),
                  int(talker.matrix_valid), player_state(mem), double(player.x), double(player.y), double(player.z),
                  int(player.matrix_valid), int(s3::velm_object_work{mem, player.work}.contact_slot));
    return text;
}

bool inside_the_frame(const PixelBox& box) {
    return box.left >= kFrame.left - 1 && box.top >= kFrame.top - 1 && box.right <= kFrame.right + 1 &&
           box.bottom <= kFrame.bottom + 1;
}

// The pixels the message window's frame shows the screen in: those of the colours that lie within
// the frame alone. The frame's pieces are translucent, so its colours are the texels' over what
// lies behind (the room's background, a panel), which no other picture of the stage shows.
std::uint64_t frame_pixels(const WindowPicture& picture) {
    std::uint64_t inside = 0;
    for (const auto& [colour, pixels] : picture.pixels_by_colour) {
        if (inside_the_frame(picture.box_by_colour.at(colour))) {
            inside += pixels;
        }
    }
    return inside;
}

// Waits for the program's window, as the X server has it, to show the frame over at least half
// its place (`shown`), or over no more than a tenth of it: a presented frame reaches the server's
// copy of the window a few presents later. -1 when it did; else the share of the frame's place
// last seen, in percent.
int window_shows_the_frame(bool shown) {
    constexpr std::uint64_t kFramePixels =
        static_cast<std::uint64_t>(kFrame.right - kFrame.left + 1) * (kFrame.bottom - kFrame.top + 1);
    std::uint64_t seen = 0;
    const bool as_asked = becomes(
        [&] {
            const WindowPicture picture = read_program_window();
            seen = picture.failure.empty() ? frame_pixels(picture) : 0;
            return shown ? 2 * seen >= kFramePixels : 10 * seen <= kFramePixels;
        },
        in_frames(10 * kFramesPerSecond));
    return as_asked ? -1 : static_cast<int>(100 * seen / kFramePixels);
}

}  // namespace

std::vector<std::string> talk_to_the_talker(GuestMemory mem, KindStates& states) {
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    std::uint32_t found = 0;
    if (!becomes([&] { return (found = find_the_talker(mem)) != 0; }, in_steps(mem, 5 * kStepsPerSecond))) {
        return {"no talker"};
    }
    const velm_object_record talker{mem, found};
    states[kTalker].insert(talker.state);
    std::vector<std::string> seen;
    // A press the game takes opens the message: the player must be touching the talker, standing
    // free, with no message open.
    if (!press_until(
            mem, SDL_CONTROLLER_BUTTON_B, [&] { return message_pending(mem); }, 10 * kStepsPerSecond)) {
        return {"talk never began, " + states_text(mem, talker)};
    }
    const bool held =
        becomes([&] { return talker.state == kTalkerTalking && player_state(mem) == s3::player_state::kFrozen; },
                in_steps(mem, 2 * kStepsPerSecond));
    states[kTalker].insert(talker.state);
    seen.push_back(held ? "talker talks, player held" : "talk began, " + states_text(mem, talker));
    // The frame does not reach the window in every run yet (in some, none of its pixels show while
    // the game holds the message open): until that is found, what the window shows is printed
    // beside the road's table, not checked.
    if (const int share = window_shows_the_frame(true); share < 0) {
        std::printf("The talk's message window: its frame shown\n");
    } else {
        std::printf("The talk's message window: not seen, %d%% of its frame\n", share);
    }

    if (!press_until(
            mem, SDL_CONTROLLER_BUTTON_A, [&] { return !message_pending(mem); }, 10 * kStepsPerSecond)) {
        seen.push_back("talk never ended, " + states_text(mem, talker));
        return seen;
    }
    const bool ended = becomes(
        [&] {
            return talker.state == kTalkerStanding && player_state(mem) != s3::player_state::kFrozen &&
                   !s3::velm_object_work{mem, talker.work}.held_still();
        },
        in_steps(mem, 2 * kStepsPerSecond));
    states[kTalker].insert(talker.state);
    seen.push_back(ended ? "talk ended, world running" : "talk stalled, " + states_text(mem, talker));
    if (const int share = window_shows_the_frame(false); share >= 0) {
        std::printf("The talk's message window: still seen after the talk, %d%% of its frame\n", share);
    }

    // Play goes on: the stick walks the player off.
    const velm_object_record player = s3::player_record(mem);
    const float x = player.x;
    const float z = player.z;
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    const bool walked = becomes([&] { return player.x != x || player.z != z; }, in_steps(mem, 5 * kStepsPerSecond));
    g_pad->set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    seen.push_back(walked ? "walked on after the talk" : "stood after the talk, " + states_text(mem, talker));
    return seen;
}

}  // namespace road_test
