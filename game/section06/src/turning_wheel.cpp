// Section 6's hubs, kinds 562 and 563, and the four objects of kind 564 that sit on the first.
#include "game/section06/turning_wheel.h"

#include "game/section03/object_pool.h"
#include "game/section06/addresses.h"
#include "game/section06/hook_sites.h"
#include "game/stage_overlays/stage_object.h"

#include <array>
#include <cstdint>

using namespace game::section06;
using game::stage_overlays::FramePoint;
using game::stage_overlays::StageObject;

namespace {

constexpr float kHubTurn = 2.0f;
constexpr std::uint32_t kHubChildren = 4;
constexpr std::uint32_t kHubIndex = 8;  // work +0x44: the child's place on the hub
// The children's places in the hub's frame: 90 degrees apart at radius 350, 200 along z.
constexpr std::array<FramePoint, kHubChildren> kHubPlaces{
    {{350.0f, 0.0f, 200.0f}, {0.0f, 350.0f, 200.0f}, {-350.0f, 0.0f, 200.0f}, {0.0f, -350.0f, 200.0f}}};

void start_if_flag_59(const StageObject& k, std::uint32_t hub) {
    if (k.flag_set(kMachineFlag)) {
        game::section00::velm_object_record{k.mem(), hub}.state = kHubTurning;
    }
}

}  // namespace

void velm_s6_8023EADC(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t hub = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind562List, false);
    if (hub == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section00::velm_object_record r{k.mem(), hub};
    for (std::uint32_t i = 0; i < kHubChildren; ++i) {
        const std::uint32_t child = k.call()
                                        .arg(hub)
                                        .arg(i)
                                        .arg(kHubChildList)
                                        .arg_float_bits(r.x)
                                        .arg_float_bits(r.y)
                                        .arg_float_bits(r.z)
                                        .arg_float_bits(0.0f)
                                        .call_at(game::section03::fn::velm_object_create_child)
                                        .v0();
        if (child != 0) {
            const game::section00::velm_object_record c{k.mem(), child};
            game::section03::velm_object_work{k.mem(), c.work}.counter[kHubIndex] = static_cast<std::int16_t>(i);
        }
    }
    start_if_flag_59(k, hub);
}

void velm_s6_8023EBE8(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t hub = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind563List, false);
    if (hub != 0) {
        start_if_flag_59(StageObject{rdram, ctx}, hub);
    }
}

void velm_s6_8023ECA0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    k.object.rotation_z = k.equation(site::kHubTurnSite, k.wrap(k.object.rotation_z, kHubTurn));
}

void velm_s6_8023ECD8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023ECD8, kRomAddress, velm_s6_8023ECD8)) {
        return;
    }
    if (k.object.state == kHubTurning) {
        k.call().call(velm_s6_8023ECA0);
    }
}

void velm_s6_8023ED3C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023ED3C, kRomAddress, velm_s6_8023ED3C)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[0] = 0;
    }
    // A parent slot or place index a patched cartridge put outside the pool or the hub's four
    // places leaves the object where it is.
    const std::int16_t slot = k.work.parent;
    const std::int16_t index = k.work.counter[kHubIndex];
    if (slot < 0 || slot >= game::section03::kPoolSlots || index < 0 ||
        index >= static_cast<std::int16_t>(kHubChildren)) {
        return;
    }
    const game::section00::velm_object_record hub{k.mem(), game::section03::object_record_address(slot)};
    const StageObject::AxisTurn turn{hub.rotation_z, {0.0f, 0.0f, 1.0f}};
    const FramePoint placed = k.point_through(&turn, 1, {hub.x, hub.y, hub.z}, kHubPlaces[index]);
    k.object.x = placed.x;
    k.object.y = placed.y;
    k.object.z = placed.z;
}
