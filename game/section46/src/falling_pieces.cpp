// Section 46's falling pieces, kind 556, and the creation entry that makes them.
#include "game/section46/falling_pieces.h"

#include "game/section00/math.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "game/section03/spawner.h"
#include "game/section46/addresses.h"
#include "game/section46/hook_sites.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section46;
using game::stage_overlays::StageObject;

namespace {

// Work: the sway's phase in whole degrees (+0x34) and its amplitude (+0x58).
constexpr std::uint32_t kSwayPhase = 0;
constexpr float kSwayStep = 10.0f;
constexpr float kPieceScale = 0.5f;
constexpr float kDown = 90.0f;
constexpr float kRightward = 90.0f;
constexpr float kLeftward = 270.0f;
// The collision test of a piece that touches anything where it stands.
constexpr std::uint32_t kTouchMode = 3;

bool touches_collision(const StageObject& k, std::uint32_t record) {
    return k.call()
               .arg(record)
               .arg(kTouchMode)
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .call_at(game::section03::fn::velm_s3_demo_801E7B78)
               .v0() != 0;
}

// The piece's drift, fall and sway, drawn at random in this order: its speed sideways, its speed
// down, its side and its sway.
void start_piece(const StageObject& k) {
    const double unit = k.constant(kPieceUnit);
    k.work.speed = static_cast<float>(static_cast<double>(k.random_below(50)) * unit);
    k.work.vertical_speed = static_cast<float>(k.random_below(10) + 15);
    k.work.heading = k.random_below(2) != 0 ? kRightward : kLeftward;
    k.work.pitch = kDown;
    k.work.counter[kSwayPhase] = 0;
    k.work.target_scale = static_cast<float>(static_cast<double>(k.random_below(40) + 10) * unit);
    k.object.scale_x = kPieceScale;
    k.object.scale_y = kPieceScale;
    k.object.scale_z = kPieceScale;
}

}  // namespace

// The pieces of list 0x8023E850 at (x, y, z) with the given scale; removed at once when they
// start inside collision.
void velm_s46_8023DF64(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float y = args.f14();
    const float z = args.float_bits(2);
    const float scale = args.float_bits(3);
    const StageObject k{rdram, ctx};
    const std::uint32_t created = k.create_group(kPieceList, {x, y, z}, 0.0f);
    if (created == 0) {
        return;
    }
    const game::section00::velm_object_record piece{k.mem(), created};
    piece.scale_x = scale;
    piece.scale_y = scale;
    piece.scale_z = scale;
    if (touches_collision(k, created)) {
        k.call().arg(created).call_at(game::section03::fn::velm_object_destroy_with_drop);
    }
}

void velm_s46_8023DFF4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s46_8023DFF4, kRomAddress, velm_s46_8023DFF4)) {
        return;
    }
    if (k.first_run()) {
        start_piece(k);
    }
    const auto phase = static_cast<std::int16_t>(
        guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[kSwayPhase].get()), kSwayStep)));
    k.work.counter[kSwayPhase] = phase;
    const float s = k.sin(static_cast<float>(static_cast<double>(phase) * k.constant(kPieceSwayFactor)));
    k.object.x = k.equation_in(site::kPieceSwaySite, 2, k.object.x + s * k.work.target_scale);
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (touches_collision(k, k.object.address()) || k.probe_floor(0.0f).result != 0) {
        k.destroy();
    }
}

// The creation entry that a guest pointer reaches: the pieces it makes belong to no spawn point.
void velm_s46_8023E208(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float y = args.f14();
    const std::uint32_t z = args.u32(2);
    const std::uint32_t scale = args.u32(3);
    GuestCall{rdram, ctx}.call_at(game::section03::fn::velm_spawn_context_reset);
    GuestCall{rdram, ctx}.f12(x).f14(y).arg(z).arg(scale).call(velm_s46_8023DF64);
}
