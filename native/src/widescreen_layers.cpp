#include "native/widescreen_layers.h"

#include "formats/display_list_extended.h"
#include "game/section00/addresses.h"
#include "game/section00/display_list.h"
#include "game/section00/progress_record.h"
#include "native/distance_frame_arenas.h"
#include "native/hook_boundary.h"
#include "native/widescreen_rebuilds.h"
#include "runtime/boot_resets.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/screen_layers.h"

#include <stdexcept>

namespace velm::native_session {

namespace widescreen_layers {

namespace gbi = game::section00::gbi;
namespace ext = formats::gbi::extended;

// The opcode the extended commands take once the magic no-op turns them on.
constexpr std::uint32_t kExtendedOpcode = 0x64;
constexpr std::uint32_t kExtensionEnable0 = gbi::opcode_word(gbi::op::kSpNoop) | gbi::SpNoop::Magic::put(ext::kMagic);
constexpr std::uint32_t kExtensionEnable1 =
    ext::Magic::Request::put(ext::request::kEnable) | ext::Magic::Opcode::put(kExtendedOpcode);
constexpr std::uint32_t kModeCommand = ext::command_word(kExtendedOpcode, ext::sub_operation::kRectFlags);
constexpr std::uint32_t kHorizontalCommand = ext::command_word(kExtendedOpcode, ext::sub_operation::kSetRectAlign);
constexpr std::uint32_t kVerticalCommand = ext::command_word(kExtendedOpcode, ext::sub_operation::kSetViewportAlign);
constexpr std::uint32_t kProjectionCommand = ext::command_word(kExtendedOpcode, ext::sub_operation::kMatrixGroup);
constexpr std::uint32_t kProjectionAll = 0xFFFFFFFF;
constexpr std::uint32_t kProjectionWide = 0x02935552;
constexpr std::uint32_t kProjectionPlain = 0x02835552;
constexpr std::size_t kStackReserve = 32;

constexpr std::uint32_t kHalfRightEdge = 166 << 2;  // in 10.2 fixed point
constexpr std::uint32_t kOnePixelRight = gbi::Rectangle::LowerRightX::put(1 << 2);

constexpr std::int16_t kEndingArea = 355;

enum Layer : std::uint32_t {
    kImage = 1,
    kLeft = 2,
    kRight = 3,
    kFade = 4,
    kMiddleRow = 5,
    kMenuBackdrop = 6,
    kTextPages = 9,
    kProjection = 10,
    kScreenRectangle = 11,
    kPlacement2049 = 12,
    kPlacement2050 = 13,
    kStatusPanel = 14,
    kQuarterSide = 17,
    kEdgeSide = 18,
    kCentre = 19,
    kSideGauge = 20,
    kOddRight = 21,
    kSkyGround = 22,
    kSkyGroundSecond = 23,
    kFruitField = 24,
    kEdgeBars = 25,
    kHalfFill = 26,
    kEndingSky = 27,
};

struct Command {
    std::uint32_t word0, word1;
};

// Drawn black at both edges of the 4:3 picture, placed at the screen's own left: x 0 to 4 and 318
// to 319 of every row, in opaque primitive black.
constexpr std::uint32_t kOpaqueBlack = 0x000000FF;
constexpr Command kEdgeBarCommands[] = {
    {gbi::kPipeSync, 0},
    {gbi::kOtherModeCycleType, gbi::kCycleOne},
    {gbi::kGeometryClearShading, 0},
    {gbi::kGeometrySet, gbi::kGeometryShadedRect},
    {gbi::kSetCombine, gbi::kCombinePrimitive},
    {gbi::kOtherModeRender, gbi::kRenderTranslucentSurfaceAa},
    {gbi::kSetPrimColor, kOpaqueBlack},
    {gbi::kFillRect | gbi::rectangle_corner(4, 239), gbi::rectangle_corner(0, 0)},
    {gbi::kFillRect | gbi::rectangle_corner(319, 239), gbi::rectangle_corner(318, 0)},
};

struct WidescreenFrame {
    WidescreenLayerState state;
    WidescreenLayerState written;
    bool anything_written = false;
    std::vector<WidescreenLayerRecord> stack;
    WidescreenSettings settings;
};

WidescreenFrame& widescreen_frame() {
    static WidescreenFrame f;
    return f;
}

// The anchor's position on the 320-pixel screen in quarter pixels, negated, in the high half.
std::uint32_t offsets(std::uint32_t placement) {
    if (placement >= 0x800)
        return 0;
    return ((0u - placement * 5 / 4) & 0xFFFFu) << 16;
}

std::uint32_t display_list_pointer(std::uint8_t* rdram) {
    return GuestMemory{rdram}.u32(game::section00::kDisplayListPointer);
}

void apply_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t layer, WidescreenLayerState& s) {
    const GuestArgs args{rdram, ctx};
    const float f12 = guest_fpr_s(ctx, 12);
    switch (layer) {
        case kImage:
            if (s.horizontal != 2049 && s.horizontal != 2050 && native_widescreen_is_blue_background(rdram, ctx))
                native_widescreen_draw_blue_background(rdram, ctx);
            break;
        case kMenuBackdrop:
            native_widescreen_draw_blue_background(rdram, ctx);
            break;
        case kLeft:
            s.horizontal = 0;
            break;
        case kRight:
            s.horizontal = 1024;
            break;
        case kFade:
        case kHalfFill:
            s.horizontal = kWidescreenNoAnchor;
            s.mode = 1;
            break;
        case kMiddleRow:
            s.vertical = 512;
            break;
        case kTextPages:
            s.layer9_flag = 1;
            break;
        case kScreenRectangle:
            if (args.s32(4) <= 0 && args.s32(5) <= 0 && args.s32(6) >= 319 && args.s32(7) >= 239) {
                s.horizontal = kWidescreenNoAnchor;
                s.mode = 1;
            }
            break;
        case kPlacement2049:
            s.horizontal = 2049;
            break;
        case kPlacement2050:
            s.horizontal = 2050;
            break;
        case kStatusPanel:
            if (static_cast<std::int16_t>(args.u32(8) & 0xFFFF) < 2) {
                s.horizontal = 2051;
                s.mode = 2;
            } else {
                s.horizontal = kWidescreenNoAnchor;
                s.mode = 1;
            }
            break;
        case kQuarterSide:
            s.horizontal = f12 < 160.0f ? 256 : 768;
            break;
        case kEdgeSide:
            s.horizontal = f12 < 160.0f ? 0 : 1024;
            break;
        case kCentre:
            s.horizontal = 512;
            break;
        case kSideGauge:
            s.horizontal = f12 < 160.0f ? 2052 : 2053;
            break;
        case kOddRight:
            s.horizontal = (ctx->r[reg::a0] & 1) != 0 ? 1024 : 0;
            break;
        default:
            break;
    }
}

void draw_edge_bars(std::uint8_t* rdram) {
    auto& f = widescreen_frame();
    const WidescreenLayerState saved = f.state;
    f.state.horizontal = 2051;
    f.state.mode = 2;
    native_widescreen_emit_state(rdram);
    for (const auto& c : kEdgeBarCommands)
        native_widescreen_emit_command(rdram, c.word0, c.word1);
    f.state = saved;
    native_widescreen_emit_state(rdram);
}

// The layer's half-screen fills reach one pixel further right on the wide screen.
void widen_half_fills(std::uint8_t* rdram, std::uint32_t from) {
    const GuestMemory mem{rdram};
    const std::uint64_t end = display_list_pointer(rdram);
    for (std::uint64_t at = from; at + 8 <= end; at += 8) {
        const std::uint32_t word0 = mem.u32(static_cast<std::uint32_t>(at));
        if (gbi::Opcode::get(word0) == gbi::op::kFillRectangle &&
            gbi::Rectangle::LowerRightX::get(word0) == kHalfRightEdge) {
            mem.set_u32(static_cast<std::uint32_t>(at), word0 + kOnePixelRight);
        }
    }
}

// What a layer's end does to the commands the layer wrote from `from` on.
void apply_end(std::uint8_t* rdram, std::uint32_t layer, std::uint32_t from) {
    switch (layer) {
        case kSkyGround:
        case kSkyGroundSecond:
            native_widescreen_patch_sky_ground(rdram, from, layer - kSkyGround);
            break;
        case kFruitField:
            native_widescreen_patch_fruit_field(rdram, from);
            break;
        case kHalfFill:
            widen_half_fills(rdram, from);
            break;
        case kEndingSky:
            if (game::section00::velm_game_state{GuestMemory{rdram}}.current_area_number == kEndingArea)
                native_widescreen_patch_ending_sky(rdram, from);
            break;
        default:
            break;
    }
}

}  // namespace widescreen_layers

void native_widescreen_emit_command(std::uint8_t* rdram, std::uint32_t word0, std::uint32_t word1) {
    const GuestMemory mem{rdram};
    const std::uint32_t pointer = widescreen_layers::display_list_pointer(rdram);
    if (!native_distance_arena_contains(pointer, 8))
        throw std::logic_error("Widescreen command outside frame arena");
    const game::section00::velm_gfx command{mem, pointer};
    command.w0 = word0;
    command.w1 = word1;
    mem.set_u32(game::section00::kDisplayListPointer, pointer + game::section00::velm_gfx::kSize);
}

void native_widescreen_emit_state(std::uint8_t* rdram) {
    using namespace widescreen_layers;
    auto& f = widescreen_frame();
    const bool all = !f.anything_written;
    if (all || f.state.mode != f.written.mode) {
        native_widescreen_emit_command(rdram, kModeCommand, f.settings.expand ? f.state.mode : 0);
    }
    if (all || f.state.horizontal != f.written.horizontal) {
        const std::uint32_t x = f.state.horizontal;
        native_widescreen_emit_command(rdram, kHorizontalCommand,
                                       ext::Origins::Left::put(x) | ext::Origins::Right::put(x));
        native_widescreen_emit_command(rdram, offsets(x), offsets(x));
    }
    if (all || f.state.vertical != f.written.vertical) {
        native_widescreen_emit_command(rdram, kVerticalCommand, f.state.vertical);
        native_widescreen_emit_command(rdram, offsets(f.state.vertical), 0);
    }
    f.written = f.state;
    f.anything_written = true;
}

void native_widescreen_frame_begin(std::uint8_t* rdram, WidescreenSettings settings) {
    using namespace widescreen_layers;
    auto& f = widescreen_frame();
    f.settings = settings;
    f.stack.clear();
    f.stack.reserve(kStackReserve);
    f.state = {};
    f.anything_written = false;
    native_widescreen_emit_command(rdram, kExtensionEnable0, kExtensionEnable1);
    native_widescreen_emit_state(rdram);
}

void velm_native_widescreen_layer_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t layer) {
    using namespace widescreen_layers;
    auto& f = widescreen_frame();
    if (!f.settings.expand)
        return;
    if (layer == kProjection) {
        const bool wide = f.state.layer9_flag != 0 && static_cast<std::uint32_t>(ctx->r[reg::a0]) == 1;
        native_widescreen_emit_command(rdram, kProjectionCommand, kProjectionAll);
        native_widescreen_emit_command(rdram, wide ? kProjectionWide : kProjectionPlain, 0);
        return;
    }
    f.stack.push_back({f.state, display_list_pointer(rdram)});
    if (layer == kEdgeBars) {
        draw_edge_bars(rdram);
        return;
    }
    apply_begin(rdram, ctx, layer, f.state);
    native_widescreen_emit_state(rdram);
}

void velm_native_widescreen_layer_end(std::uint8_t* rdram, guest_context*, std::uint32_t layer) {
    using namespace widescreen_layers;
    auto& f = widescreen_frame();
    if (!f.settings.expand)
        return;
    if (f.stack.empty())
        throw std::logic_error("Widescreen layer boundary mismatch");
    const WidescreenLayerRecord top = f.stack.back();
    apply_end(rdram, layer, top.display_list);
    f.stack.pop_back();
    f.state = top.state;
    native_widescreen_emit_state(rdram);
}

void native_widescreen_reset() {
    widescreen_layers::widescreen_frame() = {};
    native_widescreen_rebuilds_forget();
}

std::uint32_t native_widescreen_expand_latched() {
    return widescreen_layers::widescreen_frame().settings.expand ? 1 : 0;
}
std::uint32_t native_widescreen_full_hud_latched() {
    return widescreen_layers::widescreen_frame().settings.full_hud ? 1 : 0;
}

const WidescreenLayerState& widescreen_layer_state() { return widescreen_layers::widescreen_frame().state; }

void native_widescreen_place(std::uint8_t* rdram, const WidescreenLayerState& state) {
    widescreen_layers::widescreen_frame().state = state;
    native_widescreen_emit_state(rdram);
}

void install_widescreen_hooks() {
    ::velm_native_widescreen_layer_begin.install(guarded<velm_native_widescreen_layer_begin>);
    ::velm_native_widescreen_layer_end.install(guarded<velm_native_widescreen_layer_end>);
    runtime::register_boot_reset(runtime::BootResetOrder::kWidescreen, "widescreen",
                                 [](std::uint8_t*, guest_context*) { native_widescreen_reset(); });
}

}  // namespace velm::native_session
