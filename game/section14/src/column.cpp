// Section 14's trigger-built column, kinds 522, 523 and 524.
#include "game/section14/column.h"

#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section14/addresses.h"
#include "game/section14/hook_sites.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section14;
using game::stage_overlays::FramePoint;
using game::stage_overlays::StageObject;

namespace {

// Work: kind 522's angle in whole degrees (+0x34) and its height on its first frame (+0x58); kind
// 523's frames waited (+0x34) and the frames it is to wait (+0x44), given by the column.
constexpr std::uint32_t kRiseAngle = 0;
constexpr std::uint32_t kStartHeight = 4;
constexpr std::uint32_t kFramesWaited = 0;
constexpr std::uint32_t kFramesToWait = 8;
constexpr std::int16_t kRiseEnd = 90;
constexpr std::int16_t kRiseStep = 3;
constexpr float kRiseHeight = 770.0f;
constexpr float kUprightTurn = 90.0f;
constexpr float kTurnStep = -5.0f;
constexpr float kTurnEnd = 5.0f;
constexpr std::int32_t kColumnPieces = 4;
constexpr float kPieceTurn = -60.0f;
constexpr FramePoint kPieceOffset{30.0f, 480.0f, 50.0f};
constexpr float kPieceSpacing = 120.0f;
constexpr std::int16_t kFirstPieceWait = 25;
constexpr std::int16_t kPieceWaitStep = 5;

std::uint32_t create_column_child(const StageObject& k, std::uint32_t number, std::uint32_t list, FramePoint at,
                                  float yaw) {
    return k.call()
        .arg(k.object.address())
        .arg(number)
        .arg(list)
        .arg_float_bits(at.x)
        .arg_float_bits(at.y)
        .arg_float_bits(at.z)
        .arg_float_bits(yaw)
        .call_at(game::section03::fn::velm_object_create_child)
        .v0();
}

}  // namespace

// Kind 522 rises by 770 sin(angle D1) over the angles 0 to 90, and releases the trigger's wait on
// the frame its angle reaches 90; past that it stays where it is.
void velm_s14_8023D6E0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s14_8023D6E0, kRomAddress, velm_s14_8023D6E0)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[kRiseAngle] = 0;
        k.work.value_float[kStartHeight] = k.object.y;
    }
    const std::int16_t angle = k.work.counter[kRiseAngle];
    if (angle > kRiseEnd) {
        return;
    }
    const float s = k.sin(static_cast<float>(static_cast<double>(angle) * k.constant(kRiseAngleFactor)));
    k.object.y = k.equation(site::kRiseHeightSite, s * kRiseHeight + k.work.value_float[kStartHeight]);
    k.work.counter[kRiseAngle] = static_cast<std::int16_t>(angle + kRiseStep);
    if (k.work.counter[kRiseAngle] == kRiseEnd) {
        k.report_scene_done();
    }
}

// Kind 523 waits the frames its maker gave it, then turns from 90 degrees about z down to below 5
// and grows from nothing to full size by D2 a frame.
void velm_s14_8023D7D0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s14_8023D7D0, kRomAddress, velm_s14_8023D7D0)) {
        return;
    }
    if (k.first_run()) {
        k.object.scale_z = 0.0f;
        k.object.scale_y = 0.0f;
        k.object.scale_x = 0.0f;
        k.object.rotation_z = kUprightTurn;
        k.work.counter[kFramesWaited] = 0;
    }
    if (k.work.counter[kFramesWaited] < k.work.counter[kFramesToWait]) {
        k.work.counter[kFramesWaited] = static_cast<std::int16_t>(k.work.counter[kFramesWaited] + 1);
        return;
    }
    if (k.object.rotation_z >= kTurnEnd) {
        k.object.rotation_z = k.equation(site::kTurnSite, k.wrap(k.object.rotation_z, kTurnStep));
    } else {
        k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_work_set_byte_dd);
    }
    if (k.object.scale_x < 1.0f) {
        const auto grown = static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(kGrowStep));
        k.object.scale_x = k.equation(site::kGrowScaleXSite, grown);
        k.object.scale_z = k.equation(site::kGrowScaleZSite, k.object.scale_x);
        k.object.scale_y = k.equation(site::kGrowScaleYSite, k.object.scale_z);
    }
}

void velm_s14_8023D8E8(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kColumnList, false);
}

// The column, built in one frame: the first piece at the object, then four pieces 120 units apart
// from 480 down, each turned 60 degrees further and told to wait 5 frames longer than the one
// above it. A piece the pool has no room for is left out.
void velm_s14_8023D978(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const FramePoint at{k.object.x, k.object.y, k.object.z};
    create_column_child(k, 0, kColumnFirstList, at, k.object.rotation_y);
    for (std::int32_t i = 0; i < kColumnPieces; ++i) {
        const float angle = k.wrap(k.object.rotation_y, kPieceTurn * static_cast<float>(i));
        const FramePoint local{kPieceOffset.x, kPieceOffset.y - kPieceSpacing * static_cast<float>(i), kPieceOffset.z};
        const FramePoint p = k.point_in_frame(angle, at, local);
        const std::uint32_t piece =
            create_column_child(k, static_cast<std::uint32_t>(i + 1), kColumnPieceList, p, angle);
        if (piece != 0) {
            const game::section00::velm_object_record r{k.mem(), piece};
            game::section03::velm_object_work{k.mem(), r.work}.counter[kFramesToWait] =
                static_cast<std::int16_t>(kFirstPieceWait + kPieceWaitStep * i);
        }
    }
    k.object.state = kColumnBuilt;
}

void velm_s14_8023DB44(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s14_8023DB44, kRomAddress, velm_s14_8023DB44)) {
        return;
    }
    if (k.object.state == kColumnBuilding) {
        k.call().call(velm_s14_8023D978);
    }
}
