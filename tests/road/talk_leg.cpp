#include "talk_leg.h"

#include "road_pad.h"
#include "road_wait.h"
#include "stage_kinds_leg.h"
#include "window_picture.h"
#include "world_play.h"

#include "game/section01/message_window.h"
#include "game/section01/text_drawing.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace road_test {

namespace {

namespace s3 = game::section03;
using game::section00::velm_object_record;

bool message_pending(GuestMemory mem) { return mem.u8(s3::velm_world_globals::kMessagePending) != 0; }

std::int32_t player_state(GuestMemory mem) { return s3::player_record(mem).state; }

bool player_touches(GuestMemory mem, const velm_object_record& talker) {
    const velm_object_record player = s3::player_record(mem);
    const std::int16_t contact = s3::velm_object_work{mem, player.work}.contact_slot;
    return contact >= 0 && s3::object_record_address(contact) == talker.address();
}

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

// The message window's frame where the game draws it, in screen pixels (its lower and right
// edges exclusive), at the window's size of 320 x 240; a pixel either way for the edges' filtering.
constexpr PixelBox kFrame{32, 176, 287, 227};

// The presented frames within which the window shows what the game drew: a frame is built,
// rendered and presented a few presents apart, and the message's text starts 8 of the game's
// frames after it opens.
constexpr std::uint64_t kFramesToTheScreen = 30;

// The colours the message window shows: those whose every pixel lies inside its box. The frame's
// pieces are translucent over what lies behind, so their colours are ones no other picture of the
// stage shows; the stage behind alone gives none.
std::size_t window_colours(const WindowPicture& picture) {
    return static_cast<std::size_t>(
        std::count_if(picture.box_by_colour.begin(), picture.box_by_colour.end(), [](const auto& colour) {
            const PixelBox& box = colour.second;
            return box.left >= kFrame.left - 1 && box.top >= kFrame.top - 1 && box.right <= kFrame.right + 1 &&
                   box.bottom <= kFrame.bottom + 1;
        }));
}

// The colours on the screen of the palette the game draws the message's text with: its opaque
// 5-5-5-1 entries, each component widened to 8 bits as the console does, its top bits repeated.
std::set<std::uint32_t> text_colours(GuestMemory mem) {
    namespace s1 = game::section01;
    const std::uint32_t palette = mem.u32(s1::kFontPalette);
    std::set<std::uint32_t> colours;
    if (!guest_range_in_rdram(palette, 32)) {
        return colours;
    }
    for (std::uint32_t c = 0; c < 16; ++c) {
        const std::uint16_t entry = mem.u16(palette + 2 * c);
        if ((entry & 1) == 0) {
            continue;
        }
        std::uint32_t colour = 0;
        for (const int shift : {11, 6, 1}) {
            const std::uint32_t five = (entry >> shift) & 0x1F;
            colour = colour << 8 | five << 3 | five >> 2;
        }
        colours.insert(colour);
    }
    return colours;
}

// What the message's text shows: the pixels of the text's colours between the window's text corner
// and the frame's far edges, and how many of those colours they show.
struct TextShown {
    std::uint64_t pixels = 0;
    std::size_t colours = 0;
};

TextShown text_shown(const WindowPicture& picture, GuestMemory mem) {
    const game::section01::velm_message_window window{mem, game::section01::kMessageWindow};
    const std::set<std::uint32_t> colours = text_colours(mem);
    TextShown shown;
    std::set<std::uint32_t> seen;
    const int right = std::min(kFrame.right, picture.width);
    const int bottom = std::min(kFrame.bottom, picture.height);
    for (int y = std::max<int>(window.y0, 0); y < bottom; ++y) {
        for (int x = std::max<int>(window.x0, 0); x < right; ++x) {
            if (colours.contains(picture.at(x, y))) {
                ++shown.pixels;
                seen.insert(picture.at(x, y));
            }
        }
    }
    shown.colours = seen.size();
    return shown;
}

// A glyph's worth of the font's cells, in more than one colour: the letters, where a frame without
// them or a stray pixel of the text's colour gives none.
bool text_seen(const TextShown& shown) {
    return shown.pixels >= static_cast<std::uint64_t>(game::section01::kCellPixels * game::section01::kCellPixels) &&
           shown.colours > 1;
}

// Whether the window shows the message window in its box, at the console's pace, within a few
// frames: more than one colour of its own there, and the message's letters inside it.
std::string the_message_window(GuestMemory mem) {
    WindowPicture picture;
    std::size_t colours = 0;
    TextShown text;
    becomes(
        [&] {
            picture = read_program_window();
            if (!picture.failure.empty()) {
                return true;
            }
            colours = window_colours(picture);
            text = text_shown(picture, mem);
            return colours > 1 && text_seen(text);
        },
        in_frames(kFramesToTheScreen));
    if (!picture.failure.empty()) {
        return "message window: " + picture.failure;
    }
    if (colours <= 1) {
        return "message window not shown, " + std::to_string(colours) + " colours of its own";
    }
    return text_seen(text) ? "message window shown with its text"
                           : "message window without its text, " + std::to_string(text.pixels) + " pixels of " +
                                 std::to_string(text.colours) + " text colours";
}

// How far past a talker the walk up to it gives up: well beyond its reach, and short of the room's
// exit for the talkers that stand in a line ahead of the entry.
constexpr float kPassedBy = 100.0f;

// Walks through the talker toward the point on the way on past it until the game reports the
// player touching it; true at once where the player arrived on it. A player who came to that
// point without a touch stops there. The other kinds' states are noted on the way.
bool walk_up_to(GuestMemory mem, const velm_object_record& talker, KindStates& states) {
    if (player_touches(mem, talker)) {
        return true;
    }
    const float past_x = talker.x + kWayOn[0] * kPassedBy;
    const float past_z = talker.z + kWayOn[1] * kPassedBy;
    return becomes(
               [&] {
                   note_live_states(mem, states);
                   return player_touches(mem, talker) || !steer_toward(mem, past_x, past_z);
               },
               in_steps(mem, 5 * kStepsPerSecond)) &&
           player_touches(mem, talker);
}

// Finds the talker of `talker_kind` and walks the player up to it, its standing state noted: its
// record, or 0 where no talker is live or the walk never reaches it, and `failure` says which.
std::uint32_t approach(GuestMemory mem, std::int16_t talker_kind, KindStates& states, std::string& failure) {
    steer_along(mem, 0.0f, 0.0f);
    std::uint32_t found = 0;
    if (!becomes([&] { return (found = live_object_of_kind(mem, talker_kind)) != 0; },
                 in_steps(mem, 5 * kStepsPerSecond))) {
        failure = "no talker of kind " + std::to_string(talker_kind);
        return 0;
    }
    const velm_object_record talker{mem, found};
    states[talker_kind].insert(talker.state);
    if (!walk_up_to(mem, talker, states)) {
        steer_along(mem, 0.0f, 0.0f);
        failure = "never reached kind " + std::to_string(talker_kind) + ", " + states_text(mem, talker);
        return 0;
    }
    return found;
}

// Play goes on: the player walks off along the way on, the kinds' states noted.
std::string walk_on(GuestMemory mem, const velm_object_record& talker, KindStates& states) {
    const velm_object_record player = s3::player_record(mem);
    const float x = player.x;
    const float z = player.z;
    const bool walked = becomes(
        [&] {
            note_live_states(mem, states);
            steer_along(mem, kWayOn[0], kWayOn[1]);
            return player.x != x || player.z != z;
        },
        in_steps(mem, 5 * kStepsPerSecond));
    steer_along(mem, 0.0f, 0.0f);
    return walked ? "walked on after the talk" : "stood after the talk, " + states_text(mem, talker);
}

}  // namespace

std::vector<std::string> talk_to(GuestMemory mem, std::int16_t talker_kind, KindStates& states,
                                 const std::function<bool()>& read_until) {
    const std::string name = "kind " + std::to_string(talker_kind);
    std::string failure;
    const std::uint32_t found = approach(mem, talker_kind, states, failure);
    if (found == 0) {
        return {failure};
    }
    const velm_object_record talker{mem, found};
    const std::int32_t standing = talker.state;
    std::vector<std::string> seen;
    // A press the game takes opens the message: the player must be touching the talker, standing
    // or walking free, with no message open. The stick stays where the walk left it, so that a
    // player who walked up keeps touching.
    const bool began = press_until(
        mem, SDL_CONTROLLER_BUTTON_B, [&] { return message_pending(mem); }, 10 * kStepsPerSecond);
    steer_along(mem, 0.0f, 0.0f);
    if (!began) {
        return {"talk to " + name + " never began, " + states_text(mem, talker)};
    }
    const bool held =
        becomes([&] { return talker.state != standing && player_state(mem) == s3::player_state::kFrozen; },
                in_steps(mem, 2 * kStepsPerSecond));
    states[talker_kind].insert(talker.state);
    seen.push_back(held ? name + " talks, player held" : "talk to " + name + " began, " + states_text(mem, talker));
    seen.push_back(the_message_window(mem));
    if (read_until && !becomes(read_until, in_steps(mem, 5 * kStepsPerSecond))) {
        seen.push_back("the talk never came to what the player reads it for, " + states_text(mem, talker));
    }

    if (!press_until(
            mem, SDL_CONTROLLER_BUTTON_A, [&] { return !message_pending(mem); }, 10 * kStepsPerSecond)) {
        seen.push_back("talk never ended, " + states_text(mem, talker));
        return seen;
    }
    const bool ended = becomes(
        [&] {
            states[talker_kind].insert(talker.state);
            return talker.state == standing && player_state(mem) != s3::player_state::kFrozen &&
                   !s3::velm_object_work{mem, talker.work}.held_still();
        },
        in_steps(mem, 2 * kStepsPerSecond));
    seen.push_back(ended ? "talk ended, world running" : "talk stalled, " + states_text(mem, talker));
    seen.push_back(walk_on(mem, talker, states));
    return seen;
}

std::vector<std::string> talk_silently_to(GuestMemory mem, std::int16_t talker_kind, KindStates& states) {
    const std::string name = "kind " + std::to_string(talker_kind);
    std::string failure;
    const std::uint32_t found = approach(mem, talker_kind, states, failure);
    if (found == 0) {
        return {failure};
    }
    const velm_object_record talker{mem, found};
    const std::int32_t standing = talker.state;
    const bool turned = press_until(
        mem, SDL_CONTROLLER_BUTTON_B, [&] { return talker.state != standing; }, 10 * kStepsPerSecond);
    steer_along(mem, 0.0f, 0.0f);
    if (!turned) {
        return {"talk to " + name + " never began, " + states_text(mem, talker)};
    }
    // With nothing to say the talker turns to the player and back while the world runs on: no
    // message opens and the player is never held.
    bool held = false;
    const bool ended = becomes(
        [&] {
            states[talker_kind].insert(talker.state);
            held = held || message_pending(mem) || player_state(mem) == s3::player_state::kFrozen;
            return talker.state == standing && !s3::velm_object_work{mem, talker.work}.held_still();
        },
        in_steps(mem, 3 * kStepsPerSecond));
    std::vector<std::string> seen{held ? "silent " + name + " held the player" : name + " turns, nothing to say"};
    seen.push_back(ended ? "talk ended, world running" : "talk stalled, " + states_text(mem, talker));
    seen.push_back(walk_on(mem, talker, states));
    return seen;
}

}  // namespace road_test
