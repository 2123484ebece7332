// The commands that open a frame. The fixed display lists, viewports and lights they name lie in
// the cartridge's resident data and are called by their physical addresses.
#include "game/section00/frame_begin.h"

#include "game/section00/addresses.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/service_wrappers.h"
#include "runtime/guest_address_map.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"

#include <cstdint>

using namespace game::section00;

namespace {

constexpr std::uint32_t kEveryFrameList = 0x6FDD0;
constexpr std::uint32_t kEveryFrameListAfter = 0x6FDA0;
constexpr std::uint32_t kFirstFrameList = 0x6FC60;
constexpr std::uint32_t kPreviousFrameList = 0x6FB98;
constexpr std::uint32_t kHighResolutionViewport = 0x8006FB10;
constexpr std::uint32_t kAmbientLight = 0x8006FB70;
constexpr std::uint32_t kDirectionalLight1 = kLightRecords;
constexpr std::uint32_t kDirectionalLight2 = 0x8006FB88;
constexpr std::uint32_t kHighResolutionWidth = 640;
constexpr std::uint32_t kFirstStartupFrame = 1;

// The largest depth with zero slope, in both halves of the fill word.
constexpr std::uint32_t kDepthClearFill = 0xFFFCFFFC;

// The previous picture is copied in 64 x 16 blocks of a 320 x 240 framebuffer.
constexpr std::uint16_t kScreenBlockWidth = 64;
constexpr std::uint16_t kScreenBlockHeight = 16;
constexpr std::uint16_t kPreviousFrameWidth = 320;
constexpr std::uint16_t kPreviousFrameHeight = 240;
constexpr std::uint32_t kPreviousFrameLineBytes = 640;
constexpr std::uint32_t kLoadTileBlock = gbi::tile_coordinates_w1(7, 64 << 2, 16 << 2);
constexpr std::uint32_t kTileSizeBlock = gbi::tile_coordinates_w1(0, 64 << 2, 16 << 2);
constexpr std::uint32_t kTile7 = gbi::kTile7;

// The microcodes a draw routine may switch to, by selector; the state block that follows the load.
enum class StateBlock { ThreeD, TwoD };
struct Microcode {
    std::uint32_t text;
    std::uint32_t data;
    StateBlock block;
};
constexpr Microcode kFrameMicrocode{0x63510, 0x78E00, StateBlock::ThreeD};
constexpr Microcode k2DMicrocode{0x648A0, 0x79220, StateBlock::TwoD};
constexpr Microcode kAlternativeMicrocode{0x66160, 0x795B0, StateBlock::ThreeD};

const Microcode* microcode_of(std::uint32_t selector) {
    switch (selector) {
        case 0:
        case 3:
            return &kFrameMicrocode;
        case 1:
        case 8:
            return &k2DMicrocode;
        case 2:
        case 7:
            return &kAlternativeMicrocode;
        default:
            return nullptr;
    }
}

// 2D: texel 0 passes through both cycles, no perspective correction, alpha threshold 1.
constexpr std::uint32_t kTexelCombine = 0xFFFCF279;
constexpr std::uint32_t kAlphaThreshold = 1;
// 3D: clip ratio 3 on every side, two lights and the fog factors multiplier 32000, offset -31744.
constexpr std::uint32_t kClipRatioWords[] = {
    gbi::move_word(gbi::move_word_index::kClip, 0x04), gbi::move_word(gbi::move_word_index::kClip, 0x0C),
    gbi::move_word(gbi::move_word_index::kClip, 0x14), gbi::move_word(gbi::move_word_index::kClip, 0x1C)};
constexpr std::uint32_t kClipRatioValues[] = {3, 3, 0xFFFD, 0xFFFD};
constexpr std::uint32_t kTwoLights = 0x30;
constexpr std::uint32_t kFogFactors = 0x7D008400;

std::uint32_t kseg0_physical(std::uint32_t address) { return address - kGuestRamBase; }

// The full-screen fill rectangle of the clears (fill mode).
void fill_screen(GuestMemory mem, std::uint32_t width, std::uint32_t height) {
    dl_append(mem, gbi::kFillRect | ((width - 1) & 0x3FF) << 14 | ((height - 1) & 0x3FF) << 2, 0);
}

// Copies one 64 x 16 block of the framebuffer at `framebuffer` to the same place on the screen;
// the tile is one texel wider and taller than the block.
void copy_screen_block(GuestMemory mem, std::uint32_t framebuffer, std::uint32_t x, std::uint32_t y) {
    dl_append(mem, gbi::kSetTextureImage320, framebuffer + y * kPreviousFrameLineBytes + x * 2);
    dl_append(mem, gbi::kSetTile16Line17, kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTile, kLoadTileBlock);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kSetTile16Line17, 0);
    dl_append(mem, gbi::kSetTileSize, kTileSizeBlock);
    dl_append(
        mem,
        gbi::kTextureRect | (((x + kScreenBlockWidth) * 4) & 0xFFF) << 12 | (((y + kScreenBlockHeight) & 0x3FF) * 4),
        (x * 4) << 12 | (y * 4));
    dl_append(mem, gbi::kRdpHalf1, 0);
    dl_append(mem, gbi::kRdpHalf2, gbi::kTextureRectangleUnitSteps);
    dl_append(mem, gbi::kPipeSync, 0);
}

void append_2d_state(GuestMemory mem) {
    dl_append(mem, gbi::kSetCombine, kTexelCombine);
    dl_append(mem, gbi::kOtherModeTexturePersp, 0);
    dl_append(mem, gbi::kOtherModeAlphaCompare, 1);
    dl_append(mem, gbi::kSetBlendColor, kAlphaThreshold);
}

void append_3d_state(GuestMemory mem) {
    dl_append(mem, gbi::kMoveMemViewport, kSwitchViewport);
    for (std::size_t i = 0; i < std::size(kClipRatioWords); ++i) {
        dl_append(mem, kClipRatioWords[i], kClipRatioValues[i]);
    }
    dl_append(mem, gbi::kClearGeometryMode, 0);
    dl_append(mem, gbi::kTextureOff, 0);
    dl_append(mem, gbi::kMoveWordLightCount, kTwoLights);
    dl_append(mem, gbi::kMoveMemLight1, kDirectionalLight1);
    dl_append(mem, gbi::kMoveMemLight2, kDirectionalLight2);
    dl_append(mem, gbi::kMoveMemLight3, kAmbientLight);
    dl_append(mem, gbi::kMoveWordFog, kFogFactors);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
}

}  // namespace

// Leaves the colour image on the depth buffer in fill mode: the colour-image set-up that always
// follows relies on both.
void velm_frame_clear_depth(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const std::uint32_t width = mem.u32(kScreenWidth);
    const std::uint32_t depth = kseg0_physical(mem.u32(kDepthImage));
    dl_append(mem, gbi::kSetDepthImage, depth);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleFill);
    dl_append(mem, gbi::kOtherModeRender, 0);
    dl_append(mem, gbi::kSetColorImage16 | ((width - 1) & 0xFFF), depth);
    dl_append(mem, gbi::kSetFillColor, kDepthClearFill);
    fill_screen(mem, width, mem.u32(kScreenHeight));
}

void velm_frame_set_color_image(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const bool clear = args.u32(0) != 0;
    const std::uint32_t red = args.u32(1);
    const std::uint32_t green = args.u32(2);
    const std::uint32_t blue = args.u32(3);
    const GuestMemory mem{rdram};
    const std::uint32_t width = mem.u32(kScreenWidth);
    const velm_frame_bank bank{mem, mem.u32(kCurrentBank)};
    const std::uint32_t framebuffer = GuestCall{rdram, ctx}
                                          .arg(static_cast<std::uint32_t>(bank.framebuffer))
                                          .call_os<virtual_to_physical_runtime>()
                                          .v0();
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kSetColorImage16 | ((width - 1) & 0xFFF), framebuffer);
    if (clear) {
        // 5-5-5-1 with the coverage bit set, in both halves of the fill word.
        const std::uint32_t color = ((red << 8) & 0xF800) | ((green << 3) & 0x07C0) | ((blue >> 2) & 0x003E) | 1;
        dl_append(mem, gbi::kSetFillColor, color << 16 | color);
        fill_screen(mem, width, mem.u32(kScreenHeight));
    }
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
}

void velm_frame_begin_display_list(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    dl_append(mem, gbi::kMoveWordSegment0, 0);
    dl_append(mem, gbi::kCallDisplayList, kEveryFrameList);
    if (mem.u32(kDrawPassDelay) == kFirstStartupFrame) {
        dl_append(mem, gbi::kCallDisplayList, kFirstFrameList);
    }
    dl_append(mem, gbi::kCallDisplayList, kEveryFrameListAfter);
    if (mem.u32(kScreenWidth) == kHighResolutionWidth) {
        dl_append(mem, gbi::kSetScissor, 0x00A00000 | ((mem.u32(kScreenHeight) * 4) & 0xFFF));
        dl_append(mem, gbi::kMoveMemViewport, kHighResolutionViewport);
    }
}

void velm_draw_previous_frame(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    if (mem.u32(kFramebufferBackgroundSwitch) == 0) {
        return;
    }
    const std::uint32_t previous = velm_frame_bank{mem, mem.u32(kCurrentBank)}.previous_framebuffer;
    dl_append(mem, gbi::kCallDisplayList, kPreviousFrameList);
    for (std::uint16_t y = 0; y < kPreviousFrameHeight; y += kScreenBlockHeight) {
        for (std::uint16_t x = 0; x < kPreviousFrameWidth; x += kScreenBlockWidth) {
            copy_screen_block(mem, previous, x, y);
        }
    }
}

void velm_s0_remaining_8002F958(std::uint8_t* rdram, guest_context* ctx) {
    const Microcode* microcode = microcode_of(GuestArgs{rdram, ctx}.u32(0));
    if (microcode == nullptr) {
        return;
    }
    const GuestMemory mem{rdram};
    dl_append(mem, gbi::kRdpHalf1, microcode->data);
    dl_append(mem, gbi::kLoadMicrocode2K, microcode->text);
    dl_append(mem, gbi::kMoveWordSegment0, 0);
    if (microcode->block == StateBlock::TwoD) {
        append_2d_state(mem);
    } else {
        append_3d_state(mem);
    }
}
