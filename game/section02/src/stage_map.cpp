// The stage map's rules: its gates and reachable points, the walking state with its first-arrival
// messages, story events, autosave and prompts, and the leave that picks the world's start area.
#include "game/section02/stage_map.h"

#include "game/section00/controller_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section02/menu_frame.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/save_screen.h"

#include <algorithm>
#include <array>
#include <initializer_list>

using namespace game::section02;
namespace s0 = game::section00;

namespace stage_map {

constexpr std::uint32_t kModeWorld = 1;
constexpr std::uint32_t kModeFileScreen = 32;
constexpr std::uint32_t kModeTextPage = 90;
constexpr std::uint32_t kMusicFade = 48;
constexpr std::int32_t kCharacters = 6;

// Areas the world starts in.
constexpr std::int32_t kNewGameArea = 350;
constexpr std::int32_t kEventOneAgainArea = 278;
constexpr std::int32_t kEventOneArea = 359;
constexpr std::int32_t kEventTwoArea = 362;
constexpr std::int32_t kEventThreeArea = 378;

constexpr std::int32_t kMoveWithinView = 6;
constexpr std::int32_t kMoveAcrossViews = 12;
constexpr std::int32_t kPoint22Ticks = 31;

// The points whose A opens the save prompt (or, while shut, the info panel of that text).
struct GatePoint {
    std::int32_t point;
    std::int32_t info_text;
    std::initializer_list<std::uint32_t> flags;
};
const std::array<GatePoint, 5> kGates = {
    {{6, 0, {11, 25, 30, 34}}, {12, 1, {52, 58, 61}}, {18, 2, {96}}, {22, 3, {108, 111}}, {23, 4, {81}}}};

// The points first arrived at that play a message scene: point, flag, message.
struct ArrivalMessage {
    std::int32_t point;
    std::uint32_t flag;
    std::uint32_t message;
};
constexpr ArrivalMessage kArrivalMessages[3] = {{7, 38, 0x801C3998}, {13, 74, 0x801C39F0}, {19, 103, 0x801C3A74}};

// How far the walker may go: the points below each bound, until its story flag is set.
struct Reach {
    std::uint32_t flag;
    std::int32_t below;
};
constexpr Reach kReach[5] = {{122, 7}, {123, 13}, {124, 19}, {125, 23}, {31, 23}};

void set_flag(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n) {
    GuestCall{rdram, ctx}.arg(n).call_at(game::section01::fn::velm_event_flag_set);
}
void sound(std::uint8_t* rdram, guest_context* ctx, std::uint32_t effect) {
    GuestCall{rdram, ctx}.arg(effect).arg(1u).call(velm_sound_play_effect);
}

// Party member 0 leaves for story event 1; the lead passes to the first member present with
// health, or to member 1, brought back with two health, when there is none.
void hand_over_lead(GuestMemory mem) {
    const s0::velm_game_state state{mem};
    state.joined(0) = 0;
    if (state.current_character != 0) {
        return;
    }
    for (std::int32_t c = 1; c < kCharacters; ++c) {
        if (state.joined(c) != 0 && state.health(c) != 0) {
            state.current_character = static_cast<std::uint8_t>(c);
            return;
        }
    }
    state.current_character = 1;
    state.joined(1) = 1;
    state.health(1) = 2;
}

std::int32_t story_area(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    switch (mem.s32(kMapStoryEvent)) {
        case 1:
            if (stage_map_flag(rdram, ctx, 102)) {
                return kEventOneAgainArea;
            }
            set_flag(rdram, ctx, 102);
            hand_over_lead(mem);
            return kEventOneArea;
        case 2:
            set_flag(rdram, ctx, 121);
            return kEventTwoArea;
        case 3:
            set_flag(rdram, ctx, 120);
            return kEventThreeArea;
        default:
            return velm_map_point{mem, stage_map_current_point(mem)}.area;
    }
}

void move_to(std::uint8_t* rdram, guest_context* ctx, std::int32_t from, std::int32_t to) {
    const GuestMemory mem{rdram};
    mem.set_s32(kMapPreviousPoint, from);
    s0::velm_game_state{mem}.current_map_point = static_cast<std::uint32_t>(to);
    const bool same_view = velm_map_point{mem, from}.view == velm_map_point{mem, to}.view;
    mem.set_s32(kMapMoveCounter, same_view ? kMoveWithinView : kMoveAcrossViews);
    sound(rdram, ctx, kSoundCursor);
}

void leave_for_world(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(0u).call(velm_stage_map_leave);
}

// Story events fire as the walker arrives; true when the step ends here.
bool story_event_step(std::uint8_t* rdram, guest_context* ctx, std::int32_t point) {
    const GuestMemory mem{rdram};
    const std::int32_t moving = mem.s32(kMapMoveCounter);
    if (point == 19 && moving == 1 && !stage_map_flag(rdram, ctx, 102)) {
        mem.set_s32(kMapStoryEvent, 1);
        leave_for_world(rdram, ctx);
        return true;
    }
    if (point == 23 && moving == 6 && !stage_map_flag(rdram, ctx, 121)) {
        mem.set_s32(kMapStoryEvent, 2);
        leave_for_world(rdram, ctx);
        return true;
    }
    if (point != 22) {
        return false;
    }
    if (moving != 0) {
        mem.set_s32(kMapMoveCounter, moving - 1);
    } else if (stage_map_flag(rdram, ctx, 125) && !stage_map_flag(rdram, ctx, 120)) {
        const std::int32_t waited = mem.s32(kMapPoint22Wait);
        if (waited < kPoint22Ticks) {
            mem.set_s32(kMapPoint22Wait, waited + 1);
        } else {
            mem.set_s32(kMapStoryEvent, 3);
            leave_for_world(rdram, ctx);
        }
    }
    return true;
}

void buttons_step(std::uint8_t* rdram, guest_context* ctx, std::int32_t point) {
    const GuestMemory mem{rdram};
    const std::uint16_t pressed = mem.u16(s0::kCurrentPadNewlyPressed);
    if ((pressed & osemu::kContButtonB) != 0 || (pressed & osemu::kContButtonL) != 0) {
        mem.set_s32(kMapState, (pressed & osemu::kContButtonB) != 0 ? kMapSavePromptB : kMapSavePromptL);
        // Alias: velm_stage_map_save_choice_yes.
        mem.set_s32(kMapSaveChoice, 0);
        sound(rdram, ctx, kSoundConfirm);
        return;
    }
    if ((pressed & osemu::kContButtonA) == 0) {
        return;
    }
    const auto gate = std::find_if(kGates.begin(), kGates.end(), [&](const GatePoint& g) { return g.point == point; });
    if (GuestCall{rdram, ctx}.call(velm_s2_menu_801BADFC).v0() == 0) {
        // Alias: velm_stage_map_info_set.
        mem.set_s32(kMapInfoText, gate != kGates.end() ? gate->info_text : 0);
        mem.set_s32(kMapState, kMapInfo);
    } else if (gate != kGates.end()) {
        mem.set_s32(kMapState, kMapSavePromptGate);
        // Alias: velm_stage_map_save_choice_yes.
        mem.set_s32(kMapSaveChoice, 0);
        sound(rdram, ctx, kSoundConfirm);
    } else {
        leave_for_world(rdram, ctx);
        sound(rdram, ctx, kSoundConfirm);
    }
}

void dpad_step(std::uint8_t* rdram, guest_context* ctx, std::int32_t point) {
    const GuestMemory mem{rdram};
    const std::uint16_t dpad = mem.u16(s0::kStickRepeatDirection);
    if ((dpad & (osemu::kContButtonDown | osemu::kContButtonRight)) != 0) {
        if (point < kLastMapPoint && velm_map_point{mem, point + 1}.area != -1 &&
            GuestCall{rdram, ctx}.arg(point + 1).call(velm_stage_map_point_reachable).v0() != 0) {
            move_to(rdram, ctx, point, point + 1);
        }
    } else if ((dpad & (osemu::kContButtonUp | osemu::kContButtonLeft)) != 0 && point > 0) {
        move_to(rdram, ctx, point, point - 1);
    }
}

}  // namespace stage_map

bool game::section02::stage_map_flag(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n) {
    return GuestCall{rdram, ctx}.arg(n).call_at(game::section01::fn::velm_event_flag_test).v0() != 0;
}

std::int32_t game::section02::stage_map_current_point(GuestMemory mem) {
    return std::clamp(static_cast<std::int32_t>(s0::velm_game_state{mem}.current_map_point.get()), 0, kLastMapPoint);
}

void velm_stage_map_leave(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map;
    const GuestMemory mem{rdram};
    const std::uint32_t kind = GuestArgs{rdram, ctx}.u32(0);
    const s0::velm_game_state state{mem};
    state.camera_set_up = static_cast<std::uint8_t>(state.chapter.get());
    if (state.byte_3763 == 0) {
        state.alternate_look = 0;
    }
    const std::uint32_t argument = GuestCall{rdram, ctx}.call(velm_game_mode_get_arg).v0();
    if (argument == 1) {
        GuestCall{rdram, ctx}.arg(kModeTextPage).arg(1u).call(velm_game_mode_set);
    } else if (kind == 1) {
        GuestCall{rdram, ctx}.arg(kModeFileScreen).arg(2u).call(velm_game_mode_set);
        menu_fade_close(rdram, ctx, 0, 0, 0);
    } else {
        if (argument == 2 || argument == 3) {
            state.current_area_number =
                static_cast<std::int16_t>(argument == 2 ? kNewGameArea : story_area(rdram, ctx));
            GuestCall{rdram, ctx}.arg(kModeWorld).arg(2u).call(velm_game_mode_set);
            state.continue_game = 0;
            state.demo = 0;
        }
        menu_fade_close(rdram, ctx, 255, 255, 255);
    }
    mem.set_s32(kMapLeaveCountdown, kLeaveTicks);
    GuestCall{rdram, ctx}.arg(kMusicFade).call(velm_sound_stop_music);
}

void velm_s2_menu_801BADFC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map;
    const std::int32_t point =
        static_cast<std::int32_t>(s0::velm_game_state{GuestMemory{rdram}}.current_map_point.get());
    const auto gate = std::find_if(kGates.begin(), kGates.end(), [&](const GatePoint& g) { return g.point == point; });
    bool open = true;
    if (gate != kGates.end()) {
        for (const std::uint32_t needed : gate->flags) {
            open = open && stage_map_flag(rdram, ctx, needed);
        }
    }
    guest_return(ctx, open ? 1 : 0);
}

void velm_stage_map_point_reachable(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map;
    const std::int32_t n = GuestArgs{rdram, ctx}.s32(0);
    for (const Reach& reach : kReach) {
        if (!stage_map_flag(rdram, ctx, reach.flag)) {
            guest_return(ctx, n < reach.below ? 1 : 0);
            return;
        }
    }
    guest_return(ctx, 1);
}

void velm_s2_menu_801BAF64(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map;
    const GuestMemory mem{rdram};
    const std::int32_t point = stage_map_current_point(mem);
    if (mem.s32(kMapMoveCounter) == 0) {
        for (const ArrivalMessage& arrival : kArrivalMessages) {
            if (arrival.point == point && !stage_map_flag(rdram, ctx, arrival.flag)) {
                set_flag(rdram, ctx, arrival.flag);
                // Alias: velm_stage_map_open_point_message, with the state after it.
                GuestCall{rdram, ctx}.arg(arrival.message).call_at(game::section01::fn::velm_message_open);
                mem.set_s32(kMapState, kMapMessage);
                return;
            }
        }
    }
    if (story_event_step(rdram, ctx, point)) {
        return;
    }
    if (const std::int32_t moving = mem.s32(kMapMoveCounter); moving != 0) {
        mem.set_s32(kMapMoveCounter, moving - 1);
        return;
    }
    autosave_run(rdram, ctx);
    if (mem.u16(s0::kCurrentPadNewlyPressed) & (osemu::kContButtonA | osemu::kContButtonB | osemu::kContButtonL)) {
        buttons_step(rdram, ctx, point);
        return;
    }
    dpad_step(rdram, ctx, point);
}
