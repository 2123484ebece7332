// The stage map between ticks: the view scrolling from one map point's view to the next, the walker
// on its way between two points and the arrow's pulse, at the frame's fraction; and its drawing,
// whose map bitmap and images move by the fraction's sub-pixel remainder in the display list the
// game built, since the game draws them at whole pixels of the tick's values.
#include "native/ui_frame.h"
#include "native/ui_scene.h"

#include "native/game_ram.h"
#include "native/hook_boundary.h"

#include "formats/display_list.h"
#include "game/section00/addresses.h"
#include "game/section00/display_list.h"
#include "game/section00/progress_record.h"
#include "game/section02/stage_map.h"
#include "game/section02/stage_map_drawing.h"
#include "game/section02/stage_map_update.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/menu_screens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velm::native_session {

namespace ui_stage_map {

constexpr std::uint32_t kPreviousPoint = game::section02::kMapPreviousPoint;
constexpr std::uint32_t kMoveCounter = game::section02::kMapMoveCounter;
constexpr std::uint32_t kLastPoint = game::section02::kLastMapPoint;
constexpr std::uint32_t kLastView = 3;
constexpr std::uint32_t kViewTable = game::section02::kMapViews;
constexpr std::uint32_t kViewSteps = game::section02::kMapScrollFractions;
constexpr std::uint32_t kWalkSteps = game::section02::kMapWalkerFractionsInView;
constexpr std::uint32_t kWalkStepsBetweenViews = game::section02::kMapWalkerFractionsAcross;
constexpr std::uint32_t kViewX = game::section02::kMapViewX;
constexpr std::uint32_t kViewY = game::section02::kMapViewY;
constexpr std::uint32_t kWalkerX = game::section02::kMapWalkerX;
constexpr std::uint32_t kWalkerY = game::section02::kMapWalkerY;
constexpr std::uint32_t kScreenState = game::section02::kMapState;
constexpr std::uint32_t kPulse = game::section02::kMapArrowPulse;
constexpr std::uint32_t kPulseShrinking = game::section02::kMapArrowDirection;
constexpr std::uint32_t kWalkerBob = game::section02::kMapWalkerBob;
constexpr std::uint32_t kBobRising = game::section02::kMapBobRising;
constexpr std::uint32_t kBobRiseStep = game::section02::kMapBobRiseStep;
constexpr std::uint32_t kBobFallStep = game::section02::kMapBobFallStep;

constexpr std::uint32_t kMaskView = 0x80;
constexpr std::uint32_t kMaskWalker = 0x100;
constexpr std::uint32_t kMaskPulse = 0x200;

constexpr std::uint32_t kDisplayListHead = game::section00::kDisplayListPointer;
constexpr std::uint32_t kLongestBracket = 0x10000;

namespace gbi = formats::gbi;
using Coordinates = gbi::TextureRectangleCoordinates;

// The G_RDPHALF_1 and _2 behind a texture rectangle carry its coordinates and steps.
constexpr std::uint32_t kSetTextureCoordinates = gbi::kRdpHalf1;
constexpr std::uint32_t kSetTextureSteps = gbi::kRdpHalf2;
constexpr std::uint32_t kTileClamp = gbi::SetTile::ClampMirrorT::put(gbi::tile_addressing::kClamp) |
                                     gbi::SetTile::ClampMirrorS::put(gbi::tile_addressing::kClamp);

bool hooks_apply(std::uint8_t* rdram) {
    const NativeUiSource& source = native_ui_source();
    const NativeUiFrame& f = native_ui_frame();
    return f.in_frame && rdram == source.rdram && source.kind == kUiStageMap && f.stage_map_values_valid;
}

using game::section00::velm_gfx;
using game::section02::velm_map_point;
constexpr std::uint32_t kCommand = velm_gfx::kSize;

velm_map_point map_point(const GuestMemory& mem, std::uint32_t point) {
    return {mem, static_cast<std::int32_t>(point)};
}

std::uint32_t view_of(const GuestMemory& mem, std::uint32_t point) {
    return static_cast<std::uint32_t>(map_point(mem, point).view.get());
}

// cur and next of one axis moving from h to g, the counter's step and the one before it, then the
// value at f between them.
float between(std::int32_t g, std::int32_t h, float step, float previous_step, double f) {
    const float span = static_cast<float>(g - h);
    const std::int32_t cur = guest_trunc_w(span * step + static_cast<float>(h));
    const std::int32_t next = guest_trunc_w(span * previous_step + static_cast<float>(h));
    return static_cast<float>(static_cast<double>(next - cur) * f + static_cast<double>(cur));
}

// A bracket from `start` to the display list's head now, when it is a sane stretch of guest RAM.
bool bracket_in_range(std::uint32_t start, std::uint32_t end) {
    return native_game_ram::inside(start, 4, 0) && native_game_ram::inside(end, 4, 0) && end >= start &&
           end - start <= kLongestBracket;
}

template <typename Field>
std::uint32_t add_in_field(std::uint32_t word, std::int32_t amount) {
    return Field::insert(word, Field::get(word) + static_cast<std::uint32_t>(amount));
}

// The rectangle that draws a whole tile exactly: its lower edge sits one tile height below its
// upper edge, the tile clamps and spans a pixel less, so a fractional upper edge samples no row
// from outside the image.
void fit_tile(const GuestMemory& mem, std::uint32_t rect, std::uint32_t end, std::uint32_t set_tile,
              std::uint32_t tile_size) {
    // The rectangle, then the commands that carry its coordinates and its steps.
    const velm_gfx rectangle{mem, rect};
    const velm_gfx coordinates{mem, rect + kCommand};
    const velm_gfx steps{mem, rect + 2 * kCommand};
    if (rect + 3 * kCommand > end || coordinates.w0 != kSetTextureCoordinates || steps.w0 != kSetTextureSteps ||
        steps.w1 != gbi::kTextureRectangleUnitSteps) {
        return;
    }
    const velm_gfx tile{mem, set_tile};
    const velm_gfx sizes{mem, tile_size};
    const std::uint32_t size = sizes.w1;
    const std::uint32_t lrs = gbi::TileCoordinates::Lrs::get(size);
    const std::uint32_t lrt = gbi::TileCoordinates::Fourth::get(size);
    if (lrs % 4 != 0 || lrt % 4 != 0 || lrs < 4 || lrt < 4) {
        return;
    }
    const std::uint32_t w0 = rectangle.w0;
    const std::uint32_t w1 = rectangle.w1;
    const std::uint32_t lower_y = gbi::Rectangle::LowerRightY::get(w0);
    const std::uint32_t upper_y = gbi::Rectangle::UpperLeftY::get(w1);
    const std::uint32_t height = lower_y - upper_y;
    if (lower_y < upper_y || (height != lrt && height + 4 != lrt)) {
        return;
    }
    tile.w1 = tile.w1 | kTileClamp;
    sizes.w1 = gbi::TileCoordinates::Lrs::insert(gbi::TileCoordinates::Fourth::insert(size, lrt - 4), lrs - 4);
    rectangle.w0 = gbi::Rectangle::LowerRightY::insert(w0, upper_y + lrt);
    if ((upper_y & 3) != 0) {
        const std::uint32_t st = coordinates.w1;
        coordinates.w1 = Coordinates::T::insert(st, Coordinates::T::get(st) - 32);
    }
}

}  // namespace ui_stage_map

using namespace ui_stage_map;

void native_ui_stage_map_step(std::uint8_t* rdram, std::uint32_t mask, double f) {
    const GuestMemory mem{rdram};
    const std::uint32_t a = game::section00::velm_game_state{mem}.current_map_point;
    const std::uint32_t b = mem.u32(kPreviousPoint);
    const std::int32_t c = mem.s32(kMoveCounter);
    if (a > kLastPoint || b > kLastPoint || c < 0) {
        return;
    }
    NativeUiStageMap& map = native_ui_stage_map_state();
    map.view_x = static_cast<float>(mem.s32(kViewX));
    map.view_y = static_cast<float>(mem.s32(kViewY));
    map.walker_x = static_cast<float>(mem.s32(kWalkerX));
    map.walker_y = static_cast<float>(mem.s32(kWalkerY));
    native_ui_stage_map_mark_valid();
    const std::uint32_t ea = view_of(mem, a);
    const std::uint32_t eb = view_of(mem, b);

    if ((mask & kMaskView) != 0 && c >= 1 && c <= 7 && ea <= kLastView && eb <= kLastView) {
        const float step = mem.f32(kViewSteps + 4 * static_cast<std::uint32_t>(c));
        const float previous = c == 1 ? 1.0f : mem.f32(kViewSteps + 4 * static_cast<std::uint32_t>(c - 1));
        map.view_x = between(mem.s16(kViewTable + 4 * ea), mem.s16(kViewTable + 4 * eb), step, previous, f);
        map.view_y = between(mem.s16(kViewTable + 4 * ea + 2), mem.s16(kViewTable + 4 * eb + 2), step, previous, f);
        native_ui_write_word(rdram, kViewX, static_cast<std::uint32_t>(guest_trunc_w(map.view_x)));
        native_ui_write_word(rdram, kViewY, static_cast<std::uint32_t>(guest_trunc_w(map.view_y)));
    }
    if ((mask & kMaskWalker) != 0) {
        const std::int32_t walk = c - (ea == eb ? 3 : 9);
        if (walk >= 1 && walk <= 3) {
            const std::uint32_t table = ea == eb ? kWalkSteps : kWalkStepsBetweenViews;
            const float step = mem.f32(table + 4 * static_cast<std::uint32_t>(walk));
            const float previous = walk == 1 ? 1.0f : mem.f32(table + 4 * static_cast<std::uint32_t>(walk - 1));
            const velm_map_point pa = map_point(mem, a);
            const velm_map_point pb = map_point(mem, b);
            map.walker_x = between(pa.walker_x, pb.walker_x, step, previous, f);
            map.walker_y = between(pa.walker_y, pb.walker_y, step, previous, f);
            native_ui_write_word(rdram, kWalkerX, static_cast<std::uint32_t>(guest_trunc_w(map.walker_x)));
            native_ui_write_word(rdram, kWalkerY, static_cast<std::uint32_t>(guest_trunc_w(map.walker_y)));
        }
    }
    if ((mask & kMaskPulse) != 0 && mem.u32(kScreenState) == 0) {
        const std::int32_t g = mem.s32(kPulse);
        const bool shrinking = mem.u32(kPulseShrinking) != 0;
        if (shrinking && g >= 0) {
            native_ui_write_word(rdram, kPulse, static_cast<std::uint32_t>(guest_trunc_w(g - f)));
        } else if (!shrinking && g <= 5) {
            native_ui_write_word(rdram, kPulse, static_cast<std::uint32_t>(guest_trunc_w(g + f)));
        }
    }
}

void native_ui_stage_map_draw_boundary(std::uint8_t* rdram, std::uint32_t end) {
    if (!hooks_apply(rdram)) {
        return;
    }
    const GuestMemory mem{rdram};
    NativeUiStageMap& map = native_ui_stage_map_state();
    if (end == 0) {
        map.draw_open = true;
        map.draw_head = mem.u32(kDisplayListHead);
        return;
    }
    const std::uint32_t start = map.draw_head;
    const std::uint32_t head = mem.u32(kDisplayListHead);
    const bool open = map.draw_open;
    map.draw_open = false;
    map.draw_head = 0;
    if (!open || !bracket_in_range(start, head)) {
        return;
    }
    const auto dx = static_cast<std::int32_t>(std::lround((map.view_x - static_cast<float>(mem.s32(kViewX))) * 32.0f));
    const auto dy = static_cast<std::int32_t>(std::lround((map.view_y - static_cast<float>(mem.s32(kViewY))) * 32.0f));
    for (std::uint32_t command = start + kCommand; command + kCommand <= head; command += kCommand) {
        const velm_gfx coordinates{mem, command};
        if (coordinates.w0 != kSetTextureCoordinates) {
            continue;
        }
        const std::uint32_t st = coordinates.w1;
        coordinates.w1 = Coordinates::S::put(Coordinates::S::get(st) + static_cast<std::uint32_t>(dx)) |
                         Coordinates::T::put(Coordinates::T::get(st) + static_cast<std::uint32_t>(dy));
    }
}

std::int32_t velm_native_stage_map_bitmap_begin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t adjust) {
    if (!hooks_apply(rdram)) {
        return 0;
    }
    NativeUiStageMap& map = native_ui_stage_map_state();
    if (map.bitmap_open) {
        throw std::logic_error("Nested stage-map bitmap");
    }
    const GuestMemory mem{rdram};
    float x = guest_fpr_s(ctx, 12);
    float y = guest_fpr_s(ctx, 14);
    if (adjust != 0) {
        x += static_cast<float>(mem.s32(kViewX)) - map.view_x;
        y += static_cast<float>(mem.s32(kViewY)) - map.view_y;
    }
    const float whole_x = std::floor(x);
    const float whole_y = std::floor(y);
    map.remainder_x = static_cast<std::int32_t>(std::lround((x - whole_x) * 4.0f));
    map.remainder_y = static_cast<std::int32_t>(std::lround((y - whole_y) * 4.0f));
    guest_set_fpr_s(ctx, 12, whole_x);
    guest_set_fpr_s(ctx, 14, whole_y);
    map.bitmap_open = true;
    map.bitmap_head = mem.u32(kDisplayListHead);
    return 1;
}

void velm_native_stage_map_bitmap_end(std::uint8_t* rdram, guest_context*) {
    NativeUiStageMap& map = native_ui_stage_map_state();
    if (!hooks_apply(rdram) || !map.bitmap_open) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t start = map.bitmap_head;
    const std::uint32_t head = mem.u32(kDisplayListHead);
    map.bitmap_open = false;
    map.bitmap_head = 0;
    if (!bracket_in_range(start, head)) {
        return;
    }
    std::uint32_t set_tile = 0;
    std::uint32_t tile_size = 0;
    for (std::uint32_t command = start; command + kCommand <= head; command += kCommand) {
        const std::uint32_t w0 = velm_gfx{mem, command}.w0;
        const std::uint32_t opcode = gbi::Opcode::get(w0);
        if (opcode == gbi::op::kSetTile && gbi::SetTile::Tile::get(velm_gfx{mem, command}.w1) == 0) {
            set_tile = command;
        } else if (w0 == gbi::kSetTileSize) {
            tile_size = command;
        } else if (opcode == gbi::op::kTextureRectangle) {
            // Both corners lie at the same places of their words.
            const velm_gfx rectangle{mem, command};
            for (const GuestField<std::uint32_t>* word : {&rectangle.w0, &rectangle.w1}) {
                const std::uint32_t moved = add_in_field<gbi::Rectangle::UpperLeftX>(*word, map.remainder_x);
                *word = add_in_field<gbi::Rectangle::UpperLeftY>(moved, map.remainder_y);
            }
            if (set_tile != 0 && tile_size != 0) {
                fit_tile(mem, command, head, set_tile, tile_size);
            }
        }
    }
}

std::int32_t velm_native_stage_map_marker_offset(std::uint8_t* rdram, guest_context* ctx) {
    if (!hooks_apply(rdram)) {
        return 0;
    }
    const GuestMemory mem{rdram};
    const NativeUiStageMap& map = native_ui_stage_map_state();
    const double step = mem.u32(kBobRising) != 0 ? mem.f64(kBobRiseStep) : -mem.f64(kBobFallStep);
    const double bob =
        std::clamp(native_ui_frame().fraction * step + static_cast<double>(mem.f32(kWalkerBob)), -1.0, 1.0);
    guest_set_fpr_s(ctx, 0, map.walker_x - map.view_x - 16.0f);
    guest_set_fpr_s(ctx, 2, static_cast<float>(static_cast<double>(map.walker_y - map.view_y - 16.0f) + bob));
    return 1;
}

void install_ui_stage_map_hooks() {
    ::velm_native_stage_map_bitmap_begin.install(guarded<velm_native_stage_map_bitmap_begin>);
    ::velm_native_stage_map_bitmap_end.install(guarded<velm_native_stage_map_bitmap_end>);
    ::velm_native_stage_map_marker_offset.install(guarded<velm_native_stage_map_marker_offset>);
}

}  // namespace velm::native_session
