// The item-use state and its two dispatchers. The dispatchers select a kind's routines by the
// game's jump tables, one row per item kind; a kind that cannot be used has the shared zero check
// and the shared empty run.
#include "game/section03/item_use.h"

#include "game/section00/math.h"
#include "game/section00/scene_reset.h"
#include "game/section03/functions.h"
#include "runtime/guest_call.h"

#include <array>
#include <cstdint>

using namespace game::section03;

namespace {

struct ItemUseRoutines {
    guest_func check;
    guest_func run;
};

constexpr ItemUseRoutines kNeverUsable{velm_return_zero, velm_do_nothing};

// The item screen uses kind 2 itself and begins no use of it.
constexpr std::array<ItemUseRoutines, kItemUseKinds> kItemUseRoutines{{
    {velm_item_check_0, velm_item_run_0},
    {velm_item_check_0, velm_item_run_1},
    {velm_item_check_2, velm_do_nothing},
    kNeverUsable,
    kNeverUsable,
    {velm_item_check_5, velm_item_run_5},
    {velm_item_check_6, velm_item_run_6},
    kNeverUsable,
    {velm_item_check_8, velm_item_run_8},
    {velm_item_check_9, velm_item_run_9},
    {velm_item_check_9, velm_item_run_10},
    {velm_item_check_11, velm_item_run_11},
    {velm_item_check_12, velm_item_run_12},
    {velm_item_check_13, velm_item_run_13},
    kNeverUsable,
    {velm_item_check_15, velm_item_run_15},
    {velm_item_check_13, velm_item_run_16},
    {velm_item_check_17, velm_item_run_17},
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    {velm_item_check_22, velm_item_run_22},
    {velm_item_check_23, velm_item_run_23},
    {velm_item_check_24, velm_item_run_22},
    {velm_item_check_25, velm_item_run_25},
    kNeverUsable,
    {velm_item_check_27, velm_item_run_27},
    kNeverUsable,
    {velm_item_check_29, velm_item_run_29},
    {velm_item_check_30, velm_item_run_30},
    {velm_item_check_31, velm_item_run_23},
    {velm_item_check_32, velm_item_run_23},
    {velm_item_check_33, velm_item_run_33},
    {velm_item_check_34, velm_item_run_34},
    {velm_item_check_35, velm_item_run_35},
    {velm_item_check_36, velm_item_run_36},
    {velm_item_check_37, velm_item_run_37},
    {velm_item_check_38, velm_item_run_38},
    {velm_item_check_39, velm_item_run_39},
    kNeverUsable,
    kNeverUsable,
    {velm_item_check_42, velm_item_run_42},
    kNeverUsable,
    {velm_item_check_44, velm_item_run_44},
    kNeverUsable,
    {velm_item_check_46, velm_s3_801D3C80},
    {velm_item_check_47, velm_item_run_47},
    {velm_item_check_48, velm_item_run_48},
    {velm_item_check_49, velm_item_run_49},
    {velm_item_check_50, velm_item_run_50},
    {velm_item_check_51, velm_item_run_end},
    {velm_item_check_52, velm_item_run_end},
    {velm_item_check_53, velm_item_run_end},
    {velm_item_check_54, velm_item_run_54},
    {velm_item_check_55, velm_item_run_end},
    {velm_item_check_56, velm_item_run_56},
    {velm_item_check_57, velm_item_run_end},
    kNeverUsable,
    {velm_item_check_59, velm_item_run_59},
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
    kNeverUsable,
}};

}  // namespace

void velm_item_use_done_set(std::uint8_t* rdram, guest_context* ctx) {
    velm_item_use{GuestMemory{rdram}}.done = GuestArgs{rdram, ctx}.s32(0);
}

void velm_item_use_reset(std::uint8_t* rdram, guest_context*) {
    const velm_item_use use{GuestMemory{rdram}};
    use.phase = 0;
    use.kind = kNoItemInUse;
    use.counter = 0;
    use.target = 0;
}

void velm_item_use_begin(std::uint8_t* rdram, guest_context* ctx) {
    const velm_item_use use{GuestMemory{rdram}};
    use.kind = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    use.phase = 0;
    use.counter = 0;
    use.done = 0;
}

void velm_item_use_end(std::uint8_t* rdram, guest_context*) { velm_item_use{GuestMemory{rdram}}.kind = kNoItemInUse; }

void velm_item_use_active(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, velm_item_use{GuestMemory{rdram}}.kind != kNoItemInUse ? 1 : 0);
}

void velm_s3_801D4978(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t kind = GuestArgs{rdram, ctx}.u32(0);
    std::uint32_t usable = 0;
    if (kind < kItemUseKinds) {
        usable = GuestCall{rdram, ctx}.call(kItemUseRoutines[kind].check).v0();
    }
    guest_return(ctx, usable);
}

void velm_s3_801D4E30(std::uint8_t* rdram, guest_context* ctx) {
    const std::int16_t kind = velm_item_use{GuestMemory{rdram}}.kind;
    if (kind == kNoItemInUse) {
        guest_return_s32(ctx, kNoItemInUse);
        return;
    }
    if (static_cast<std::uint16_t>(kind) < kItemUseKinds) {
        GuestCall{rdram, ctx}.call(kItemUseRoutines[static_cast<std::uint16_t>(kind)].run);
    }
}
