// The two effect pools. A spawn takes the first free slot of its pool for seven ticks at the
// body's place, lifted by 25; each tick the effect moves by its pool's height step, its object
// scale changes by the pool's constant and its model scale follows the ticks left, until it hides
// and frees its slot. The update runs for free slots too, which keeps their models hidden.
#include "game/section21/effect_objects.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section21/addresses.h"
#include "race_steps.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks.h"

#include <bit>

using namespace game::section21;
namespace s0 = game::section00;
using game::recording::to_double;
using game::recording::to_single;
using s0::velm_object_record;

namespace effect_objects {

// What tells the two pools apart.
struct EffectPool {
    std::uint32_t slots;        // the slot of object n at slots + 8n
    std::uint32_t first;        // its first object; the pool holds kEffectsPerPool
    std::uint32_t model;        // ROM table-0 item
    std::uint32_t scale_step;   // f64 K, added (rising) or taken off (sinking) each tick
    bool rising;                // height step +5.0, else -1.0
    std::uint32_t model_scale;  // f64 M: the model's scale is ticks x M
};
constexpr EffectPool kRising{kRisingEffects, kFirstRisingEffect, 2784, 0x801CC740, true, 0x801CC748};
constexpr EffectPool kSinking{kSinkingEffects, kFirstSinkingEffect, 2783, 0x801CC750, false, 0x801CC758};

constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kShowcaseModel = 2542;
constexpr float kShowcaseScale = 0.8f;
constexpr std::int16_t kEffectTicks = 7;
constexpr float kSpawnLift = 25.0f;
constexpr float kSpawnScale = 2.0f;
constexpr float kSpawnModelScale = 0.8f;
constexpr float kRisingStep = 5.0f;
constexpr float kSinkingStep = 1.0f;
constexpr std::int32_t kFree = -1;
constexpr float kDrawDistanceSquared = 67108864.0f;
constexpr float kNoRoom = -1.0f;

velm_s21_effect_slot slot_of(std::uint8_t* rdram, const EffectPool& pool, std::uint32_t n) {
    return {rdram, pool.slots + 8 * n};
}

// A resource list of one model entry, loaded with `item`, and the part built from it.
void load_model(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t item) {
    GuestCall{rdram, ctx}.arg(object).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(object).arg(kModelList).arg(0u).arg(kAssetTable).arg(item).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_create_model);
}

void create(std::uint8_t* rdram, guest_context* ctx, const EffectPool& pool) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const velm_s21_effect_slot slot = slot_of(rdram, pool, n);
    slot.owner = kFree;
    slot.active = 0;
    slot.ticks = 0;
    const velm_object_record object{rdram, s0::objects::record(n)};
    object.state = velm_object_record::kActive;
    load_model(rdram, ctx, object.address(), pool.model);
    GuestCall{rdram, ctx}.arg(object.address()).arg(0u).arg(1u).call(velm_object_part_set_hidden);
}

void draw(std::uint8_t* rdram, guest_context* ctx, const EffectPool& pool) {
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    if (slot_of(rdram, pool, n).owner == kFree) {
        return;
    }
    const velm_object_record object{mem, s0::objects::record(n)};
    object.view_x = object.x - mem.f32(game::section03::kViewPointX);
    object.view_y = object.y - mem.f32(game::section03::kViewPointY);
    object.view_z = object.z - mem.f32(game::section03::kViewPointZ);
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    const float x = object.view_x;
    const float y = object.view_y;
    const float z = object.view_z;
    const float d = (x * x + y * y) + z * z;
    const float limit =
        velm_native_distance_has_room() ? velm_native_scale_draw_distance_squared(kDrawDistanceSquared) : kNoRoom;
    if (d > limit) {
        return;
    }
    const std::uint32_t o = object.address();
    GuestCall{rdram, ctx}.arg(o).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(o).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(o).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.arg(o).call(velm_set_node_anchor_point);
    GuestCall{rdram, ctx}.call(velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(o).arg(0u).call(velm_object_part_draw);
}

// The object record of object n in `n`, 204n as 3n x 68, into `dest`.
Gpr object_of(RecordedRoutine& r, unsigned dest, const Gpr& n) {
    Gpr times3 = r.let(reg::t6, n << 1);
    times3 = times3 + n;
    const Gpr times192 = r.let(reg::t7, times3 << 6);
    Gpr scaled = r.let(reg::t6, times3 << 2);
    scaled = times192 + scaled;
    const Gpr objects = address_of(r, reg::t8, s0::objects::kArray);
    return r.let(dest, scaled + objects);
}

// a0 = the object, a1 = 0, a2 in the delay slot; then the section-0 part setter `callee`.
template <typename Mode>
void part_setter(RecordedRoutine& r, const Gpr& object, std::uint32_t callee, guest_func function, Mode&& mode) {
    r.let(reg::a0, moved(object));
    r.let(reg::a1, moved(r.gpr(reg::zero)));
    r.call(callee, function, CallFlag::dropped, mode);
}

// The blocks of the spawn.
namespace spawn_blocks {
constexpr std::uint32_t kSearch = 0x28;
constexpr std::uint32_t kFound = 0x48;
constexpr std::uint32_t kDone = 0xF0;
constexpr std::int32_t kFrame = 32;
constexpr std::int32_t kSavedSlot = 24;
}  // namespace spawn_blocks

void spawn(RecordedRoutine& r, const EffectPool& pool) {
    using namespace spawn_blocks;
    const Gpr sp = r.gpr(reg::sp);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    r.sw(r.gpr(reg::a0), kFrame, sp);
    r.sw(r.gpr(reg::a1), kFrame + 4, sp);
    // 1. The first free slot of the pool, in ascending order.
    Gpr n = r.li(reg::v1, static_cast<std::int32_t>(pool.first));
    Gpr slot = address_of(r, reg::v0, pool.slots + 8 * pool.first);
    const Gpr end = r.li(reg::a2, static_cast<std::int32_t>(pool.first + kEffectsPerPool));
    const Gpr no_owner = r.li(reg::a3, kFree);
    bool found = false;
    for (std::uint32_t i = 0; i < kEffectsPerPool && !found; ++i) {
        r.at(kSearch);
        const Gpr owner = r.lw(reg::t6, velm_s21_effect_slot::kOwner, slot);
        found = r.branch(owner.u32() == no_owner.u32(), kFound);
        if (!found) {
            n = n + 1;
            r.branch(n.u32() != end.u32(), kSearch, [&] { slot = slot + 8; });
        }
    }
    if (!found) {
        r.jump(kDone);
    } else {
        r.sw(slot, kSavedSlot, sp);
        const Gpr object = object_of(r, reg::s0, n);
        // 2, 3. Seven ticks, at the body's place lifted by 25.
        r.sh(r.li(reg::t9, kEffectTicks), velm_s21_effect_slot::kTicks, slot);
        const Gpr body = r.lw(reg::t0, kFrame + 4, sp);
        constexpr std::int32_t kX = velm_object_record::kWorldPosition;
        r.swc1(r.lwc1(4, kX, body), kX, object);
        const Single height = r.lwc1(6, kX + 4, body);
        r.lui(reg::at, std::bit_cast<std::uint32_t>(kSpawnLift));
        const Single lift = r.mtc1(r.gpr(reg::at), 8);
        r.swc1(r.let(10, height + lift), kX + 4, object);
        r.swc1(r.lwc1(16, kX + 8, body), kX + 8, object);
        // 4. Shown.
        part_setter(r, object, s0::fn::velm_object_part_set_hidden, velm_object_part_set_hidden,
                    [&] { r.let(reg::a2, moved(zero)); });
        // 5. Scale 2.0 in z, y, x; the model at 0.8.
        r.lui(reg::at, std::bit_cast<std::uint32_t>(kSpawnScale));
        const Single scale = r.mtc1(r.gpr(reg::at), 18);
        r.swc1(scale, velm_object_record::kScaleZ, object);
        r.swc1(scale, velm_object_record::kScaleY, object);
        r.swc1(scale, velm_object_record::kScale, object);
        r.let(reg::a0, moved(object));
        r.let(reg::a1, moved(zero));
        r.li(reg::a2, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(kSpawnModelScale)));
        r.call(s0::fn::velm_object_part_set_scale, velm_object_part_set_scale, CallFlag::dropped);
        // 6. Running, owned by player n + 1.
        const Gpr claimed = r.lw(reg::v0, kSavedSlot, sp);
        r.sh(r.li(reg::t1, 1), velm_s21_effect_slot::kActive, claimed);
        const Gpr player = r.lw(reg::t2, kFrame, sp);
        r.sw(r.let(reg::t3, player + 1), velm_s21_effect_slot::kOwner, claimed);
    }
    r.at(kDone);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}

// The blocks of the update; the reload of the tick count is the listed site of the rising pool's
// value hint.
namespace update_blocks {
constexpr std::uint32_t kTicksReload = 0xAC;
constexpr std::uint32_t kExpired = 0xE0;
constexpr std::uint32_t kDone = 0x100;
constexpr std::int32_t kFrame = 24;
// The tick count falls by one a tick.
constexpr double kTicksPerTick = -1.0;
}  // namespace update_blocks

// (float)((double)value +- K) into `dest` through f8 and f10.
Single stepped_scale(RecordedRoutine& r, const EffectPool& pool, const Single& value, const Double& step,
                     unsigned dest) {
    const Double wide = r.let(8, to_double(value));
    const Double moved_scale = pool.rising ? r.let(10, wide + step) : r.let(10, wide - step);
    return r.let(dest, to_single(moved_scale));
}

void update(RecordedRoutine& r, const EffectPool& pool, std::uint32_t routine) {
    using namespace update_blocks;
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    const Gpr n = r.gpr(reg::a0);
    Gpr offset = r.let(reg::t9, n << 3);
    const Gpr slots = address_of(r, reg::t0, pool.slots);
    const Gpr slot = r.let(reg::s0, offset + slots);
    const Gpr object = object_of(r, reg::v1, n);
    // 1. One tick less, as an unsigned halfword.
    const Gpr ticks = r.lhu(reg::t1, velm_s21_effect_slot::kTicks, slot);
    r.sh(r.let(reg::t2, ticks - 1), velm_s21_effect_slot::kTicks, slot);
    const Gpr left = r.lh(reg::t3, velm_s21_effect_slot::kTicks, slot);
    const Gpr spent = r.unreported_result(reg::at, left.s32() < 1 ? 1 : 0);  // slti
    const bool expired = r.branch(spent.u32() != 0, kExpired, [&] { r.lui(reg::at, mips::high(pool.scale_step)); });
    if (!expired) {
        // 3. The object scale and the height by the pool's steps, stored x, y, z, height.
        const Double step = r.ldc1(4, mips::low(pool.scale_step), r.gpr(reg::at));
        const Single x = stepped_scale(r, pool, r.lwc1(6, velm_object_record::kScale, object), step, 16);
        const Single y = stepped_scale(r, pool, r.lwc1(18, velm_object_record::kScaleY, object), step, 6);
        const Single z = stepped_scale(r, pool, r.lwc1(18, velm_object_record::kScaleZ, object), step, 0);
        constexpr std::int32_t kHeight = velm_object_record::kWorldPositionY;
        const Single height = r.lwc1(2, kHeight, object);
        r.lui(reg::at, std::bit_cast<std::uint32_t>(pool.rising ? kRisingStep : kSinkingStep));
        const Single height_step = r.mtc1(r.gpr(reg::at), 12);
        const Single moved_height = pool.rising ? r.let(14, height + height_step) : r.let(14, height - height_step);
        r.swc1(x, velm_object_record::kScale, object, {1});
        r.swc1(y, velm_object_record::kScaleY, object, {1});
        r.swc1(z, velm_object_record::kScaleZ, object, {1});
        r.swc1(moved_height, kHeight, object, {1});
        store_site(r, routine, routine + kTicksReload);
        const std::uint32_t reload = mips::lh(reg::v0, velm_s21_effect_slot::kTicks, reg::s0);
        if (pool.rising) {
            velm_native_minigame_value_hint(r.rdram(), r.ctx(), reload, kTicksPerTick);
        }
        // The model at ticks x M.
        const Gpr t = r.lh(reg::v0, velm_s21_effect_slot::kTicks, slot);
        const Double wide_t = r.let(8, to_double(r.mtc1_word(t, 4)));
        r.lui(reg::at, mips::high(pool.model_scale));
        const Double factor = r.ldc1(10, mips::low(pool.model_scale), r.gpr(reg::at));
        const Single model_scale = r.let(16, to_single(r.let(18, wide_t * factor)));
        r.mfc1(reg::a2, model_scale);
        r.let(reg::a0, moved(object));
        r.call(s0::fn::velm_object_part_set_scale, velm_object_part_set_scale, CallFlag::dropped,
               [&] { r.let(reg::a1, moved(zero)); });
        r.jump(kDone);
    } else {
        // 2. Hidden and freed.
        part_setter(r, object, s0::fn::velm_object_part_set_hidden, velm_object_part_set_hidden,
                    [&] { r.li(reg::a2, 1); });
        r.sh(zero, velm_s21_effect_slot::kTicks, slot);
        r.sh(zero, velm_s21_effect_slot::kActive, slot);
        r.sw(r.li(reg::t4, kFree), velm_s21_effect_slot::kOwner, slot);
    }
    r.at(kDone);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}

}  // namespace effect_objects

void velm_s21_rising_effect_create(std::uint8_t* rdram, guest_context* ctx) {
    effect_objects::create(rdram, ctx, effect_objects::kRising);
}

void velm_s21_rising_effect_update(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_rising_effect_update);
    effect_objects::update(r, effect_objects::kRising, fn::velm_s21_rising_effect_update);
}

void velm_s21_rising_effect_draw(std::uint8_t* rdram, guest_context* ctx) {
    effect_objects::draw(rdram, ctx, effect_objects::kRising);
}

void velm_s21_rising_effect_spawn(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_rising_effect_spawn);
    effect_objects::spawn(r, effect_objects::kRising);
}

void velm_s21_sinking_effect_create(std::uint8_t* rdram, guest_context* ctx) {
    effect_objects::create(rdram, ctx, effect_objects::kSinking);
}

void velm_s21_sinking_effect_update(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_sinking_effect_update);
    effect_objects::update(r, effect_objects::kSinking, fn::velm_s21_sinking_effect_update);
}

void velm_s21_sinking_effect_draw(std::uint8_t* rdram, guest_context* ctx) {
    effect_objects::draw(rdram, ctx, effect_objects::kSinking);
}

void velm_s21_sinking_effect_spawn(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_sinking_effect_spawn);
    effect_objects::spawn(r, effect_objects::kSinking);
}

// Object 10, which every view draws while its state word is set; nothing moves it.
void velm_s21_showcase_object_create(std::uint8_t* rdram, guest_context* ctx) {
    using namespace effect_objects;
    const velm_object_record object{rdram, s0::objects::record(kShowcaseObject)};
    object.state = velm_object_record::kActive;
    load_model(rdram, ctx, object.address(), kShowcaseModel);
    object.scale_x = kShowcaseScale;
    object.scale_y = kShowcaseScale;
    object.scale_z = kShowcaseScale;
}
