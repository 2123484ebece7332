// Section 9's scenery kinds, kind 543, enemy kind 478 and the overlay's flag queries.
#include "game/section09/scenery.h"

#include "game/section00/progress_record.h"
#include "game/section09/addresses.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section09;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

namespace {

constexpr float kSmallScale = 0.7f;
constexpr std::uint32_t kShownFlag = 1;
constexpr std::uint32_t kShownOverFlag = 3;
// Flags 4 to 8, all set once the area's pieces are gathered.
constexpr std::uint32_t kFirstGatheredFlag = 4;
constexpr std::uint32_t kLastGatheredFlag = 8;
constexpr std::int16_t kGatheredQuery = 1;
constexpr std::int16_t kShownQuery = 2;

std::int16_t current_area(GuestMemory mem) { return game::section00::velm_game_state{mem}.current_area_number; }

bool all_gathered(const StageObject& k) {
    for (std::uint32_t f = kFirstGatheredFlag; f <= kLastGatheredFlag; ++f) {
        if (!k.flag_set(f)) {
            return false;
        }
    }
    return true;
}

void set_small_scale(GuestMemory mem, std::uint32_t record) {
    const game::section00::velm_object_record r{mem, record};
    r.scale_x = kSmallScale;
    r.scale_y = kSmallScale;
    r.scale_z = kSmallScale;
}

// The scenery's behaviours that do nothing after the native layer's gate.
void gate_only(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, guest_func routine) {
    StageObject{rdram, ctx}.object_layer_ran(address, kRomAddress, routine);
}

}  // namespace

void velm_s9_8023D6D0(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kScenery521List, false);
}

void velm_s9_8023D768(std::uint8_t* rdram, guest_context* ctx) {
    gate_only(rdram, ctx, fn::velm_s9_8023D768, velm_s9_8023D768);
}

void velm_s9_8023D7BC(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kScenery541List, false);
}

void velm_s9_8023D844(std::uint8_t* rdram, guest_context* ctx) {
    gate_only(rdram, ctx, fn::velm_s9_8023D844, velm_s9_8023D844);
}

void velm_s9_8023D854(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s9_8023D854, kRomAddress, velm_s9_8023D854)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s9_8023D844);
    }
}

void velm_s9_8023D8A8(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kAnimatedList, false);
    if (created != 0) {
        StageObject{rdram, ctx}.start_animation(created, 0);
    }
}

void velm_s9_8023D944(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    k.enemy_layer_ran(fn::velm_s9_8023D944, kRomAddress, velm_s9_8023D944);
}

void velm_s9_8023D94C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::int16_t selector = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    bool answer = false;
    if (selector == kGatheredQuery) {
        answer = !all_gathered(k);
    } else if (selector == kShownQuery) {
        answer = k.flag_set(kShownFlag) && !k.flag_set(kShownOverFlag);
    }
    guest_return(ctx, answer ? 1u : 0u);
}

void velm_s9_8023D9F8(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t selector = GuestArgs{rdram, ctx}.u32(0);
    bool answer = false;
    if (current_area(GuestMemory{rdram}) == kFlagArea) {
        answer = (GuestCall{rdram, ctx}.arg(selector).call(velm_s9_8023D94C).v0() & 0xFFFF) != 0;
    }
    guest_return(ctx, answer ? 1u : 0u);
}

void velm_s9_8023DA38(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (current_area(k.mem()) == kFlagArea && k.flag_set(kAwayFlag) && !k.flag_set(kOverrideFlag)) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind543List, false);
    if (created != 0) {
        set_small_scale(k.mem(), created);
    }
}

void velm_s9_8023DB14(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s9_8023DB14, kRomAddress, velm_s9_8023DB14)) {
        return;
    }
    if (current_area(k.mem()) == kFlagArea && !k.flag_set(kOverrideFlag) && all_gathered(k)) {
        k.destroy();
    }
}

void velm_s9_8023DBA4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!k.flag_set(kShownFlag) || k.flag_set(kOverrideFlag)) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind587List, false);
    if (created != 0) {
        set_small_scale(k.mem(), created);
        k.start_animation(created, 0);
    }
}

void velm_s9_8023DC78(std::uint8_t* rdram, guest_context* ctx) {
    gate_only(rdram, ctx, fn::velm_s9_8023DC78, velm_s9_8023DC78);
}

void velm_s9_8023DC80(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kPlainList, false);
}
