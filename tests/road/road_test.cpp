// The road a new player takes, on the program itself: program entry on the synthetic game image,
// the translated game from its entry through the runtime, the real game loop, frame build and pad
// read, the native session as program start installs it, the renderer on the Vulkan driver in a
// window on the X display; once at the default frame-rate setting and once at "Original".
//
// The road runs the way the game takes a new player: from power-on through the boot screen (mode
// 34), where the player opens and closes the PC menu with a controller, into the world (mode 1)
// for the opening in area 376, whose cutscene leaves the world for the title (mode 31). There the
// player presses Start; on the file screen (mode 32) A four times: play, the first slot (empty, so
// a new file), its option, start. The stage map (mode 30) sends a new file straight on into the
// world and its first stage, area 350: the stage set-up reads the image's area, room and spawn
// tables, the area's kind loads stage slot A's overlay through the game's own copy, and the player
// walks off from the room's entry with the stick held, and once the player stands still the screen
// shows the stage's background and its one scenery piece where the camera puts it; then the player
// quits through the PC menu's exit. No command of the frames reaches outside guest RAM.
//
// The road into the minigames leaves the file screen for the player-count screen instead, and goes
// on through the character screen and the minigame choice into the sliding-puzzle race and back,
// then into the throwing game, the race of section 21, the bomb battle, the four-player race, the
// cube race, the panel-throwing game and the shared-panel game, and back from each
// (tests/road/minigame_leg.h), at the default setting only.
//
// On from the first stage the player walks through a stage of every stage section, where the
// kinds spawned run and touch the player (tests/road/stage_kinds_leg.h), and in the towns of
// areas 121, 122 and 133 talks to their talkers through the message window (tests/road/talk_leg.h);
// in area 122 it builds section 14's column with an item from the item screen
// (tests/road/column_leg.h).
// in area 121 a guide takes it on to the story's event area 351 (tests/road/town_guide_leg.h).
//
// The player who waits takes the road into the first stage and stands there without input for ten
// minutes of the game's ticks, run as fast as the machine goes (tests/road/idle_leg.h).
#include "attack_leg.h"
#include "column_leg.h"
#include "event_flags.h"
#include "idle_leg.h"
#include "minigame_end_leg.h"
#include "minigame_leg.h"
#include "road_pad.h"
#include "road_run.h"
#include "stage_kinds_leg.h"
#include "talk_leg.h"
#include "town_guide_leg.h"
#include "world_play.h"

#include "../audio_rsp/synthetic_microcode.h"
#include "app/pc_settings.h"
#include "game/section00/addresses.h"
#include "game/section00/progress_record.h"
#include "game/section00/save_slots.h"
#include "game/section00/screen_fade.h"
#include "game/section02/file_screen.h"
#include "game/section02/title_screen.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "game/section04/addresses.h"
#include "osemu/errors.h"
#include "pc_menu_leg.h"
#include "pc_menu_state.h"
#include "runtime/overlays.h"
#include "test_support/game_image.h"
#include "test_support/game_image_rows.h"
#include "test_support/scoped_environment.h"
#include "test_support/stage_kind_rows.h"
#include "test_support/temp_folder.h"
#include "window_picture.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using road_test::becomes;
using road_test::g_pad;
using road_test::in_frames;
using road_test::in_steps;
using road_test::kFramesPerSecond;
using road_test::kStepsPerSecond;
using road_test::press_until;
using road_test::RoadResult;
using road_test::RoadRun;

constexpr std::uint32_t kBootScreen = 34;
constexpr std::uint32_t kWorld = 1;
constexpr std::uint32_t kTitle = 31;
constexpr std::uint32_t kFileScreen = 32;
constexpr std::uint32_t kStageMap = 30;
// The stage's room has no sky, so the frame is filled with its background colour, (0x2C, 0x5A,
// 0x87): the game's 5-5-5 fill of it is (5, 11, 16), which the screen shows widened by bit
// replication (v << 3 | v >> 2). A blank VI, a zero mode or a picture of another frame buffer is
// black. Beside it the screen shows the two panels below, and black in its top-left corner where
// the HUD draws its images from the image's placeholder blocks; nothing else.
constexpr const char* kStagePicture = "picture 320x240: 000000 1008FF 295A84 FF1808";

// The room's one scenery piece in the image: two unlit panels upright in the plane z = 0, their
// corners (x, y) in world units, each of one vertex colour whose channels (0x08, 0x10, 0x18, 0xFF)
// 5 bits hold exactly, so the screen shows them as they are. Their tops stay well below the HUD
// (the screen's upper fifth) wherever the walk leaves the player.
struct Panel {
    const char* name;
    double left, right, bottom, top;
    std::uint32_t colour;
};
constexpr Panel kPanels[] = {
    {"left panel", -207, -7, -207, 62, 0xFF1808},
    {"right panel", 7, 207, -207, -50, 0x1008FF},
};
// The game's update passes from one mode's doings to the next mode's entry: the stretches the game
// runs on its own between them (the opening's cutscene, a leave and the next mode's loads) take a
// few seconds of it.
constexpr std::uint64_t kStepsToEachMode = 120 * road_test::kStepsPerSecond;
// A guard against a hang only, whatever the waits count: the run ends as soon as the last mode is
// entered, and a wait that sees no progress ends within a minute. The longest run, the minigames
// played to their end, takes about five minutes on four unloaded cores and more than nine and a
// half under the sanitizers on two loaded ones, which a tighter guard failed.
constexpr std::chrono::seconds kRunBackstop{1200};

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the player saw, a line each: gtest shows no more than 32 elements of a list.
std::string lines_of(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& note : notes) {
        text += note + "\n";
    }
    return text;
}

// The notes but the lines of the table of what ran (the stages' kinds and their states, the
// minigames and their phases), which it prints: which states a kind or a game was seen in depends
// on when the watcher looked.
std::vector<std::string> without_the_table_of_what_ran(const std::vector<std::string>& notes) {
    std::vector<std::string> checked;
    std::string table;
    for (const std::string& note : notes) {
        if (note.rfind(road_test::kKindRanNote, 0) == 0 || note.rfind(road_test::kPhasesRanNote, 0) == 0) {
            table += note + "\n";
        } else {
            checked.push_back(note);
        }
    }
    if (!table.empty()) {
        std::printf("What ran on the road, the stages' kinds and the minigames:\n%s", table.c_str());
    }
    return checked;
}

// The log's entries (lines that open with the time) that are not notices the program writes at
// every start about what is not built yet; each entry with the lines that continue it.
std::vector<std::string> unexpected_log_entries(const std::string& log) {
    const std::string notices[] = {"Native enemy kinds still without their section's routines:",
                                   "Native enemy store rows still missing:", "Localization: "};
    std::vector<std::string> entries;
    std::istringstream lines(log);
    std::string line;
    bool in_notice = false;
    while (std::getline(lines, line)) {
        if (line.rfind('[', 0) != 0) {
            if (!in_notice && !entries.empty()) {
                entries.back() += "\n" + line;
            }
            continue;
        }
        in_notice = std::any_of(std::begin(notices), std::end(notices), [&](const std::string& notice) {
            return line.find("] " + notice) != std::string::npos;
        });
        if (!in_notice) {
            entries.push_back(line);
        }
    }
    return entries;
}

// At the boot screen the player opens the PC menu with the controller's Back button, then closes
// it again with a second press.
std::vector<std::string> open_and_close_the_pc_menu() {
    std::vector<std::string> seen;
    for (const bool open : {true, false}) {
        const bool now_open = road_test::turn_the_pc_menu(open) ? open : !open;
        seen.push_back(now_open ? "menu open" : "menu closed");
    }
    return seen;
}

struct Place {
    float x;
    float y;
    float z;
};

Place player_place(GuestMemory mem) {
    const game::section00::velm_object_record player{mem, game::section03::kPlayerRecord};
    return {player.x, player.y, player.z};
}

std::string place_text(const char* what, Place place) {
    char text[96];
    std::snprintf(text, sizeof text, "%s at (%g, %g)", what, static_cast<double>(place.x),
                  static_cast<double>(place.z));
    return text;
}

// What the window showed: its size and its colours, by value, as "RRGGBB"; or why there was no
// picture.
std::string picture_text(const road_test::WindowPicture& picture) {
    if (!picture.failure.empty()) {
        return "picture: " + picture.failure;
    }
    std::string text = "picture " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + ":";
    constexpr std::size_t kColoursTold = 4;
    std::size_t told = 0;
    for (const auto& [colour, pixels] : picture.pixels_by_colour) {
        if (told++ < kColoursTold) {
            char name[16];
            std::snprintf(name, sizeof name, " %06X", colour);
            text += name;
        }
    }
    if (told > kColoursTold) {
        text += " and " + std::to_string(told - kColoursTold) + " more colours";
    }
    return text;
}

std::string box_text(road_test::PixelBox box) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d)-(%d, %d)", box.left, box.top, box.right, box.bottom);
    return text;
}

struct ScreenPoint {
    double x, y;
};

// The part of a convex polygon on the side of the line `inside` keeps (one screen edge at a time).
template <typename Inside, typename Cross>
std::vector<ScreenPoint> clipped(const std::vector<ScreenPoint>& polygon, Inside inside, Cross cross) {
    std::vector<ScreenPoint> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ScreenPoint a = polygon[i];
        const ScreenPoint b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) {
            kept.push_back(a);
        }
        if (inside(a) != inside(b)) {
            kept.push_back(cross(a, b));
        }
    }
    return kept;
}

// Where the camera puts a panel on the 320 x 240 screen while the player stands at `player`: the
// pixels whose centres lie within the box of its projected outline, cut to the screen, worked out
// here in double precision from the camera's documented pose, not from the game's matrices.
//
// The world camera of a new game follows the player: it looks at the player's feet (the view point
// the world's draws subtract from every position) from 700 units away, pitched down 18 degrees and
// unturned, so the eye sits 700 sin 18 up and 700 cos 18 back along +z. Its view axes are then
// right (1, 0, 0), up (0, cos 18, -sin 18) and back (0, sin 18, cos 18). The perspective is a
// 45-degree vertical field of view at 4:3, and the viewport maps -1..1 to the screen's 320 x 240
// with y down.
road_test::PixelBox expected_box(const Panel& panel, Place player) {
    const double pitch = 18.0 * std::numbers::pi / 180.0;
    const double eye_y = 700.0 * std::sin(pitch);
    const double eye_z = 700.0 * std::cos(pitch);
    const double cot = 1.0 / std::tan(22.5 * std::numbers::pi / 180.0);
    std::vector<ScreenPoint> outline;
    for (const auto& [x, y] : {std::pair{panel.left, panel.bottom},
                               {panel.right, panel.bottom},
                               {panel.right, panel.top},
                               {panel.left, panel.top}}) {
        const double rx = x - player.x;
        const double ry = y - player.y - eye_y;
        const double rz = 0.0 - player.z - eye_z;
        const double up = ry * std::cos(pitch) - rz * std::sin(pitch);
        const double depth = -(ry * std::sin(pitch) + rz * std::cos(pitch));
        outline.push_back({160.0 + 160.0 * (rx * cot / (4.0 / 3.0)) / depth, 120.0 - 120.0 * (up * cot) / depth});
    }
    const auto at_x = [](double edge) {
        return [edge](ScreenPoint a, ScreenPoint b) {
            return ScreenPoint{edge, a.y + (b.y - a.y) * (edge - a.x) / (b.x - a.x)};
        };
    };
    const auto at_y = [](double edge) {
        return [edge](ScreenPoint a, ScreenPoint b) {
            return ScreenPoint{a.x + (b.x - a.x) * (edge - a.y) / (b.y - a.y), edge};
        };
    };
    outline = clipped(
        outline, [](ScreenPoint p) { return p.x >= 0.0; }, at_x(0.0));
    outline = clipped(
        outline, [](ScreenPoint p) { return p.x <= 320.0; }, at_x(320.0));
    outline = clipped(
        outline, [](ScreenPoint p) { return p.y >= 0.0; }, at_y(0.0));
    outline = clipped(
        outline, [](ScreenPoint p) { return p.y <= 240.0; }, at_y(240.0));
    double left = 320.0, right = 0.0, top = 240.0, bottom = 0.0;
    for (const ScreenPoint p : outline) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // A pixel is covered when its centre, half a pixel in, lies inside.
    return {static_cast<int>(std::ceil(left - 0.5)), static_cast<int>(std::ceil(top - 0.5)),
            static_cast<int>(std::floor(right - 0.5)), static_cast<int>(std::floor(bottom - 0.5))};
}

// Whether `seen` is the box worked out, up to one pixel at each edge: the rasteriser's own rule for
// a centre that lies within a hair of an edge, and the game's fixed-point matrices, may move an
// edge by a pixel.
bool box_matches(road_test::PixelBox seen, road_test::PixelBox expected) {
    return std::abs(seen.left - expected.left) <= 1 && std::abs(seen.top - expected.top) <= 1 &&
           std::abs(seen.right - expected.right) <= 1 && std::abs(seen.bottom - expected.bottom) <= 1;
}

// Whether the player has moved less than half a unit, a sixth of a pixel on the screen at the
// panels' distance, from `from` to `to`: the player's speed falls off toward 0 over many ticks
// after the stick is let go, so "still" is a speed the picture cannot show.
bool barely_moved(Place from, Place to) {
    constexpr float kStill = 0.5f;
    return std::abs(to.x - from.x) < kStill && std::abs(to.y - from.y) < kStill && std::abs(to.z - from.z) < kStill;
}

// Waits for the player to stand still: barely moved over a few of the game's steps. The game's
// idle fidget comes only after 300 ticks without input.
bool stands_still(GuestMemory mem) {
    constexpr std::uint64_t kStepsLookedAt = 4;
    road_test::Allowance allowed = in_steps(mem, 5 * kStepsPerSecond);
    Place last = player_place(mem);
    while (!allowed.used_up()) {
        if (!road_test::lets_pass(in_steps(mem, kStepsLookedAt))) {
            return false;
        }
        const Place now = player_place(mem);
        if (barely_moved(last, now)) {
            return true;
        }
        last = now;
    }
    return false;
}

// The stage's picture once the screen fade that opens it has cleared, the player stands still and
// the frames built since have reached the screen (a frame is built, rendered and presented a few
// presents apart): its colours, then each panel where the camera puts it or where it was seen.
std::vector<std::string> look_at_the_stage(GuestMemory mem) {
    namespace fade = game::section00::fade;
    const bool cleared = becomes(
        [&] {
            const auto mode = static_cast<std::int8_t>(mem.u8(fade::kMode));
            return mode != fade::kFadingIn && mode != fade::kFadingOut && mem.s16(fade::kLevel) == 0;
        },
        in_steps(mem, 10 * kStepsPerSecond));
    if (!cleared) {
        return {"fade never cleared"};
    }
    if (!stands_still(mem)) {
        return {place_text("never stood still", player_place(mem))};
    }
    const Place standing = player_place(mem);
    constexpr std::uint64_t kFramesInFlight = 4;
    road_test::lets_pass(in_frames(kFramesInFlight));
    // On a loaded machine the presented image can reach the X server's copy of the window later
    // than the present is counted: until then the window reads black. A stage that never shows
    // still gives its black picture, when the wait ends.
    road_test::WindowPicture picture;
    becomes(
        [&] {
            picture = road_test::read_program_window();
            return !picture.failure.empty() || picture.pixels_by_colour.size() > 1;
        },
        in_frames(10 * kFramesPerSecond));
    if (!barely_moved(standing, player_place(mem))) {
        return {place_text("moved while looked at, to", player_place(mem))};
    }
    std::vector<std::string> seen{picture_text(picture)};
    for (const Panel& panel : kPanels) {
        const road_test::PixelBox expected = expected_box(panel, standing);
        const auto box = picture.box_by_colour.find(panel.colour);
        if (box == picture.box_by_colour.end()) {
            seen.push_back(std::string(panel.name) + " not seen, expected at " + box_text(expected));
        } else if (!box_matches(box->second, expected)) {
            seen.push_back(std::string(panel.name) + " at " + box_text(box->second) + ", expected at " +
                           box_text(expected) + " " + place_text("with the player", standing));
        } else {
            seen.push_back(std::string(panel.name) + " where the camera puts it");
        }
    }
    return seen;
}

// Whether the game has set up `stage`: its area the current one, the area record taken from the
// image's table, and its stage slots holding its sections (the kernel's overlay loading put them
// there as its spawn list named their kinds).
bool stage_set_up(GuestMemory mem, const test_support::GameImage::StageSections& stage) {
    namespace world = game::section03::velm_world_globals;
    return game::section00::velm_game_state{mem}.current_area_number == stage.area &&
           mem.u32(world::kCurrentArea) != 0 &&
           std::all_of(stage.sections.begin(), stage.sections.end(),
                       [](const auto& section) { return native_overlay_section_is_loaded(section.rom) != 0; });
}

std::string stage_text(const test_support::GameImage::StageSections& stage) {
    std::string text = "stage " + std::to_string(stage.area) + " holds sections";
    for (const auto& section : stage.sections) {
        text += " " + std::to_string(section.number);
    }
    return text;
}

// Whether the player walks on from the first stage through the others.
bool g_walk_on = false;

// The timeline's entry for the walk out of stage `left`, from `began` until `entered` was set up
// (none where a leg on the stage, a talk or the guide, took the player on): where the road's time
// goes, stage by stage.
void time_the_walk_out(GuestMemory mem, std::int16_t left, std::int16_t entered,
                       const std::optional<road_test::RunTime>& began) {
    const road_test::RunTime now = road_test::run_time(mem);
    std::string entry = "stage " + std::to_string(left) + " left in a leg on it";
    if (began) {
        char took[64];
        std::snprintf(took, sizeof took, "stage %d walked out in %.1f s", left, now.seconds - began->seconds);
        entry = took;
        if (now.step >= began->step) {
            entry += ", " + std::to_string(now.step - began->step) + " game steps";
        }
    }
    road_test::add_to_timeline(entry + "; stage " + std::to_string(entered) + " set up " + road_test::time_text(now));
}

// On from the first stage the player walks the way on, through each room's exit into the next
// stage, and sees each set up in turn.
std::vector<std::string> walk_on_through_the_stages(GuestMemory mem) {
    const std::vector<test_support::GameImage::StageSections> stages = test_support::GameImage::stages();
    std::vector<std::string> seen;
    std::optional<road_test::RunTime> walk_out_began = road_test::run_time(mem);
    for (std::size_t n = 1; n < stages.size(); ++n) {
        bool walking = true;
        if (!stages[n].attacked.empty()) {
            // The kinds the player attacks stand at the arrival: the walk on is let go as the
            // player leaves the last room (the game walks it out), so that it arrives and stands
            // there. Held on, a walk the road sees late at fast ticks reaches the room's exit.
            becomes(
                [&] {
                    road_test::steer_along(mem, road_test::kWayOn[0], road_test::kWayOn[1]);
                    return game::section03::player_record(mem).state == game::section03::player_state::kLeaveArea ||
                           stage_set_up(mem, stages[n]);
                },
                in_steps(mem, 30 * kStepsPerSecond));
            road_test::steer_along(mem, 0.0f, 0.0f);
            road_test::shell_reads_the_input();
            walking = false;
        }
        // Still in the last stage, the walk keeps clear of its kinds as its walk to the exit did.
        const bool set_up = becomes(
            [&] {
                if (walking) {
                    const std::array<float, 2> way = road_test::way_around_the_kinds(mem, stages[n - 1].spawned);
                    road_test::steer_along(mem, way[0], way[1]);
                }
                return stage_set_up(mem, stages[n]);
            },
            in_steps(mem, 30 * kStepsPerSecond));
        if (!set_up) {
            seen.push_back(
                place_text(("stage " + std::to_string(stages[n].area) + " never set up, area " +
                            std::to_string(game::section00::velm_game_state{mem}.current_area_number.get()) +
                            ", player in state " + std::to_string(game::section03::player_record(mem).state.get()))
                               .c_str(),
                           player_place(mem)));
            break;
        }
        time_the_walk_out(mem, stages[n - 1].area, stages[n].area, walk_out_began);
        seen.push_back(stage_text(stages[n]));
        road_test::KindStates talked_states;
        const std::vector<std::uint32_t> flags_before_the_talks = road_test::event_flag_words(mem);
        // The column's base stands at the arrival: its item is used after the talk there, while
        // the player is still within its reach, before the talkers ahead take it on.
        bool column_built = !road_test::builds_a_column(stages[n]);
        const auto build_the_column = [&] {
            if (!column_built) {
                const std::vector<std::string> built = road_test::build_the_column(mem, stages[n], talked_states);
                seen.insert(seen.end(), built.begin(), built.end());
                column_built = true;
            }
        };
        for (const std::int16_t talker : stages[n].talkers) {
            const bool silent = std::find(stages[n].silent_talkers.begin(), stages[n].silent_talkers.end(), talker) !=
                                stages[n].silent_talkers.end();
            const bool led = std::find(stages[n].companion_led.begin(), stages[n].companion_led.end(), talker) !=
                             stages[n].companion_led.end();
            const std::vector<std::string> talked =
                silent ? road_test::talk_silently_to(mem, talker, talked_states)
                : led  ? road_test::talk_watching_the_companion(mem, talker, talked_states)
                       : road_test::talk_to(mem, talker, talked_states);
            seen.insert(seen.end(), talked.begin(), talked.end());
            build_the_column();
        }
        build_the_column();
        // The story states the talks reach the game's own way: a flag one talker sets changes what
        // the next says.
        const std::string talked_flags =
            road_test::flags_come_on(flags_before_the_talks, road_test::event_flag_words(mem));
        if (!talked_flags.empty()) {
            seen.push_back("stage " + std::to_string(stages[n].area) + " flags set by the talks:" + talked_flags);
        }
        if (!stages[n].attacked.empty()) {
            const std::vector<std::string> attacked = road_test::attack_the_stages_kinds(mem, stages[n]);
            seen.insert(seen.end(), attacked.begin(), attacked.end());
            road_test::steer_along(mem, road_test::kWayOn[0], road_test::kWayOn[1]);
        }
        // The walk out of a stage begins where its kinds' leg walks on to the exit, or its guide's
        // leg begins, or else where its last leg ends (none where a talk took the player on).
        const auto now_if_still_in = [&]() -> std::optional<road_test::RunTime> {
            if (game::section00::velm_game_state{mem}.current_area_number != stages[n].area) {
                return std::nullopt;
            }
            return road_test::run_time(mem);
        };
        walk_out_began = now_if_still_in();
        if (!stages[n].spawned.empty()) {
            const road_test::StageKindsRun ran = road_test::run_the_stages_kinds(mem, stages[n], talked_states);
            seen.insert(seen.end(), ran.notes.begin(), ran.notes.end());
            walk_out_began = ran.walk_out_began ? ran.walk_out_began : now_if_still_in();
            road_test::steer_along(mem, road_test::kWayOn[0], road_test::kWayOn[1]);
        }
        if (stages[n].guide != 0) {
            road_test::KindStates guide_states;
            walk_out_began = now_if_still_in();
            const std::vector<std::string> led = road_test::follow_the_guide(mem, stages[n], guide_states);
            seen.insert(seen.end(), led.begin(), led.end());
            road_test::steer_along(mem, road_test::kWayOn[0], road_test::kWayOn[1]);
        }
    }
    road_test::steer_along(mem, 0.0f, 0.0f);
    return seen;
}

// In the world the player waits for the first stage to be set up, then walks the way on and sees
// the player walk off from the room's entry 0, in the game's own record; then looks at the
// screen, and walks on where the case says.
std::vector<std::string> walk_in_the_first_stage(GuestMemory mem) {
    const test_support::GameImage::StageSections first = test_support::GameImage::stages().front();
    if (!becomes([&] { return stage_set_up(mem, first); }, in_steps(mem, 30 * kStepsPerSecond))) {
        return {"no stage"};
    }
    std::vector<std::string> seen{"first stage set up"};
    const Place arrival = player_place(mem);
    seen.push_back(place_text("arrived", arrival));
    const bool walked = becomes(
        [&] {
            road_test::steer_along(mem, road_test::kWayOn[0], road_test::kWayOn[1]);
            const Place now = player_place(mem);
            return now.x != arrival.x || now.z != arrival.z;
        },
        in_steps(mem, 10 * kStepsPerSecond));
    // A few steps more, for the walk to show.
    becomes(
        [&] {
            road_test::steer_along(mem, road_test::kWayOn[0], road_test::kWayOn[1]);
            return false;
        },
        in_steps(mem, kStepsPerSecond / 2));
    road_test::steer_along(mem, 0.0f, 0.0f);
    seen.push_back(walked ? "walked" : place_text("stood still", player_place(mem)));
    const std::vector<std::string> looked = look_at_the_stage(mem);
    seen.insert(seen.end(), looked.begin(), looked.end());
    seen.push_back(stage_text(first));
    if (g_walk_on) {
        const std::vector<std::string> walked_on = walk_on_through_the_stages(mem);
        seen.insert(seen.end(), walked_on.begin(), walked_on.end());
    }
    return seen;
}

// At the title the player presses Start, and the title starts to leave.
std::vector<std::string> start_at_the_title(GuestMemory mem) {
    const bool left = press_until(
        mem, SDL_CONTROLLER_BUTTON_START, [&] { return mem.s32(game::section02::kTitleLeaveCountdown) != 0; },
        20 * kStepsPerSecond);
    return {left ? "title left" : "title stayed"};
}

// Whether the road goes from the file screen into the minigames (else into the first stage).
bool g_to_the_minigames = false;
// The save file's writes, counted from the file screen's entry on the road into the minigames.
road_test::SaveFileWrites g_save_writes;

// On the file screen the player presses A for each step to a new file, each press once the last
// has shown, and sees the new file in the first slot's image. On the road into the minigames the
// player turns the start's choice to the right, to the minigames, before the last A.
std::vector<std::string> make_a_new_file(GuestMemory mem) {
    namespace s2 = game::section02;
    const auto file_state_is = [mem](std::int32_t state) {
        return [mem, state] { return mem.s32(s2::kFileState) == state; };
    };
    struct Step {
        const char* name;
        std::function<bool()> taken;
    };
    const Step steps[] = {
        {"play", file_state_is(s2::kFilePlay)},
        {"new file", file_state_is(s2::kFileNewOption)},
        {"option", file_state_is(s2::kFileStart)},
        {"start", [&] { return mem.s32(s2::kFileLeaveCountdown) != 0; }},
    };
    std::vector<std::string> seen;
    for (const Step& step : steps) {
        if (g_to_the_minigames && step.name == std::string("start")) {
            if (!road_test::push_until(
                    mem, SDL_CONTROLLER_AXIS_LEFTX, 32767, [&] { return mem.s32(s2::kFileChoice) == 1; },
                    10 * kStepsPerSecond)) {
                seen.push_back("minigames never came");
                return seen;
            }
            seen.push_back("minigames");
        }
        if (!press_until(mem, SDL_CONTROLLER_BUTTON_A, step.taken, 10 * kStepsPerSecond)) {
            seen.push_back(std::string(step.name) + " never came");
            return seen;
        }
        seen.push_back(step.name);
    }
    // The file is written on the tick of the last press, which the watcher may see half done.
    const game::section00::velm_save_slot first{mem, game::section00::save_slot(0)};
    const bool in_use = becomes([&] { return first.in_use == 1; }, in_steps(mem, 2 * kStepsPerSecond));
    seen.push_back(in_use ? "first slot in use" : "first slot empty");
    return seen;
}

// Back on the choice for its `entry`th time (from 2 on), the next minigame of the road's order
// chosen: the throwing game, the race of section 21, the bomb battle, the four-player race, the cube
// race, the panel-throwing game, the shared-panel game and the shooting game; after the last,
// nothing.
std::vector<std::string> choose_the_next_minigame(GuestMemory mem, int entry) {
    const std::int32_t next_entries[] = {road_test::kThrowingEntry,    road_test::kCourseRaceEntry,
                                         road_test::kBombBattleEntry,  road_test::kFourPlayerRaceEntry,
                                         road_test::kCubeRaceEntry,    road_test::kPanelThrowingEntry,
                                         road_test::kSharedPanelEntry, road_test::kShootingEntry};
    if (entry - 2 >= static_cast<int>(std::size(next_entries))) {
        return {};
    }
    return road_test::choose_the_minigame(mem, next_entries[entry - 2]);
}

std::vector<std::string> play(std::uint32_t mode, GuestMemory mem) {
    // The road enters the world twice: for the opening, which plays itself, and for the first stage;
    // the road into the minigames enters their choice twice, from the characters and from the race.
    static int world_entries = 0;
    static int choice_entries = 0;
    static int save_writes = 0;
    if (g_pad == nullptr) {
        return {"no controller"};
    }
    switch (mode) {
        case kBootScreen:
            return open_and_close_the_pc_menu();
        case kWorld:
            return ++world_entries == 1 ? std::vector<std::string>{"opening"} : walk_in_the_first_stage(mem);
        case kTitle:
            return start_at_the_title(mem);
        case kFileScreen:
            if (g_to_the_minigames) {
                g_save_writes.start(mem);
            }
            return make_a_new_file(mem);
        case road_test::kPlayerCountScreen:
            return road_test::choose_one_player(mem);
        case road_test::kCharacterScreen:
            return road_test::choose_a_character(mem);
        case road_test::kMinigameChoice: {
            // From the characters into the puzzle race; back from it into the throwing game, from
            // that into the race of section 21, from that into the bomb battle, from that into the
            // four-player race, from that into the cube race, from that into the panel-throwing
            // game, from that into the shared-panel game, from that into the shooting game; back
            // from the shooting game the road ends.
            if (++choice_entries == 1) {
                return road_test::choose_the_race(mem);
            }
            std::vector<std::string> seen = road_test::back_on_the_choice(mem);
            save_writes += g_save_writes.count(mem);
            seen.push_back("save file writes: " + std::to_string(save_writes));
            const std::vector<std::string> chosen = choose_the_next_minigame(mem, choice_entries);
            seen.insert(seen.end(), chosen.begin(), chosen.end());
            return seen;
        }
        case road_test::kPuzzleRace:
            return road_test::race_and_quit(mem);
        case road_test::kThrowingGame:
            return road_test::throw_and_quit(mem);
        case road_test::kCourseRace:
            return road_test::drive_and_quit(mem);
        case road_test::kBombBattle:
            return road_test::battle_and_quit(mem);
        case road_test::kFourPlayerRace:
            return road_test::swing_and_quit(mem);
        case road_test::kCubeRace:
            return road_test::stop_and_quit(mem);
        case road_test::kPanelThrowing:
            return road_test::aim_throw_and_quit(mem);
        case road_test::kSharedPanelGame:
            return road_test::aim_at_the_shared_panels_and_quit(mem);
        case road_test::kShootingGame:
            return road_test::shoot_and_quit(mem);
        default:
            return {};
    }
}

// The build's settings for the synthetic image (cmake/VelmSyntheticCartridge.cmake) are the image's:
// worked out with xxhsum from the image the builder writes, they change with the builder.
TEST(GameImage, TheBuildsHashesAreTheImagesOwn) {
    test_support::GameImage image{audio_rsp_test::microcode_data()};
    EXPECT_EQ(XXH3_64bits(image.bytes().data(), image.bytes().size()), VELM_SYNTHETIC_ROM_XXH3);
    EXPECT_EQ(image.guest_ram_hash(image.kMicrocodeText, image.kMicrocodeTextSize), VELM_SYNTHETIC_UCODE_3D_TEXT_XXH3);
    EXPECT_EQ(image.guest_ram_hash(image.kMicrocodeData, image.kMicrocodeDataSize), VELM_SYNTHETIC_UCODE_3D_DATA_XXH3);
}

// Each section's rows stand on the world's alone: written the other way round, they give the same
// image, so that a section's rows cannot come to rely on where its number puts them.
TEST(GameImage, TheSectionsRowsGiveTheSameImageInEitherOrder) {
    ASSERT_GE(test_support::section_image_rows().size(), 2u);
    const std::vector<std::uint16_t> audio = audio_rsp_test::microcode_data();
    test_support::GameImage by_section{audio};
    test_support::GameImage reversed{audio, test_support::GameImage::SectionRowOrder::reversed};
    const std::vector<std::uint8_t>& a = by_section.bytes();
    const std::vector<std::uint8_t>& b = reversed.bytes();
    ASSERT_EQ(a.size(), b.size());
    const auto differs = std::mismatch(a.begin(), a.end(), b.begin()).first;
    EXPECT_EQ(differs, a.end()) << "the first byte that differs lies at cartridge offset 0x" << std::hex
                                << (differs - a.begin());
}

// Two parts of the image that meet at one item: each way round, the second part's claim is refused
// unless both give the item the same bytes.
TEST(GameImage, AnItemGivenBytesIsNeitherGivenOthersNorKeptAsADefaultBlock) {
    enum class Claim { bytes_a, bytes_b, default_block };
    const struct {
        const char* name;
        Claim first, second;
        bool refused;
    } kCases[] = {
        {"the same bytes twice", Claim::bytes_a, Claim::bytes_a, false},
        {"other bytes", Claim::bytes_a, Claim::bytes_b, true},
        {"a default block kept, then bytes", Claim::default_block, Claim::bytes_a, true},
        {"bytes, then kept as a default block", Claim::bytes_a, Claim::default_block, true},
        {"kept as a default block twice", Claim::default_block, Claim::default_block, false},
    };
    constexpr std::uint32_t kTable = 0;
    constexpr std::uint32_t kItem = 240;
    for (const auto& c : kCases) {
        test_support::Cartridge cartridge{0x100};
        test_support::GameImageRows::Items items;
        test_support::GameImageRows::DefaultItems defaults;
        test_support::GameImageRows rows{cartridge, items, defaults};
        const auto claim = [&](Claim how) {
            if (how == Claim::default_block) {
                rows.keep_default_item(kTable, kItem);
            } else {
                rows.put_item(kTable, kItem, {static_cast<std::uint8_t>(how == Claim::bytes_a ? 0xA1 : 0xB2), 0x07});
            }
        };
        claim(c.first);
        if (c.refused) {
            EXPECT_THROW(claim(c.second), std::logic_error) << c.name;
        } else {
            EXPECT_NO_THROW(claim(c.second)) << c.name;
        }
        // Another item of the table, or the same number of another table, is no one's yet.
        EXPECT_NO_THROW(rows.keep_default_item(kTable, kItem + 1)) << c.name;
        EXPECT_NO_THROW(rows.put_item(kTable + 50, kItem, {0x01})) << c.name;
    }
}

// An item the game would not find where the image stores it is refused, given bytes or kept as a
// default block: past the last of its table (whose offsets the next table's follow: the game
// would read that table's offsets for it) or of a table that does not exist. Table 0's offsets run
// from 0x80071B80 to table 50's at 0x80074C68, 3130 words for items 0 to 3128 and the end; table
// 50's to table 51's at 0x8007517C, 325 words.
TEST(GameImage, AnItemPastItsTablesLastIsRefused) {
    const struct {
        std::uint32_t table, item;
        bool refused;
    } kCases[] = {
        {0, 0, false},   {0, 3128, false},  {0, 3129, true},  {0, 3275, true}, {50, 323, false},
        {50, 324, true}, {51, 1238, false}, {51, 1239, true}, {7, 0, true},
    };
    for (const auto& c : kCases) {
        for (const bool given_bytes : {true, false}) {
            test_support::Cartridge cartridge{0x100};
            test_support::GameImageRows::Items items;
            test_support::GameImageRows::DefaultItems defaults;
            test_support::GameImageRows rows{cartridge, items, defaults};
            const auto claim = [&] {
                if (given_bytes) {
                    rows.put_item(c.table, c.item, {0x5A});
                } else {
                    rows.keep_default_item(c.table, c.item);
                }
            };
            if (c.refused) {
                EXPECT_THROW(claim(), std::out_of_range) << "table " << c.table << " item " << c.item;
            } else {
                EXPECT_NO_THROW(claim()) << "table " << c.table << " item " << c.item;
            }
        }
    }
}

// A kind's descriptor takes one value per word: a stage row that names other routines than its
// overlay's table or than another row of the same kind, or that lies in another overlay, is
// refused rather than left to overwrite the first.
TEST(GameImage, AStageRowThatDisagreesWithItsOverlayIsRefused) {
    namespace sk = test_support::stage_kinds;
    const test_support::GameImage::StageSection first = test_support::GameImage::stages().front().sections.front();
    const sk::StageOverlay at{0, 1, first.number, first.rom, 0x1000};
    const sk::StageOverlay other_slot{1, 1, first.number, first.rom, 0x1000};
    const game::ObjectKindRoutines kTable[] = {{341, 0x80300010, 0x80300020, 0x80300030}};
    const struct {
        const char* name;
        std::vector<sk::StageKind> rows;
        bool refused;
    } kCases[] = {
        {"as the table", {{341, at, 0x80300010, 0x80300020, 0x80300030}}, false},
        {"twice as the table",
         {{341, at, 0x80300010, 0x80300020, 0x80300030}, {341, at, 0x80300010, 0x80300020, 0x80300030}},
         false},
        {"another contact than the table's", {{341, at, 0x80300010, 0x80300020, 0}}, true},
        {"another spawn than the table's", {{341, at, 0x80300014, 0x80300020, 0x80300030}}, true},
        {"a kind outside the table, twice alike",
         {{342, at, 0x80300040, 0x80300050, 0x80300060}, {342, at, 0x80300040, 0x80300050, 0x80300060}},
         false},
        {"a kind outside the table, twice unalike",
         {{342, at, 0x80300040, 0x80300050, 0x80300060}, {342, at, 0x80300040, 0x80300054, 0x80300060}},
         true},
        {"in another slot", {{341, other_slot, 0x80300010, 0x80300020, 0x80300030}}, true},
    };
    for (const auto& c : kCases) {
        test_support::Cartridge cartridge{test_support::GameImage::kSize};
        test_support::GameImageRows::Items items;
        test_support::GameImageRows::DefaultItems defaults;
        test_support::GameImageRows rows{cartridge, items, defaults};
        const sk::StageKindData data{first.rom, 0x80300000, 0x1000, kTable, {}, {}, {}, {}};
        if (c.refused) {
            EXPECT_THROW(sk::put_stage_kinds(rows, data, c.rows), std::logic_error) << c.name;
        } else {
            EXPECT_NO_THROW(sk::put_stage_kinds(rows, data, c.rows)) << c.name;
        }
    }
}

struct FrameRateCase {
    const char* name;
    const char* settings;  // the PC settings file the player left, or nullptr for none
    bool walks_on;         // on from the first stage through the others
};

// The window is the size of the X screen, so that the server holds all of it for the screenshot.
constexpr const char* kDefaultSettings = R"({"graphics": {"display_width": 320, "display_height": 240}})";
constexpr const char* kOriginalSettings =
    R"({"graphics": {"display_width": 320, "display_height": 240, "frame_rate_mode": "Original"}})";

// The program in a folder of its own with the image and the settings the player left (none for
// nullptr).
class RoadProgram : public ::testing::Test {
protected:
    void start_with(const char* settings) {
        ::testing::FLAGS_gtest_death_test_style = "fast";
        environment.set("SDL_AUDIODRIVER", "dummy");
        image.write(folder / "tibbelo3.z64");
        if (settings != nullptr) {
            std::ofstream(folder / app::kPcSettingsFileName) << settings;
        }
    }

    RoadResult run(std::vector<std::uint32_t> modes, std::function<void()> before_start = {},
                   std::function<std::vector<std::string>(std::uint32_t, GuestMemory)> on_mode = play) {
        const RoadRun road{folder.path(),
                           XXH3_64bits(image.bytes().data(), image.bytes().size()),
                           std::move(modes),
                           kStepsToEachMode,
                           kRunBackstop,
                           [before_start] {
                               road_test::plug_in_the_controller();
                               if (before_start) {
                                   before_start();
                               }
                           },
                           std::move(on_mode)};
        const auto result_file = folder / "road.txt";
        // A command whose memory lies outside guest RAM is skipped with a line on standard error:
        // on the road every command the game builds names memory the game holds.
        EXPECT_EXIT(road_test::run_road(road, result_file), ::testing::ExitedWithCode(0),
                    ::testing::Not(::testing::HasSubstr("lies outside guest RAM")));
        RoadResult result = road_test::read_road_result(result_file);
        for (const std::string& entry : result.timeline) {
            std::printf("road: %s\n", entry.c_str());
        }
        std::printf("road: %llu frames presented\n", static_cast<unsigned long long>(result.frames));
        return result;
    }

    test_support::ScopedEnvironment environment;
    test_support::TempFolder folder;
    test_support::GameImage image{audio_rsp_test::microcode_data()};
};

class Road : public RoadProgram, public ::testing::WithParamInterface<FrameRateCase> {
protected:
    void SetUp() override {
        g_to_the_minigames = false;
        start_with(GetParam().settings);
    }
};

TEST_P(Road, FromPowerOnThroughTheMenusIntoTheFirstStage) {
    const std::vector<std::uint32_t> modes{kBootScreen, kWorld, kTitle, kFileScreen, kStageMap, kWorld};
    g_walk_on = GetParam().walks_on;
    const RoadResult result = run(modes);
    const std::string log = read_text(folder / osemu::kFatalLogName);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.modes, modes) << log;
    // The room's entry 0 of the image: x 120, z -340. The first stage's slots hold sections 4, 5
    // and 6; the image's exits lead on to area 135 (sections 7 and 5), area 136 (sections 10 and
    // 6), area 137 (section 15), area 120 (sections 30, 11 and 12), area 121 (sections 31, 8 and
    // 9), area 351 (sections 9 and 18), area 122 (sections 32, 18 and 14), area 123 (sections 34, 41 and 17), area 124 (sections
    // 16, 19 and 4), area 125 (section 45), area 126 (section 46), area 127 (section 48), area 128
    // (section 47), area 129 (sections 33, 13 and 46), area 130 (sections 37, 42 and 47), area 131
    // (sections 39, 40 and 48), area 132 (sections 35 and 43), area 133 (sections 38 and 44) and
    // area 134 (section 36). In area 121 the player talks to section 8's talker where it arrives,
    // then walks up to section 9's examinable object ahead, then to section 8's kind 18, reading
    // its message until it talks, while its companion of kind 19 starts each animation it asks for
    // (greeting, talking, turning back, standing); then walks up to section 8's guide (kind 9) and
    // examines it: the screen fades to white and the guide takes the player to the event area 351,
    // whose arrival sets event flag 1, with which section 9's kind 587 stands there beside the
    // scenery of section 9's kinds 521 and 541 and section 18's figures (kinds 33, 34, 42 and 43,
    // each with the companion its first frame makes), and whose exit leads on to area 122. In area 122 it talks to
    // section 18's talker where it arrives and then to its talkers ahead (kinds 69, 70, 30, 35, 39,
    // 46, 68, 36 and 40),
    // every story flag clear, in area 133 to section 44's where it arrives and then to
    // its talkers ahead: kind 52, whose talk sets flag 42, then kind 27, which answers it, kinds 28,
    // 51 and 53, and kinds 26, 48 and 65, which have nothing to say there and only turn to the
    // player and back. The first stage's sections run in
    // later stages' free slots: section 5's walker and section 6's touch plate under the player's
    // arrival in areas 135 and 136, section 4's charger in area 124. The touch plate, and section
    // 46's switch under the arrival in area 129, go past their first state only as the player
    // touches them, and section 17's lift, made at the arrival in area 123, as the player leaves
    // it, as does section 45's sliding door, made open behind the arrival in area 125; section 47's
    // sequence plate, a unit behind the arrival in area 130, sinks under the arriving player;
    // section 37's creature in area 130 drops its rider and goes on once the rider stands, and
    // section 38's in area 133 summons its satellites and launches; section 8's townsfolk (kinds 13
    // to 17 and 20 to 22) in area 121, section 18's walkers (kinds 31, 32, 37, 38 and 41) in area
    // 122 and section 44's kind 24 and circle pacers (kinds 56 to 64) in area 133 walk their
    // stretch from home and wait, pause or rest at its end;
    // section 14's shuttle, section 18's flyers (kinds 44 and 45), section 19's and section 48's
    // bobbing objects and section 47's pulsing object work in their first state, their work
    // blocks' counters changing. In area 122, after the talks, the player opens the item screen
    // and uses the column's item on section 14's column base, made at the arrival: the base builds
    // the column and goes on to its built state, and the column's riser rises and ends the use
    // (tests/road/column_leg.h).
    std::vector<std::string> expected{"menu open",
                                      "menu closed",
                                      "opening",
                                      "title left",
                                      "play",
                                      "new file",
                                      "option",
                                      "start",
                                      "first slot in use",
                                      "first stage set up",
                                      "arrived at (120, -340)",
                                      "walked",
                                      kStagePicture,
                                      "left panel where the camera puts it",
                                      "right panel where the camera puts it",
                                      "stage 350 holds sections 4 5 6"};
    if (GetParam().walks_on) {
        expected.insert(expected.end(), {"stage 135 holds sections 7 5",
                                         "stage 135 kinds past their first state",
                                         "stage 135 picture not one colour",
                                         "stage 136 holds sections 10 6",
                                         "stage 136 kinds past their first state",
                                         "stage 136 picture not one colour",
                                         "stage 137 holds sections 15",
                                         "stage 137 kinds past their first state",
                                         "stage 137 picture not one colour",
                                         "stage 120 holds sections 30 11 12",
                                         "stage 120 kinds past their first state",
                                         "stage 120 picture not one colour",
                                         "stage 121 holds sections 31 8 9",
                                         "kind 7 talks, player held",
                                         "message window shown with its text",
                                         "talk ended, world running",
                                         "walked on after the talk",
                                         "kind 11 talks, player held",
                                         "message window shown with its text",
                                         "talk ended, world running",
                                         "walked on after the talk",
                                         "kind 18 talks, player held",
                                         "message window shown with its text",
                                         "talk ended, world running",
                                         "walked on after the talk",
                                         "kind 18 asked its companion for animations 1 2 3 0, and it started 4 of them",
                                         "stage 121 kinds past their first state",
                                         "stage 121 picture not one colour",
                                         "the guide of kind 9 leads on",
                                         "arrived in area 351, event flags set: 1",
                                         "stage 351 holds sections 9 18",
                                         "stage 351 kinds past their first state",
                                         "stage 351 scenery: 587 521 541 33 34 42 43",
                                         "stage 351 picture not one colour",
                                         "stage 122 holds sections 32 18 14",
                                         "kind 29 talks, player held",
                                         "message window shown with its text",
                                         "talk ended, world running",
                                         "walked on after the talk",
                                         "stage 122 column's item used on kind 524",
                                         "stage 122 column built: 4 pieces and a riser",
                                         "stage 122 riser ended the use, back in play",
                                         "stage 122 riser rose"});
        for (const char* talker : {"69", "70", "30", "35", "39", "46", "68", "36", "40"}) {
            expected.insert(expected.end(), {std::string("kind ") + talker + " talks, player held",
                                             "message window shown with its text", "talk ended, world running",
                                             "walked on after the talk"});
        }
        expected.insert(expected.end(), {"stage 122 kinds past their first state",
                                         "stage 122 kinds that ran in their first state: 520 44 45",
                                         "stage 122 picture not one colour",
                                         "stage 123 holds sections 34 41 17",
                                         "stage 123 kinds past their first state",
                                         "stage 123 picture not one colour",
                                         "stage 124 holds sections 16 19 4",
                                         "part set put on through the part-set screen, back in play",
                                         "stage 124 shots struck: 505",
                                         "stage 124 flags set as the shots struck: 65",
                                         "stage 124 kinds past their first state",
                                         "stage 124 kinds that ran in their first state: 566",
                                         "stage 124 picture not one colour",
                                         "stage 125 holds sections 45",
                                         "stage 125 kinds past their first state",
                                         "stage 125 picture not one colour",
                                         "stage 126 holds sections 46",
                                         "stage 127 holds sections 48",
                                         "stage 127 shots struck: 552 572 573",
                                         "stage 127 kinds the shots started: 572 573",
                                         "stage 127 flags set as the shots struck: 117",
                                         "stage 127 kinds past their first state",
                                         "stage 127 picture not one colour",
                                         "stage 128 holds sections 47",
                                         "stage 129 holds sections 33 13 46",
                                         "stage 129 kinds past their first state",
                                         "stage 129 picture not one colour",
                                         "stage 130 holds sections 37 42 47",
                                         "stage 130 kinds past their first state",
                                         "stage 130 kinds that ran in their first state: 540",
                                         "stage 130 picture not one colour",
                                         "stage 131 holds sections 39 40 48",
                                         "stage 131 kinds past their first state",
                                         "stage 131 kinds that ran in their first state: 551",
                                         "stage 131 picture not one colour",
                                         "stage 132 holds sections 35 43",
                                         "stage 132 kinds past their first state",
                                         "stage 132 picture not one colour",
                                         "stage 133 holds sections 38 44",
                                         "kind 47 talks, player held",
                                         "message window shown with its text",
                                         "talk ended, world running",
                                         "walked on after the talk"});
        for (const char* talker : {"52", "27", "28", "51", "53"}) {
            expected.insert(expected.end(), {std::string("kind ") + talker + " talks, player held",
                                             "message window shown with its text", "talk ended, world running",
                                             "walked on after the talk"});
        }
        for (const char* talker : {"26", "48", "65"}) {
            expected.insert(expected.end(), {std::string("kind ") + talker + " turns, nothing to say",
                                             "talk ended, world running", "walked on after the talk"});
        }
        expected.insert(expected.end(),
                        {"stage 133 flags set by the talks: 42", "stage 133 kinds past their first state",
                         "stage 133 picture not one colour", "stage 134 holds sections 36",
                         "stage 134 kinds past their first state", "stage 134 picture not one colour"});
    }
    const std::vector<std::string> checked = without_the_table_of_what_ran(result.notes);
    EXPECT_EQ(checked, expected) << lines_of(result.notes) << log;
    EXPECT_GT(result.frames, 0u);
    EXPECT_EQ(unexpected_log_entries(log), std::vector<std::string>{});
}

const FrameRateCase kFrameRates[] = {
    {"DefaultSetting", kDefaultSettings, true},
    {"Original", kOriginalSettings, false},
};
INSTANTIATE_TEST_SUITE_P(FrameRates, Road, ::testing::ValuesIn(kFrameRates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The PC menu in the window of the game's own size, the smallest the program allows: at the boot
// screen the player walks it with the controller, then with the keyboard, through every tab down to
// the footer's buttons and back up, and at every stop the window shows the cursor's frame inside
// the menu and the footer inside the window (pc_menu_leg.h).
class PcMenuRoad : public RoadProgram {
protected:
    void SetUp() override {
        g_to_the_minigames = false;
        start_with(kDefaultSettings);
    }
};

TEST_F(PcMenuRoad, InTheSmallestWindowTheCursorShowsInsideTheMenuAtEveryControlOfEveryTab) {
    const RoadResult result = run({kBootScreen}, {}, [](std::uint32_t mode, GuestMemory) {
        if (g_pad == nullptr) {
            return std::vector<std::string>{"no controller"};
        }
        return mode == kBootScreen ? road_test::walk_the_pc_menu() : std::vector<std::string>{};
    });
    EXPECT_EQ(result.exit_code, 0);
    std::vector<std::string> expected{"menu open"};
    for (const char* by : {"pad", "keyboard"}) {
        for (const char* tab : {"Game", "Graphics", "Audio", "Controls", "Cheats"}) {
            expected.push_back(std::string(by) + ": " + tab + " walked");
        }
    }
    expected.push_back("menu closed");
    EXPECT_EQ(result.notes, expected) << lines_of(result.notes);
}

}  // namespace

namespace {

// The modes of the road into the minigames: from power-on by the file screen, the player count and
// the characters to the choice, then each minigame in the road's order and back to the choice.
std::vector<std::uint32_t> minigame_road_modes() {
    namespace rt = road_test;
    std::vector<std::uint32_t> modes{
        kBootScreen, kWorld, kTitle, kFileScreen, rt::kPlayerCountScreen, rt::kCharacterScreen, rt::kMinigameChoice};
    for (const std::uint32_t minigame :
         {rt::kPuzzleRace, rt::kThrowingGame, rt::kCourseRace, rt::kBombBattle, rt::kFourPlayerRace, rt::kCubeRace,
          rt::kPanelThrowing, rt::kSharedPanelGame, rt::kShootingGame}) {
        modes.insert(modes.end(), {minigame, rt::kMinigameChoice});
    }
    return modes;
}

class MinigameRoad : public RoadProgram {
protected:
    void SetUp() override {
        g_to_the_minigames = true;
        start_with(kDefaultSettings);
    }
};

// From power-on by the file screen's minigame choice into the sliding-puzzle race with one human
// and computers in the other seats, a short play, quitting from the pause menu and back on the
// minigame choice; then into the throwing game, the race of section 21, the bomb battle, the
// four-player race, the cube race, the panel-throwing game, the shared-panel game and the shooting
// game the same way and back. The save file is written four times on the whole road, as the game
// writes the slot: for the new file, and at the throwing game's leave and at each race's, each of
// which writes the save slot to the EEPROM however the game ended (a quit skips only the race of
// section 21's results, which would store the game's progress in the slot first); the screens, the
// puzzle race, the battle, the cube race, the two panel-throwing games and the shooting game, which
// hands nothing back, write nothing. A call of a function not translated yet would end the
// program through the runtime's fatal path: the exit status 0 and a log without entries show none
// was met.
TEST_F(MinigameRoad, FromPowerOnIntoTheMinigamesAndBack) {
    const std::vector<std::uint32_t> modes = minigame_road_modes();
    const std::filesystem::path program_folder = folder.path();
    const RoadResult result = run(modes, [program_folder] { g_save_writes.watch(program_folder); });
    const std::string log = read_text(folder / osemu::kFatalLogName);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.modes, modes) << log;
    // A fresh player count starts on one player and gives the other seats to computers; the
    // character screen starts the human on character 0; the choice starts on entry 0, the puzzle
    // race's, and the race's leave returns to it with argument 3 on entry 3, where the cursor map
    // puts the race. In the throwing game the stick pushed up (the console's stick y of 21 or more)
    // walks the player from the image's start at z 40 to smaller z; its leave returns to the choice
    // on its own entry. The race of section 21 opens on entry 6's left variant, course 0, whose
    // start slots all head along +x: A held drives the human's car to larger x; its leave finds
    // minigame 0 with option 0 and puts the cursor back on entry 6. In the bomb battle the stick
    // pushed right (stick x positive, heading 90) runs the human's actor along x only. The
    // four-player race lies on entry 2, past the last entry round to the first; it opens on course
    // 0, whose first drive button is A, and its leave puts the cursor back on entry 2. The cube
    // race lies on entry 5; the human's first A stops its first column, and its leave, which hands
    // nothing back, puts the cursor back on entry 5 without a write of the save slot. The
    // panel-throwing game lies on entry 1, past the last entry round to the first; the stick pushed
    // right moves the human's cursor from its lane point along x only, A throws once the panels'
    // opening half turn is over, and its leave, which writes nothing either, puts the cursor back
    // on entry 1. The shared-panel game on entry 8 plays the same way from the board's centre and
    // leaves for entry 8. The shooting game lies on entry 3, past the last entry round to the
    // first, on course 0; A held on the human's controller makes it listen for a voice command, and
    // its leave, for which the cursor map keeps no entry, finds the choice back on entry 0, where
    // the screen's data starts it.
    const std::vector<std::string> expected{"menu open",
                                            "menu closed",
                                            "opening",
                                            "title left",
                                            "play",
                                            "new file",
                                            "option",
                                            "minigames",
                                            "start",
                                            "first slot in use",
                                            "one player",
                                            "players 1, computers 0 1 1 1",
                                            "character 0",
                                            "choice on entry 0",
                                            "on entry 0",
                                            "options",
                                            "started minigame 6",
                                            "play",
                                            "cursor up from row 2",
                                            "A",
                                            "paused",
                                            "on quit",
                                            "asked to confirm",
                                            "on confirm",
                                            "quit",
                                            "race left",
                                            "choice argument 3 on entry 3",
                                            "save file writes: 1",
                                            "choice on entry 3",
                                            "on entry 4",
                                            "options",
                                            "started minigame 2",
                                            "play",
                                            "button commands",
                                            "walked from lane 40 to smaller z",
                                            "thrown",
                                            "paused",
                                            "on quit",
                                            "asked to confirm",
                                            "on confirm",
                                            "quit",
                                            "throwing game left",
                                            "choice argument 3 on entry 4",
                                            "save file writes: 2",
                                            "choice on entry 4",
                                            "on entry 6",
                                            "options",
                                            "started minigame 0",
                                            "race",
                                            "seats human computer computer computer",
                                            "drove to larger x",
                                            "paused",
                                            "on quit",
                                            "asked to confirm",
                                            "on confirm",
                                            "quit",
                                            "course race left",
                                            "choice argument 3 on entry 6",
                                            "save file writes: 3",
                                            "choice on entry 6",
                                            "on entry 7",
                                            "options",
                                            "started minigame 11",
                                            "play",
                                            "seats human computer computer computer",
                                            "walked to larger x, z kept",
                                            "paused",
                                            "on quit",
                                            "asked to confirm",
                                            "on confirm",
                                            "quit",
                                            "bomb battle left",
                                            "choice argument 3 on entry 7",
                                            "save file writes: 3",
                                            "choice on entry 7",
                                            "on entry 2",
                                            "options",
                                            "started minigame 1",
                                            "race",
                                            "seats human computer computer computer",
                                            "swing answered",
                                            "paused",
                                            "on quit",
                                            "asked to confirm",
                                            "on confirm",
                                            "quit",
                                            "four-player race left",
                                            "choice argument 3 on entry 2",
                                            "save file writes: 4",
                                            "choice on entry 2",
                                            "on entry 5",
                                            "options",
                                            "started minigame 7",
                                            "play",
                                            "seats human computer computer computer",
                                            "columns stopped 1",
                                            "paused",
                                            "on quit",
                                            "asked to confirm",
                                            "on confirm",
                                            "quit",
                                            "cube race left",
                                            "choice argument 3 on entry 5",
                                            "save file writes: 4",
                                            "choice on entry 5",
                                            "on entry 1",
                                            "options",
                                            "started minigame 8",
                                            "play",
                                            "seats human computer computer computer",
                                            "cursor to larger x, y kept",
                                            "thrown",
                                            "paused",
                                            "on quit",
                                            "asked to confirm",
                                            "on confirm",
                                            "quit",
                                            "panel-throwing game left",
                                            "choice argument 3 on entry 1",
                                            "save file writes: 4",
                                            "choice on entry 1",
                                            "on entry 8",
                                            "options",
                                            "started minigame 13",
                                            "play",
                                            "seats human computer computer computer",
                                            "cursor to larger x, y kept",
                                            "thrown",
                                            "paused",
                                            "on quit",
                                            "asked to confirm",
                                            "on confirm",
                                            "quit",
                                            "shared-panel game left",
                                            "choice argument 3 on entry 8",
                                            "save file writes: 4",
                                            "choice on entry 8",
                                            "on entry 3",
                                            "options",
                                            "started minigame 3",
                                            "play",
                                            "listening",
                                            "paused",
                                            "on quit",
                                            "asked to confirm",
                                            "on confirm",
                                            "quit",
                                            "shooting game left",
                                            "choice argument 3 on entry 0",
                                            "save file writes: 4"};
    EXPECT_EQ(result.notes, expected) << lines_of(result.notes) << log;
    EXPECT_EQ(unexpected_log_entries(log), std::vector<std::string>{});
}

}  // namespace

namespace {

// Ten minutes of the game's ticks.
constexpr std::uint64_t kIdleTicks = 10 * 60 * kStepsPerSecond;

// The road into the first stage (the PC menu left alone), where the player then waits without
// input.
std::vector<std::string> wait_in_the_first_stage(std::uint32_t mode, GuestMemory mem) {
    static int world_entries = 0;
    if (mode == kBootScreen) {
        return {};
    }
    if (mode != kWorld || ++world_entries == 1) {
        return play(mode, mem);
    }
    const test_support::GameImage::StageSections first = test_support::GameImage::stages().front();
    if (!becomes([&] { return stage_set_up(mem, first); }, in_steps(mem, 30 * kStepsPerSecond))) {
        return {"no stage"};
    }
    std::vector<std::string> seen{"first stage set up"};
    const std::vector<std::string> waited = road_test::stand_idle(mem, kIdleTicks);
    seen.insert(seen.end(), waited.begin(), waited.end());
    return seen;
}

// Sound off, as VELM_NO_AUDIO turns it off for a player: the game makes its sound as fast as it
// runs its ticks, more than the audio device plays in the time.
void without_sound(test_support::ScopedEnvironment& environment) { environment.set("VELM_NO_AUDIO", "1"); }

class IdleRoad : public RoadProgram {
protected:
    void SetUp() override {
        g_to_the_minigames = false;
        start_with(kDefaultSettings);
        without_sound(environment);
    }
};

// A player who stands in the first stage for ten minutes of the game's ticks sees the idle fidget
// come and go again and again, and the game still presents frames at the end: a state routine the
// fidget reaches that is not translated, or one the image's tables do not hold, ends the program
// through the runtime's fatal path, which the exit status 0 and a log without entries rule out.
TEST_F(IdleRoad, APlayerWhoWaitsTenMinutesInTheFirstStage) {
    const std::vector<std::uint32_t> modes{kBootScreen, kWorld, kTitle, kFileScreen, kStageMap, kWorld};
    const RoadResult result = run(modes, {}, wait_in_the_first_stage);
    const std::string log = read_text(folder / osemu::kFatalLogName);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.modes, modes) << log;
    const std::vector<std::string> expected{"opening",
                                            "title left",
                                            "play",
                                            "new file",
                                            "option",
                                            "start",
                                            "first slot in use",
                                            "first stage set up",
                                            "waited " + std::to_string(kIdleTicks) + " ticks",
                                            "the idle fidget came and went, and came again",
                                            "frames presented after the wait"};
    EXPECT_EQ(result.notes, expected) << lines_of(result.notes) << log;
    EXPECT_EQ(unexpected_log_entries(log), std::vector<std::string>{});
}

// The notes but the pictures of play and of the results, which it prints and hands back in
// `pictures`.
std::vector<std::string> without_the_pictures(const std::vector<std::string>& notes,
                                              std::vector<std::string>& pictures) {
    std::vector<std::string> checked;
    for (const std::string& note : notes) {
        const bool picture =
            note.find(" play picture") != std::string::npos || note.find(" results picture") != std::string::npos;
        (picture ? pictures : checked).push_back(note);
    }
    std::printf("The minigames' pictures:\n%s", lines_of(pictures).c_str());
    return checked;
}

// The road into the minigames (the PC menu left alone), each minigame played to its end instead of
// quit.
std::vector<std::string> play_each_minigame_to_its_end(std::uint32_t mode, GuestMemory mem) {
    static int choice_entries = 0;
    if (mode == kBootScreen) {
        return {};
    }
    if (road_test::plays_to_the_end(mode)) {
        return road_test::play_to_the_end(mem, mode);
    }
    if (mode != road_test::kMinigameChoice) {
        return play(mode, mem);
    }
    if (++choice_entries == 1) {
        return road_test::choose_the_race(mem);
    }
    std::vector<std::string> seen = road_test::back_on_the_choice(mem);
    const std::vector<std::string> chosen = choose_the_next_minigame(mem, choice_entries);
    seen.insert(seen.end(), chosen.begin(), chosen.end());
    return seen;
}

// Each minigame of the road played to its end: the human in the first seat, computers in the
// others, play runs to the game's own end (a winner, or the play time out), its results show, and
// the game's own leave after them returns to the choice, with no fatal line on the way. A picture
// of play and one of the results are read off the window: each shows more than one colour.
TEST_F(MinigameRoad, EachMinigamePlayedToItsEnd) {
    const std::vector<std::uint32_t> modes = minigame_road_modes();
    // The game's ticks in the minigames follow the native presentation's clock at the default
    // setting; at "Original" they follow the retraces, which the road runs as fast as they go.
    std::ofstream(folder / app::kPcSettingsFileName, std::ios::trunc) << kOriginalSettings;
    without_sound(environment);
    const RoadResult result = run(modes, road_test::plug_in_the_second_controller, play_each_minigame_to_its_end);
    const std::string log = read_text(folder / osemu::kFatalLogName);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.modes, modes) << log;
    // The choice's entries, minigame numbers and the entries the leaves return to are those of the
    // road that quits each (FromPowerOnIntoTheMinigamesAndBack); here each leave follows its
    // results.
    std::vector<std::string> pictures;
    const std::vector<std::string> expected{"opening",
                                            "title left",
                                            "play",
                                            "new file",
                                            "option",
                                            "minigames",
                                            "start",
                                            "first slot in use",
                                            "one player",
                                            "players 1, computers 0 1 1 1",
                                            "character 0",
                                            "choice on entry 0",
                                            "on entry 0",
                                            "options",
                                            "started minigame 6",
                                            "puzzle race play",
                                            "puzzle race grid solved",
                                            "puzzle race results",
                                            "puzzle race left after its results",
                                            "choice argument 3 on entry 3",
                                            "choice on entry 3",
                                            "on entry 4",
                                            "options",
                                            "started minigame 2",
                                            "throwing game play",
                                            "throwing game results",
                                            "throwing game left after its results",
                                            "choice argument 3 on entry 4",
                                            "choice on entry 4",
                                            "on entry 6",
                                            "options",
                                            "started minigame 0",
                                            "course race play",
                                            "course race results",
                                            "course race left after its results",
                                            "choice argument 3 on entry 6",
                                            "choice on entry 6",
                                            "on entry 7",
                                            "options",
                                            "started minigame 11",
                                            "bomb battle play",
                                            "bomb battle played out",
                                            "bomb battle results",
                                            "bomb battle left after its results",
                                            "choice argument 3 on entry 7",
                                            "choice on entry 7",
                                            "on entry 2",
                                            "options",
                                            "started minigame 1",
                                            "four-player race play",
                                            "four-player race results",
                                            "four-player race left after its results",
                                            "choice argument 3 on entry 2",
                                            "choice on entry 2",
                                            "on entry 5",
                                            "options",
                                            "started minigame 7",
                                            "cube race play",
                                            "cube race results",
                                            "cube race left after its results",
                                            "choice argument 3 on entry 5",
                                            "choice on entry 5",
                                            "on entry 1",
                                            "options",
                                            "started minigame 8",
                                            "panel-throwing game play",
                                            "panel-throwing game results",
                                            "panel-throwing game left after its results",
                                            "choice argument 3 on entry 1",
                                            "choice on entry 1",
                                            "on entry 8",
                                            "options",
                                            "started minigame 13",
                                            "shared-panel game play",
                                            "shared-panel game results",
                                            "shared-panel game left after its results",
                                            "choice argument 3 on entry 8",
                                            "choice on entry 8",
                                            "on entry 3",
                                            "options",
                                            "started minigame 3",
                                            "shooting game play",
                                            "shooting game every target hit",
                                            "shooting game results",
                                            "shooting game left after its results",
                                            "choice argument 3 on entry 0"};
    EXPECT_EQ(without_the_pictures(without_the_table_of_what_ran(result.notes), pictures), expected)
        << lines_of(result.notes) << log;
    // Each game's picture in play and of its results, in the order the road plays them.
    const struct {
        const char* game;
        const char* play;
        const char* results;
    } kPictures[] = {
        {"puzzle race", "not one colour", "not one colour"},
        {"throwing game", "not one colour", "not one colour"},
        {"course race", "not one colour", "not one colour"},
        {"bomb battle", "not one colour", "not one colour"},
        {"four-player race", "not one colour", "not one colour"},
        {"cube race", "not one colour", "not one colour"},
        {"panel-throwing game", "not one colour", "not one colour"},
        {"shared-panel game", "not one colour", "not one colour"},
        {"shooting game", "not one colour", "not one colour"},
    };
    std::vector<std::string> expected_pictures;
    for (const auto& game : kPictures) {
        expected_pictures.push_back(std::string(game.game) + " play picture " + game.play);
        expected_pictures.push_back(std::string(game.game) + " results picture " + game.results);
    }
    EXPECT_EQ(pictures, expected_pictures);
    EXPECT_EQ(unexpected_log_entries(log), std::vector<std::string>{});
}

}  // namespace
