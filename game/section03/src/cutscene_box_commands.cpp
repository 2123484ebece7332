// The window-box and text-slot commands over the common overlay's operations, called by address
// since the overlay is the world's neighbour. All parameters are read first and passed as words;
// a box or slot past the eight is ignored.
#include "game/section03/cutscene_box_commands.h"

#include "game/section01/functions.h"
#include "game/section01/text_slots.h"
#include "game/section01/window_boxes.h"
#include "runtime/guest_call.h"

#include "cutscene_stream.h"

#include <array>
#include <cstdint>

using namespace game::section03;
namespace box_fn = game::section01::fn;

namespace {

constexpr auto kCutsceneBoxCount = static_cast<std::int32_t>(game::section01::kWindowAnimCount);
constexpr auto kCutsceneTextSlotCount = static_cast<std::int32_t>(game::section01::kTextSlotCount);

// Reads the command's N parameters; the box or slot number comes first.
template <std::size_t N>
std::array<std::int32_t, N> box_read(std::uint8_t* rdram, guest_context* ctx) {
    CutsceneStream stream{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    std::array<std::int32_t, N> values{};
    for (std::int32_t& v : values) {
        v = stream.next_s16();
    }
    return values;
}

template <std::size_t N>
void box_call(std::uint8_t* rdram, guest_context* ctx, const std::array<std::int32_t, N>& values,
              std::uint32_t operation) {
    GuestCall call{rdram, ctx};
    for (const std::int32_t v : values) {
        call.arg(v);
    }
    call.call_at(operation);
}

bool box_active(std::uint8_t* rdram, guest_context* ctx, std::int32_t box) {
    return GuestCall{rdram, ctx}.arg(box).call_at(box_fn::velm_window_anim_is_active).s_v0() != 0;
}

// Runs `operation` with every parameter when the box exists and is (or is not) active.
template <std::size_t N>
void box_command(std::uint8_t* rdram, guest_context* ctx, bool wants_active, std::uint32_t operation) {
    const std::array<std::int32_t, N> values = box_read<N>(rdram, ctx);
    if (cutscene_index_in_range(values[0], kCutsceneBoxCount) && box_active(rdram, ctx, values[0]) == wants_active) {
        box_call(rdram, ctx, values, operation);
    }
}

template <std::size_t N>
void box_unconditional(std::uint8_t* rdram, guest_context* ctx, std::int32_t count, std::uint32_t operation) {
    const std::array<std::int32_t, N> values = box_read<N>(rdram, ctx);
    if (cutscene_index_in_range(values[0], count)) {
        box_call(rdram, ctx, values, operation);
    }
}

}  // namespace

void velm_cutscene_cmd_box_show(std::uint8_t* rdram, guest_context* ctx) {
    box_command<6>(rdram, ctx, false, box_fn::velm_window_anim_set);
}

void velm_cutscene_cmd_box_move(std::uint8_t* rdram, guest_context* ctx) {
    box_command<7>(rdram, ctx, true, box_fn::velm_window_anim_move);
}

void velm_cutscene_cmd_box_clear(std::uint8_t* rdram, guest_context* ctx) {
    box_unconditional<1>(rdram, ctx, kCutsceneBoxCount, box_fn::velm_window_anim_clear);
}

void velm_cutscene_cmd_box_open(std::uint8_t* rdram, guest_context* ctx) {
    box_command<8>(rdram, ctx, false, box_fn::velm_window_anim_open);
}

void velm_cutscene_cmd_box_close(std::uint8_t* rdram, guest_context* ctx) {
    box_command<3>(rdram, ctx, true, box_fn::velm_window_anim_close);
}

void velm_cutscene_cmd_text_open(std::uint8_t* rdram, guest_context* ctx) {
    box_unconditional<8>(rdram, ctx, kCutsceneTextSlotCount, box_fn::velm_text_slot_open);
}

void velm_cutscene_cmd_text_clear(std::uint8_t* rdram, guest_context* ctx) {
    box_unconditional<1>(rdram, ctx, kCutsceneTextSlotCount, box_fn::velm_text_slot_clear);
}
