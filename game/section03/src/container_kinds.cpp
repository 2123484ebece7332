// The breakable container. A prize index outside the prize table's entries releases no prize: a
// negative spawn parameter p names entry 1 - p, which for p below -12 lies past the table.
#include "game/section03/container_kinds.h"

#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section03/pickup_states.h"
#include "world_kind_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kContainerList = 0x801FC54C;
constexpr std::uint32_t kPrizeTable = 0x801FC514;
constexpr std::int32_t kSpecialShown = 4;
constexpr float kPrizeHeight = 50.0f;

struct velm_container_work : velm_object_work {
    using velm_object_work::velm_object_work;
    // The two kind parameters; the container's second is its prize index.
    GuestField<std::int16_t> kind_parameter{this, 0x42};
    GuestField<std::int16_t> prize{this, 0x44};
};

void release_special(const WorldKind& k) {
    const std::uint32_t created =
        k.create_group(kSlotBSpecialPrizeList, k.object.x, k.object.y + kPrizeHeight, k.object.z, k.object.rotation_y);
    if (created == 0) {
        return;
    }
    const GuestMemory mem = k.mem();
    const velm_object_record special{mem, created};
    special.state = kSpecialShown;
    k.call().arg(created).arg(0u).arg_float_bits(0.0f).call(velm_object_set_scale);
    k.start_animation(created, 0);
    k.call().arg(created).arg(0u).call(velm_object_part_copy_model_data);
    special.scale_x = 0.001f;
    special.scale_y = 0.001f;
    special.scale_z = 0.001f;
    const velm_container_work work{mem, special.work};
    work.kind_parameter = 10;
    work.prize = 0;
    work.hit_flash = 0;
}

}  // namespace

void velm_kind518_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int16_t a = velm_spawn_context{mem, kSpawnContext}.parameter[1];
    const std::uint32_t created = create_at_spawn_point(rdram, ctx, kContainerList);
    if (created == 0) {
        return;
    }
    const velm_object_record container{mem, created};
    container.y = next_position_height(rdram, ctx, created);
    velm_container_work{mem, container.work}.prize = a < kPrizeEntries ? a : 0;
}

void velm_kind518_contact(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.contact_code() == kContactHitPointsGone) {
        k.enter(kContainerOpening);
        k.work.hit_flash = 0;
    }
}

void velm_kind518_open(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
    }
    if (!k.animation_ended()) {
        return;
    }
    const velm_container_work work{k.mem(), k.object.work};
    if (work.prize < 0) {
        release_special(k);
        work.prize = static_cast<std::int16_t>(1 - work.prize);
    }
    const std::int16_t prize = work.prize;
    if (prize >= 0 && prize < kPrizeEntries) {
        const std::uint32_t list = k.mem().u32(kPrizeTable + 4u * static_cast<std::uint32_t>(prize));
        const std::uint32_t created =
            k.create_group(list, k.object.x, k.object.y + kPrizeHeight, k.object.z, k.object.rotation_y);
        if (created != 0) {
            velm_object_record{k.mem(), created}.state = 1;
            k.call().arg(created).call(velm_pickup_apply_kind_scale);
        }
    }
    k.destroy();
}

void velm_kind518_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind518_update, velm_kind518_update)) {
        return;
    }
    if (k.object.state == kContainerOpening) {
        k.call().call(velm_kind518_open);
    }
}
