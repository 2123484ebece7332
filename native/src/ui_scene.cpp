// The native UI frame's scene evaluation: each kind of 2D scene has its recipe for moving its
// once-per-tick values to the frame's fraction f of the tick. Some redo the game's per-tick
// arithmetic on live values with the step times f; others run the game's own step on the
// evaluation image and copy selected words back. Every live write goes through the frame's log.
#include "native/ui_scene.h"
#include "game/section00/addresses.h"

#include "native/modern_camera.h"
#include "native/native_hooks_internal.h"
#include "native/native_session.h"
#include "native/ordinary_camera.h"
#include "native/simulation_scope.h"
#include "native/ui_frame.h"
#include "native/ui_source.h"
#include "wrap360.h"

#include "native/hook_boundary.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/math.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/window_boxes.h"
#include "game/section02/ending_scene.h"
#include "game/section02/ending_screen.h"
#include "game/section02/heading_items.h"
#include "game/section02/title_screen.h"
#include "game/section03/addresses.h"
#include "game/section03/camera_arena.h"
#include "game/section03/camera_follow.h"
#include "game/section03/camera_views.h"
#include "game/section03/screen_wipe.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/world_module.h"

#include <algorithm>
#include <bit>
#include <cmath>

using game::section00::velm_object_record;

namespace velm::native_session {

namespace ui_scene {

namespace s0 = game::section00;

// The stack the game's steps get on the evaluation image, clear of everything the scenes use.
constexpr std::uint32_t kImageStack = 0x803FD000;

// Screen bits the game's screen functions marked during the last tick.
constexpr std::uint32_t kMaskWindowBoxes = 0x1;
constexpr std::uint32_t kMaskScreenWipe = 0x2;
constexpr std::uint32_t kMaskMenuItems = 0x4;
constexpr std::uint32_t kMaskTitlePrompt = 0x8;
constexpr std::uint32_t kMaskScreenCameras = 0x2000;
constexpr std::uint32_t kMaskCameraDispatch = 0x4000;

// The ending screen.
constexpr std::uint32_t kMaskShowcase = 0x10;
constexpr std::uint32_t kMaskCredits = 0x20;
constexpr std::uint32_t kMaskEndTitle = 0x40;
constexpr std::uint32_t kShowcaseBobAngle = game::section02::kEndingBobAngle;
constexpr std::uint32_t kDegreesToRadians = game::section02::kEndingBobRadians;
constexpr std::uint32_t kShowcaseBob = game::section02::kEndingBob;
constexpr std::uint32_t kShowcaseStep = game::section02::fn::velm_menu_showcase_step;
constexpr std::uint32_t kShowcaseObject = game::section02::kShowcaseObject;  // object record 10
constexpr std::uint32_t kShowcaseFigures = 6;
constexpr std::uint32_t kFigureOffsetX = game::section02::kFigureOffsetX;
constexpr std::uint32_t kFigureOffsetZ = game::section02::kFigureOffsetZ;
constexpr std::uint32_t kEndTitleY = game::section02::kEndingTitleY;
constexpr std::uint32_t kCreditY = game::section02::kEndingLineY;

// The title screen's prompt.
constexpr std::uint32_t kPromptPhase = game::section02::kTitlePromptPhase;
constexpr std::uint32_t kPromptAlpha = game::section02::kTitlePromptAlpha;

// The continue screen's item steps and the word that picks one.
constexpr std::uint32_t kItemStepChoice = game::section02::kHeadingMotionKind;
constexpr std::uint32_t kItemSteps[] = {
    game::section02::fn::velm_menu_item_fall_bounce_step, game::section02::fn::velm_menu_item_slide_in_step,
    game::section02::fn::velm_menu_item_hop_step, game::section02::fn::velm_menu_item_rise_step};
constexpr std::uint32_t kItemCount = 8;

// The section-3 function of each mode of the world camera (0 and 1 share one), by the game
// state's camera mode byte.
constexpr std::uint32_t kCameraModeFunctions[16] = {
    game::section03::fn::velm_camera_mode0,  game::section03::fn::velm_camera_mode0,
    game::section03::fn::velm_camera_mode2,  game::section03::fn::velm_camera_mode3,
    game::section03::fn::velm_camera_mode4,  game::section03::fn::velm_camera_mode5,
    game::section03::fn::velm_camera_mode6,  game::section03::fn::velm_camera_mode7,
    game::section03::fn::velm_camera_mode8,  game::section03::fn::velm_camera_mode9,
    game::section03::fn::velm_camera_mode10, game::section03::fn::velm_camera_mode11,
    game::section03::fn::velm_camera_mode12, game::section03::fn::velm_camera_mode13,
    game::section03::fn::velm_camera_mode14, game::section03::fn::velm_camera_mode15,
};
constexpr std::uint32_t kRetraceDivider = game::section00::kRetracesPerStep;
constexpr std::uint64_t kUiTickUnits = 3'000'000'000ull;

constexpr std::uint32_t camera(std::uint32_t k) {
    return native_camera::kCameraRecords + native_camera::kCameraRecordSize * k;
}
constexpr std::uint32_t kCameraPitch = 0x18;
constexpr std::uint32_t kCameraYaw = 0x1C;
constexpr std::uint32_t kCameraDistance = 0x30;
constexpr std::uint32_t kCameraWords = 13;

struct Scene {
    std::uint8_t* rdram;
    const guest_context* ctx;
    std::uint32_t mask;
    double f;
    GuestMemory live() const { return GuestMemory{rdram}; }
    bool marked(std::uint32_t bit) const { return (mask & bit) != 0; }
};

void write_float(const Scene& s, std::uint32_t address, float value) {
    native_ui_write_word(s.rdram, address, std::bit_cast<std::uint32_t>(value));
}

// Live guest RAM into the evaluation image, and a register copy that runs on it.
std::uint8_t* image_run(const Scene& s, guest_context& copy) {
    const runtime::GuestRamImage& image = *native_ui_frame().image;
    image.copy_from(s.rdram);
    native_copy_guest_context(&copy, s.ctx);
    copy.r[reg::sp] = guest_sext32(kImageStack);
    return image.rdram();
}

void copy_from_image(const Scene& s, std::uint8_t* image, std::uint32_t address) {
    native_ui_write_word(s.rdram, address, GuestMemory{image}.u32(address));
}

// The game's orbit of cameras 0..n-1 on the image, whose records then reach live guest RAM.
void publish_cameras(const Scene& s, std::uint8_t* image, std::uint32_t n) {
    for (std::uint32_t k = 0; k < n; ++k) {
        guest_context copy;
        native_copy_guest_context(&copy, s.ctx);
        copy.r[reg::sp] = guest_sext32(kImageStack);
        GuestCall{image, &copy}.arg(camera(k)).call_at(s0::fn::velm_camera_orbit_position);
        for (std::uint32_t w = 0; w < kCameraWords; ++w) {
            copy_from_image(s, image, camera(k) + 4 * w);
        }
    }
}

// f of the current tick, from its start.
native_time::SimulationSlice fraction_slice(const Scene& s) {
    return {static_cast<std::uint64_t>(s.f * static_cast<double>(kUiTickUnits)), kUiTickUnits,
            static_cast<std::uint64_t>(native_ui_source().source_count), 0};
}

// The world camera between ticks: the modern camera on the image for the elapsed part of the
// tick, or else the game's own mode function inside a slice of f of a tick.
void world_camera(const Scene& s) {
    const std::uint8_t mode = game::section00::velm_game_state{s.live()}.camera_mode;
    if (mode >= 16) {
        return;
    }
    guest_context copy;
    std::uint8_t* image = image_run(s, copy);
    copy.r[reg::a0] = guest_sext32(camera(0));
    const double seconds = static_cast<double>(s.live().u32(kRetraceDivider)) * s.f / 60.0;
    if (native_camera::native_camera_modern_evaluate_image(image, &copy, seconds)) {
        publish_cameras(s, image, 1);
        return;
    }
    const native_time::SimulationSlice slice = fraction_slice(s);
    if (slice.duration == 0) {
        return;
    }
    {
        const native_time::ContinuousSimulationScope scope(slice);
        GuestCall{image, &copy}.call_at(kCameraModeFunctions[mode]);
    }
    publish_cameras(s, image, 2);
}

// The rectangular screen wipe between ticks: its native step on the image inside a slice of f of
// a tick, whose window then reaches live guest RAM; the wipe's counter stays the tick's.
void screen_wipe(const Scene& s) {
    namespace wipe = game::section03::wipe;
    if (s.live().s16(wipe::kRunning) != 1) {
        return;
    }
    const native_time::SimulationSlice slice = fraction_slice(s);
    if (slice.duration == 0) {
        return;
    }
    guest_context copy;
    std::uint8_t* image = image_run(s, copy);
    {
        const native_time::ContinuousSimulationScope scope(slice);
        ::velm_native_screen_wipe_step(image);
    }
    for (const std::uint32_t edge : {wipe::kX0, wipe::kY0, wipe::kX1, wipe::kY1}) {
        copy_from_image(s, image, edge);
    }
}

void window_boxes(const Scene& s) {
    const GuestMemory mem = s.live();
    for (std::uint32_t b = 0; b < game::section01::kWindowAnimCount; ++b) {
        const game::section01::velm_window_anim anim = game::section01::window_anims(mem)[b];
        const std::int16_t duration = anim.duration;
        const std::int16_t elapsed = anim.elapsed;
        if (anim.active == 0 || duration <= 0 || elapsed >= duration) {
            continue;
        }
        for (std::uint32_t i = 0; i < game::section01::kWindowAnimValues; ++i) {
            const std::int64_t start = anim.origin[i];
            const std::int64_t target = anim.target[i];
            const std::int64_t step = (target - start) / duration;
            const double value =
                static_cast<double>(step) * (static_cast<double>(elapsed) + s.f) + static_cast<double>(start);
            const double held = std::clamp(value, -2147483648.0, 2147483647.0);
            native_ui_write_word(s.rdram, anim.current[i].address(),
                                 static_cast<std::uint32_t>(static_cast<std::int32_t>(std::trunc(held))));
        }
    }
}

// The ending screen's showcase: the model bobs and the six figures stand round it as the game's
// step leaves them, and the end title and the credits scroll up.
void showcase(const Scene& s) {
    guest_context copy;
    std::uint8_t* image = image_run(s, copy);
    const GuestMemory on_image{image};
    const GuestMemory mem = s.live();
    const float a = on_image.f32(kShowcaseBobAngle);
    const double angle = (a >= 360.0f ? 0.0 : static_cast<double>(a) + 10.0 * s.f) * on_image.f64(kDegreesToRadians);
    {
        guest_context call;
        native_copy_guest_context(&call, &copy);
        GuestCall{image, &call}.f12(static_cast<float>(angle)).call_at(s0::fn::velm_sinf);
        on_image.set_f32(kShowcaseBob, 10.0f * guest_fpr_s(&call, 0));
    }
    {
        const NativeUiEquations equations;
        guest_context call;
        native_copy_guest_context(&call, &copy);
        GuestCall{image, &call}.call_at(kShowcaseStep);
    }
    const velm_object_record showcase_object{mem, kShowcaseObject};
    if (showcase_object.state != 0) {
        native_ui_capture_object(s.rdram, kShowcaseObject);
        copy_from_image(s, image, showcase_object.view_y.address());
        copy_from_image(s, image, showcase_object.view_z.address());
        const float x = showcase_object.view_x;
        const float y = showcase_object.view_y;
        const float z = showcase_object.view_z;
        for (std::uint32_t k = 0; k < kShowcaseFigures; ++k) {
            const velm_object_record figure{mem, s0::objects::record(k)};
            if (figure.state == 0) {
                continue;
            }
            native_ui_capture_object(s.rdram, figure.address());
            write_float(s, figure.view_x.address(), mem.f32(kFigureOffsetX + 12 * k) + x);
            write_float(s, figure.view_y.address(), y);
            write_float(s, figure.view_z.address(), mem.f32(kFigureOffsetZ + 12 * k) + z);
        }
    }
    const std::int32_t title = mem.s32(kEndTitleY);
    if (s.marked(kMaskEndTitle) && title > 104) {
        native_ui_write_word(s.rdram, kEndTitleY, static_cast<std::uint32_t>(guest_trunc_w(title - s.f)));
    }
    const std::int32_t credit = mem.s32(kCreditY);
    if (s.marked(kMaskCredits) && credit > 20) {
        native_ui_write_word(s.rdram, kCreditY, static_cast<std::uint32_t>(guest_trunc_w(credit - s.f)));
    }
}

void title_prompt(const Scene& s) {
    const GuestMemory mem = s.live();
    const std::uint32_t phase = mem.u32(kPromptPhase);
    if (phase != 0 && phase != 2) {
        return;
    }
    const double alpha = (phase == 0 ? 10.0 : -10.0) * s.f + static_cast<double>(mem.s32(kPromptAlpha));
    native_ui_write_word(s.rdram, kPromptAlpha,
                         static_cast<std::uint32_t>(guest_trunc_w(std::clamp(alpha, 0.0, 255.0))));
}

void menu_items(const Scene& s) {
    const std::uint32_t choice = s.live().u32(kItemStepChoice);
    if (choice >= std::size(kItemSteps)) {
        return;
    }
    guest_context copy;
    std::uint8_t* image = image_run(s, copy);
    {
        const NativeUiEquations equations;
        for (std::uint32_t item = 0; item < kItemCount; ++item) {
            guest_context call;
            native_copy_guest_context(&call, &copy);
            GuestCall{image, &call}.arg(item).call_at(kItemSteps[choice]);
        }
    }
    for (std::uint32_t item = 0; item < kItemCount; ++item) {
        for (std::uint32_t w = 0; w < 4; ++w) {
            copy_from_image(s, image, kUiItemRecords + kUiItemRecordSize * item + 4 * w);
        }
    }
}

void screen_cameras(const Scene& s, NativeUiKind kind) {
    guest_context copy;
    std::uint8_t* image = image_run(s, copy);
    const GuestMemory mem{image};
    const bool text_page = kind == kUiTextPage;
    const std::uint16_t buttons =
        s.live().u16(text_page ? game::section00::kPadHeld : game::section00::kCurrentPadHeld);
    const double turn = (text_page ? 2.0 : 4.0) * s.f;
    const double zoom = text_page ? 50.0 : 20.0;
    const auto turned = [&](std::uint32_t address, std::uint16_t up, std::uint16_t down) {
        double angle = mem.f32(address);
        if ((buttons & up) != 0) {
            angle += turn;
        }
        if ((buttons & down) != 0) {
            angle -= turn;
        }
        mem.set_f32(address, wrap360(angle));
    };
    turned(camera(0) + kCameraYaw, text_page ? osemu::kContButtonCLeft : osemu::kContButtonCRight,
           text_page ? osemu::kContButtonCRight : osemu::kContButtonCLeft);
    turned(camera(0) + kCameraPitch, osemu::kContButtonCUp, osemu::kContButtonCDown);
    const std::uint32_t distance = camera(0) + kCameraDistance;
    if ((buttons & osemu::kContButtonDown) != 0) {
        mem.set_f32(distance, static_cast<float>(mem.f32(distance) + zoom * s.f));
    }
    if ((buttons & osemu::kContButtonUp) != 0 && !(text_page && (buttons & osemu::kContButtonDown) != 0)) {
        mem.set_f32(distance, static_cast<float>(std::max(mem.f32(distance) - zoom * s.f, zoom)));
    }
    if (text_page) {
        mem.set_f32(camera(1) + kCameraYaw, wrap360(mem.f32(camera(1) + kCameraYaw) + 8.0 * s.f));
        mem.set_f32(camera(2) + kCameraYaw, wrap360(mem.f32(camera(2) + kCameraYaw) - 8.0 * s.f));
        const float far = mem.f32(camera(3) + kCameraDistance);
        if (far <= 2000.0f) {
            mem.set_f32(camera(3) + kCameraDistance, static_cast<float>(far + 10.0 * s.f));
        }
    }
    publish_cameras(s, image, text_page ? 4 : 1);
}

}  // namespace ui_scene

using namespace ui_scene;

bool native_ui_camera_dispatch_ran(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    for (const std::uint32_t word :
         {game::section03::kCutsceneRunning, game::section03::velm_world_globals::kWorldMode,
          game::section03::velm_world_globals::kAreaChangeState, game::section03::velm_world_globals::kBlankFrames}) {
        if (mem.u32(word) != 0) {
            return false;
        }
    }
    if (mem.u8(game::section03::velm_world_globals::kRoomChangeState) != 0 ||
        mem.u32(game::section00::kUpdatePassSwitch) == 0 || mem.u32(game::section00::kDrawPassSwitch) == 0) {
        return false;
    }
    const NativeUiSource& source = native_ui_source();
    const NativeUiSourceRecording& recording = native_ui_source_recording();
    return (source.rdram == rdram && source.kind == kUiWorld && (source.screen_mask & kMaskCameraDispatch) != 0) ||
           (!recording.open && recording.rdram == rdram && recording.kind == kUiWorld &&
            (recording.mask & kMaskCameraDispatch) != 0);
}

bool native_ui_common_scene(std::uint8_t* rdram) {
    namespace world = game::section03::velm_world_globals;
    const GuestMemory mem{rdram};
    const std::uint32_t divider = mem.u32(kRetraceDivider);
    if ((divider != 2 && divider != 3) || mem.u32(s0::kFramebufferBackgroundSwitch) != 0) {
        return false;
    }
    switch (native_ui_scene_kind(rdram)) {
        case kUiWorld: {
            const std::int32_t mode = mem.s32(world::kWorldMode);
            const bool in_world_screen =
                mode >= 1 && mode <= 3 && mem.s32(world::kAreaChangeState) == 0 && mem.s32(world::kBlankFrames) == 0;
            const std::uint8_t fade_mode = mem.u8(s0::fade::kMode);
            return in_world_screen || fade_mode == 0xFF || fade_mode == 1 || native_ui_camera_dispatch_ran(rdram);
        }
        case kUiContinue:
        case kUiFile:
        case kUiTitle:
        case kUiEnding:
        case kUiStageMap:
        case kUiTextPage:
        case kUiWorldCamera:
            return true;
        case kUiNone:
        case kUiBoot:
            return false;
    }
    return false;
}

void install_ui_scene_hooks() { ::native_ui_common_scene.install(guarded<native_ui_common_scene>); }

void native_ui_scene_evaluate(std::uint8_t* rdram, const guest_context* ctx) {
    const NativeUiSource& source = native_ui_source();
    const Scene s{rdram, ctx, source.screen_mask, native_ui_frame().fraction};
    switch (source.kind) {
        case kUiWorld:
            native_ui_world_screen_step(rdram, s.mask, s.f);
            if (s.f > 0.0 && !native_session_preview_running() && native_ui_camera_dispatch_ran(rdram)) {
                world_camera(s);
            }
            if (s.marked(kMaskWindowBoxes)) {
                window_boxes(s);
            }
            if (s.marked(kMaskScreenWipe) && s.f > 0.0) {
                screen_wipe(s);
            }
            break;
        case kUiTextPage:
        case kUiWorldCamera:
            if (s.marked(kMaskScreenCameras) && s.f > 0.0) {
                screen_cameras(s, source.kind);
            }
            break;
        case kUiStageMap:
            native_ui_stage_map_step(rdram, s.mask, s.f);
            break;
        case kUiContinue:
            if (s.marked(kMaskMenuItems) && s.f > 0.0) {
                menu_items(s);
            }
            break;
        case kUiTitle:
            if (s.marked(kMaskTitlePrompt)) {
                title_prompt(s);
            }
            break;
        case kUiEnding:
            if (s.marked(kMaskShowcase) && s.f > 0.0) {
                showcase(s);
            }
            break;
        case kUiNone:
        case kUiFile:
        case kUiBoot:
            break;
    }
}

}  // namespace velm::native_session
