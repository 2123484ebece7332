// The preview drives an object natively only where its kind, its descriptor's routines, the loaded
// sections, its state and its motion are ones the native path understands.
#include "native/preview/object_support.h"

#include "native/enemies/enemy_kinds.h"
#include "native/model_simulation.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_section_home.h"
#include "native/preview/preview_state.h"
#include "native/preview/preview_world.h"
#include "native/preview/snapshot_records.h"

#include "game/section00/resource_manager.h"
#include "game/section03/effect_routines.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace object_support {

namespace s3 = game::section03;

// The world's kinds, as its home tells them apart.
const WorldKind& world_kind(std::int32_t kind) { return native_preview_world().kind(kind); }
const WorldKind& world_kind_of(WorldKindClass kind_class) { return native_preview_world().first_kind_of(kind_class); }
std::int32_t carried_kind() { return native_preview_world().carried_kind; }

constexpr std::uint32_t kCommonRoutine = s3::fn::velm_object_update_none;

constexpr std::int32_t kCarryState = 100;

// The carrier and partner pair the homes list.
std::int32_t carrier_kind() { return native_preview_role_kind(PreviewKindRole::carrier); }
std::int32_t partner_kind() { return native_preview_role_kind(PreviewKindRole::partner); }

bool of_class(std::int32_t kind, WorldKindClass kind_class) { return world_kind(kind).kind_class == kind_class; }

constexpr std::uint32_t kMinusFive = 0xC0A00000;  // -5.0f

std::uint32_t pool_index(std::uint32_t record) { return (record - s3::kObjectRecords) / s3::kObjectRecordSize; }

bool in_world_slots(std::int32_t slot) { return slot >= 30 && slot <= 599; }

bool registered(std::uint32_t model) { return model_serial(model) != 0; }

// The views the rules read: an object record, its work block, its kind and the kind's descriptor.
struct ObjectView {
    GuestMemory mem;
    std::uint32_t object;
    std::uint32_t work;
    std::int32_t kind;
    std::int32_t state;

    ObjectView(std::uint8_t* rdram, std::uint32_t record)
        : mem{rdram},
          object{record},
          work{mem.u32(record + velm_object_record::kWork)},
          kind{valid_work_address(work) ? mem.s16(velm_object_work{mem, work}.kind.address()) : -1},
          state{mem.s32(record + velm_object_record::kState)} {}

    std::uint32_t model() const { return mem.u32(object + velm_object_record::kPartHandles); }
    velm_object_record record() const { return {mem, object}; }
    velm_object_work block() const { return {mem, work}; }
    s3::velm_object_kind descriptor() const { return s3::object_kind(mem, kind); }
    // A float's bits: the rules tell +0.0 from -0.0 and compare exact patterns.
    std::uint32_t bits(const GuestField<float>& value) const { return mem.u32(value.address()); }
    bool zero(const GuestField<float>& value) const { return bits(value) == 0; }
    bool row(const WorldKind& expected) const {
        const s3::velm_object_kind d = descriptor();
        return d.per_frame_routine == expected.per_frame && d.contact_routine == expected.contact;
    }
};

ObjectView linked(const ObjectView& view, std::int32_t slot) {
    return ObjectView{view.mem.rdram(), s3::object_record_address(slot)};
}

bool at_most_one(std::int16_t value) { return value <= 1; }
bool zero_or_one(std::int16_t value) { return value == 0 || value == 1; }

bool zero_either_sign(const ObjectView& p, const GuestField<float>& value) {
    return (p.bits(value) & 0x7FFFFFFFu) == 0;
}

bool no_velocity(const ObjectView& p) {
    return p.zero(p.block().velocity_x) && p.zero(p.block().velocity_y) && p.zero(p.block().velocity_z);
}

bool scale_matches(const ObjectView& p) {
    const float scale = p.record().scale_x;
    return std::isfinite(scale) && scale > 0.0f && scale == p.record().scale_y && scale == p.record().scale_z &&
           scale == p.block().shadow_size;
}

// The scatter count at work +0x00: a finite even whole number 2..20.
bool scatter_count(const ObjectView& p) {
    const float count = p.block().speed;
    return std::isfinite(count) && count >= 2.0f && count <= 20.0f && std::floor(count) == count &&
           std::fmod(count, 2.0f) == 0.0f;
}

// A count other than the game's own belongs to a scatter the preview forecast: it holds only while
// that scatter's snapshot still describes the pickup and expects this count.
bool forecast_count(std::uint8_t* rdram, const ObjectView& p) {
    const std::optional<std::uint32_t> slot = world_object_slot(p.object);
    if (!slot) {
        return false;
    }
    const PickupScatterSnapshot& snapshot = snapshot_tables().scatter[*slot];
    constexpr std::size_t kCountField = 3;  // work +0x00 among the scatter fields
    return snapshot.active && native_snapshot_identity_holds(rdram, snapshot.head) &&
           snapshot.scatter.expected[kCountField] == p.bits(p.block().speed);
}

bool pickup_mode_holds(std::uint8_t* rdram, const ObjectView& p) {
    const std::int32_t n = p.state;
    if (n == 1 && zero_either_sign(p, p.block().velocity_x) && zero_either_sign(p, p.block().velocity_y) &&
        zero_either_sign(p, p.block().velocity_z)) {
        return true;
    }
    if (p.block().first_call != 1) {
        return false;
    }
    switch (n) {
        case 5:
        case 6: {
            const std::uint32_t rise = p.bits(p.block().velocity_y);
            const bool rise_ok = n == 5 ? rise == 0 || p.block().velocity_y == 5.0f : p.block().velocity_y == -1.0f;
            return at_most_one(p.block().hit_flash) && p.zero(p.block().velocity_x) && p.zero(p.block().velocity_z) &&
                   scale_matches(p) && rise_ok;
        }
        case 7: {
            const float swell = p.block().target_scale;
            const float step = p.block().value_float[5];
            return at_most_one(p.block().hit_flash) && no_velocity(p) && std::isfinite(swell) && swell > 0.0f &&
                   swell < 36.0f && std::isfinite(step) && step > 0.0f && step <= 1.0f;
        }
        case 8: {
            const std::int16_t phase = p.block().counter[0];
            const std::int16_t angle = p.block().counter[1];
            const std::int16_t turn = p.block().counter[8];
            return at_most_one(p.block().hit_flash) && no_velocity(p) && phase <= 1 && angle >= 0 && turn >= 1 &&
                   turn <= 359 && (phase == 0 ? angle < 90 : angle < turn);
        }
        case 4:
            return zero_or_one(p.block().hit_flash) && p.block().counter[0] <= 89 && no_velocity(p);
        case 2: {
            const float fall = p.block().velocity_y;
            const bool falling =
                p.block().counter[0] == 1 && p.block().parent == -1 && zero_or_one(p.block().hit_flash) &&
                p.zero(p.block().velocity_x) && p.zero(p.block().velocity_z) && p.block().gravity == 2.0f &&
                std::isfinite(p.record().y.get()) && std::isfinite(fall) && fall >= -48.0f && fall <= 0.0f;
            const bool attached = p.block().counter[0] == 0 && at_most_one(p.block().hit_flash) &&
                                  p.zero(p.block().velocity_x) && p.zero(p.block().velocity_y) &&
                                  p.bits(p.block().velocity_z) == p.bits(p.block().velocity_y) &&
                                  native_preview_pickup_parent(rdram, p.object, p.work) != 0;
            return falling || attached;
        }
        case 3:
            return p.block().counter[0] <= 5 && p.block().parent == -1 && at_most_one(p.block().hit_flash) &&
                   p.zero(p.block().velocity_y) && (scatter_count(p) || forecast_count(rdram, p)) &&
                   std::isfinite(p.block().heading.get()) && std::isfinite(p.record().rotation_y.get()) &&
                   std::isfinite(p.record().x.get()) && std::isfinite(p.record().y.get()) &&
                   std::isfinite(p.record().z.get()) && std::isfinite(p.block().velocity_x.get()) &&
                   std::isfinite(p.block().velocity_z.get());
        case 1:
            return native_preview_pickup_hovering(rdram, p.object, p.work);
        case 10:
            return true;
        default:
            return false;
    }
}

bool pickup_supported(std::uint8_t* rdram, const ObjectView& p) {
    return pickup_mode_holds(rdram, p) && valid_model(p.model()) && p.row(world_kind(p.kind));
}

bool holder_supported(const ObjectView& p) {
    return p.state == 10 && p.block().first_call == 1 && valid_model(p.model()) &&
           p.row(world_kind_of(WorldKindClass::burst_piece));
}

bool rising_pickup_supported(const ObjectView& p) {
    return p.state == 1 && p.block().first_call == 1 && p.block().draw_variant == 1 && p.zero(p.block().velocity_x) &&
           p.zero(p.block().velocity_z) && p.bits(p.block().velocity_y) == kMinusFive && p.block().grow_mode == 0 &&
           p.block().hit_flash == 0 && valid_model(p.model()) && p.row(world_kind_of(WorldKindClass::sparkle_fall));
}

bool town_character_supported(const ObjectView& p) {
    const PreviewSectionHome* home = native_preview_kind_home(p.kind, PreviewKindRole::town_character);
    if (home == nullptr || home->town_state_driven == nullptr ||
        !home->town_state_driven(p.mem.rdram(), p.kind, p.state)) {
        return false;
    }
    return native_preview_kind_section_loaded(p.kind, PreviewKindRole::town_character) && registered(p.model()) &&
           p.descriptor().per_frame_routine == native_town_kind_routine(p.kind);
}

bool character_supported(std::uint8_t* rdram, const ObjectView& p) {
    if (p.state == kCarryState) {
        return native_preview_character_carry_supported(rdram, p.object);
    }
    if ((p.state >= 1 && p.state <= 3) ||
        native_preview_kind_further_state(p.kind, PreviewKindRole::character, p.state)) {
        return p.descriptor().per_frame_routine == native_preview_character_routine(p.kind) &&
               native_preview_kind_section_loaded(p.kind, PreviewKindRole::character);
    }
    return false;
}

bool carried_supported(std::uint8_t* rdram, const ObjectView& p) {
    const std::int16_t slot = p.block().parent;
    if (in_world_slots(slot)) {
        const ObjectView carrier = linked(p, slot);
        if (valid_work_address(carrier.work)) {
            if (carrier.kind == carrier_kind()) {
                return native_preview_carrier_pair_supported(rdram, p.object);
            }
            if (native_preview_character_routine(carrier.kind) != 0) {
                return native_preview_character_carry_supported(rdram, p.object);
            }
        }
    }
    return p.descriptor().per_frame_routine == world_kind(carried_kind()).per_frame;
}

bool in(std::int32_t k, std::int32_t low, std::int32_t high) { return k >= low && k <= high; }

// The kinds whose per-frame routine is the common one.
bool common_kind(std::int32_t k) {
    return of_class(k, WorldKindClass::common) || of_class(k, WorldKindClass::projectile);
}

// The partner of a carrier: the slot its work names, searched forward only.
bool partner_matches(const ObjectView& carrier, const ObjectView& partner, std::int32_t partner_kind) {
    const auto carrier_slot = static_cast<std::int16_t>(pool_index(carrier.object));
    return valid_work_address(partner.work) && partner.state == 1 && partner.kind == partner_kind &&
           partner.block().parent == carrier_slot && partner.block().group[0] == carrier_slot &&
           partner.block().child_position == 0 &&
           carrier.block().group[0] == static_cast<std::int16_t>(pool_index(partner.object)) &&
           game::section03::velm_object_work{partner.mem, partner.work}.frozen ==
               game::section03::velm_object_work{carrier.mem, carrier.work}.frozen &&
           registered(partner.model());
}

}  // namespace object_support

using namespace object_support;

bool native_preview_has_enemy_row(std::uint8_t* rdram, std::uint32_t object) {
    return native_enemy::native_enemy_actor_has_direct_row(rdram, object) ||
           native_enemy::native_enemy_actor_has_section_rows(rdram, object);
}

bool valid_object_address(std::uint32_t address) {
    return address % 4 == 0 && address >= kGuestRamBase && address <= 0x807FFF34u;
}

bool valid_work_address(std::uint32_t address) {
    return address % 4 == 0 && address >= kGuestRamBase && address <= 0x807FFF24u;
}

bool valid_model(std::uint32_t model) {
    return model % 4 == 0 && model >= kGuestRamBase && model <= 0x807FFF7Cu && registered(model) &&
           !model_born_natively(model);
}

std::uint32_t native_preview_character_routine(std::int32_t kind) {
    return native_preview_kind_routine(kind, PreviewKindRole::character);
}

bool native_preview_is_world_object(std::uint8_t* rdram, std::uint32_t object) {
    if (!world_object_slot(object)) {
        return false;
    }
    const GuestMemory mem{rdram};
    return mem.s32(object + velm_object_record::kState) != 0 &&
           valid_work_address(mem.u32(object + velm_object_record::kWork));
}

bool native_preview_projectile_kind_supported(std::uint8_t* rdram, std::uint32_t record) {
    if (!native_guest_range_in_rdram(record, 204)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(record + velm_object_record::kWork);
    if (!native_guest_range_in_rdram(work, 0xDC)) {
        return false;
    }
    const std::int32_t kind = mem.s16(velm_object_work{mem, work}.kind.address());
    return native_preview_world().projectile_routine_holds(mem, kind);
}

bool native_preview_plain_projectile(std::uint8_t* rdram, std::uint32_t record) {
    if (!native_preview_projectile_kind_supported(rdram, record)) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::int32_t kind = velm_object_work{mem, mem.u32(record + velm_object_record::kWork)}.kind;
    return world_kind(kind).plain_projectile;
}

bool native_preview_common_routine_object(std::uint8_t* rdram, std::uint32_t object) {
    if (!valid_object_address(object)) {
        return false;
    }
    const ObjectView p{rdram, object};
    return valid_work_address(p.work) && !native_preview_has_enemy_row(rdram, object) && common_kind(p.kind) &&
           p.descriptor().per_frame_routine == kCommonRoutine;
}

bool native_preview_object_supported(std::uint8_t* rdram, std::uint32_t object) {
    if (!valid_object_address(object)) {
        return false;
    }
    const ObjectView p{rdram, object};
    if (!valid_work_address(p.work)) {
        return false;
    }
    if (native_preview_has_enemy_row(rdram, object)) {
        return true;
    }
    const std::int32_t k = p.kind;
    const std::uint32_t routine = p.descriptor().per_frame_routine;
    if (common_kind(k)) {
        return routine == kCommonRoutine;
    }
    if (k == carried_kind()) {
        return carried_supported(rdram, p);
    }
    if (const std::uint32_t plain = native_preview_kind_routine(k, PreviewKindRole::plain); plain != 0) {
        return routine == plain && native_preview_kind_section_loaded(k, PreviewKindRole::plain);
    }
    if (k == carrier_kind() || k == partner_kind()) {
        return native_preview_carrier_pair_supported(rdram, object);
    }
    switch (world_kind(k).kind_class) {
        case WorldKindClass::area_marker:
        case WorldKindClass::framed:
            return routine == world_kind(k).per_frame;
        case WorldKindClass::pickup:
            return pickup_supported(rdram, p);
        case WorldKindClass::twinkle:
            return native_preview_linked_pickup_supported(rdram, object, p.work);
        case WorldKindClass::burst_piece:
            return holder_supported(p);
        case WorldKindClass::sparkle_fall:
            return rising_pickup_supported(p);
        default:
            break;
    }
    if (native_preview_kind_home(k, PreviewKindRole::town_character) != nullptr) {
        return town_character_supported(p);
    }
    if (native_preview_character_routine(k) != 0) {
        return character_supported(rdram, p);
    }
    return false;
}

bool native_preview_pickup_hovering(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work) {
    const GuestMemory mem{rdram};
    const std::int32_t kind = mem.s16(velm_object_work{mem, work}.kind.address());
    const auto finite = [&](std::uint32_t address) { return std::isfinite(mem.f32(address)); };
    return of_class(kind, WorldKindClass::pickup) && mem.s32(object + velm_object_record::kState) == 1 &&
           mem.s16(velm_object_work{mem, work}.parent.address()) == -1 &&
           zero_or_one(mem.s16(velm_object_work{mem, work}.hit_flash.address())) &&
           finite(velm_object_record{mem, object}.rotation_y.address()) &&
           finite(object + velm_object_record::kWorldPosition) &&
           finite(object + velm_object_record::kWorldPositionY) &&
           finite(object + velm_object_record::kWorldPositionZ) &&
           finite(velm_object_work{mem, work}.velocity_x.address()) &&
           finite(velm_object_work{mem, work}.velocity_y.address()) &&
           finite(velm_object_work{mem, work}.velocity_z.address());
}

std::uint32_t native_preview_pickup_parent(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work) {
    const GuestMemory mem{rdram};
    const std::int16_t slot = mem.s16(velm_object_work{mem, work}.parent.address());
    if (!in_world_slots(slot)) {
        return 0;
    }
    const ObjectView parent{rdram, s3::object_record_address(slot)};
    if (parent.object >= object || parent.state == 0 || !valid_model(parent.model()) ||
        !valid_work_address(parent.work)) {
        return 0;
    }
    const std::int32_t kind = mem.s16(velm_object_work{mem, work}.kind.address());
    if (of_class(parent.kind, WorldKindClass::burst_piece)) {
        if (!native_preview_object_supported(rdram, parent.object)) {
            return 0;
        }
    } else if (const PreviewPickupCarrier* carrier = native_preview_pickup_carrier(parent.kind)) {
        if (std::find(carrier->pickup_kinds.begin(), carrier->pickup_kinds.end(), kind) ==
                carrier->pickup_kinds.end() ||
            parent.state != carrier->state || parent.block().first_call != 1 || parent.block().counter[0] != 0 ||
            velm_object_work{mem, work}.child_position != 0 ||
            parent.block().child[0] != static_cast<std::int16_t>(pool_index(object)) ||
            !native_enemy::native_enemy_actor_has_direct_row(rdram, parent.object)) {
            return 0;
        }
    } else {
        return 0;
    }
    const velm_object_record held_by = parent.record();
    for (const float value :
         {held_by.rotation_x.get(), held_by.rotation_y.get(), held_by.x.get(), held_by.y.get(), held_by.z.get()}) {
        if (!std::isfinite(value)) {
            return 0;
        }
    }
    return parent.object;
}

bool native_preview_linked_pickup_supported(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work) {
    const ObjectView p{rdram, object};
    if (!native_preview_is_world_object(rdram, object) || p.state != 1 || p.work != work || p.block().first_call != 1 ||
        p.block().draw_variant != 1 || p.block().grow_mode != 0 || p.block().scaled != 0 || p.block().hit_flash != 0 ||
        !valid_model(p.model()) || !p.row(world_kind_of(WorldKindClass::twinkle)) || !no_velocity(p)) {
        return false;
    }
    const std::int16_t slot = p.block().parent;
    const std::int16_t entry = p.block().counter[8];
    if (!in_world_slots(slot) || entry < 0 || entry > 2) {
        return false;
    }
    const ObjectView holder = linked(p, slot);
    return holder.state != 0 && valid_work_address(holder.work) && of_class(holder.kind, WorldKindClass::pickup) &&
           holder.block().child[static_cast<std::uint32_t>(entry)] == static_cast<std::int16_t>(pool_index(object)) &&
           registered(holder.model());
}

bool native_preview_carrier_pair_supported(std::uint8_t* rdram, std::uint32_t object) {
    if (!native_preview_is_world_object(rdram, object)) {
        return false;
    }
    const std::int32_t carrier = carrier_kind();
    const std::int32_t partner = partner_kind();
    const ObjectView a{rdram, object};
    std::uint32_t carrier_record = object;
    if (a.kind != carrier) {
        const std::int16_t slot = a.block().parent;
        if ((a.kind != carried_kind() && a.kind != partner) || a.state != 1 || !in_world_slots(slot) ||
            s3::object_record_address(slot) >= object) {
            return false;
        }
        carrier_record = s3::object_record_address(slot);
    }
    const ObjectView g{rdram, carrier_record};
    if (!valid_work_address(g.work) || g.kind != carrier) {
        return false;
    }
    const std::int16_t mode = g.block().counter[8];
    const bool carrying = g.state == kCarryState && mode == 8;
    if (!carrying && !((g.state == 1 || g.state == 2) && (mode == 0 || mode == 4))) {
        return false;
    }
    if (!registered(g.model()) || !native_preview_kind_section_loaded(carrier, PreviewKindRole::carrier) ||
        s3::object_kind(GuestMemory{rdram}, carrier).per_frame_routine !=
            native_preview_kind_routine(carrier, PreviewKindRole::carrier)) {
        return false;
    }
    const std::int16_t partner_slot = g.block().child[0];
    if (partner_slot == -1) {
        return a.kind == carrier;
    }
    if (!in_world_slots(partner_slot) || s3::object_record_address(partner_slot) <= g.object ||
        (a.kind != carrier && s3::object_record_address(partner_slot) != object)) {
        return false;
    }
    const ObjectView partner_object = linked(g, partner_slot);
    const std::int32_t expected_partner = carrying ? carried_kind() : partner;
    return partner_matches(g, partner_object, expected_partner) &&
           s3::object_kind(GuestMemory{rdram}, expected_partner).per_frame_routine ==
               (carrying ? world_kind(carried_kind()).per_frame
                         : native_preview_kind_routine(partner, PreviewKindRole::partner));
}

bool native_preview_character_carry_supported(std::uint8_t* rdram, std::uint32_t object) {
    if (!native_preview_is_world_object(rdram, object)) {
        return false;
    }
    const ObjectView a{rdram, object};
    std::uint32_t carrier_record = object;
    if (native_preview_character_routine(a.kind) == 0) {
        const std::int16_t slot = a.block().parent;
        if (a.kind != carried_kind() || a.state != 1 || !in_world_slots(slot) ||
            s3::object_record_address(slot) >= object) {
            return false;
        }
        carrier_record = s3::object_record_address(slot);
    }
    const ObjectView c{rdram, carrier_record};
    if (!valid_work_address(c.work)) {
        return false;
    }
    const std::uint32_t routine = native_preview_character_routine(c.kind);
    const std::uint32_t second_part = velm_object_record{c.mem, c.object}.part_handle(1);
    if (routine == 0 || c.descriptor().per_frame_routine != routine || c.state != kCarryState ||
        !native_preview_kind_section_loaded(c.kind, PreviewKindRole::character) || !registered(c.model()) ||
        (second_part != 0 && !registered(second_part))) {
        return false;
    }
    const std::int16_t partner_slot = c.block().child[0];
    if (partner_slot == -1) {
        return object == c.object;
    }
    if (!in_world_slots(partner_slot) || s3::object_record_address(partner_slot) <= c.object ||
        (a.kind == carried_kind() && s3::object_record_address(partner_slot) != object)) {
        return false;
    }
    return partner_matches(c, linked(c, partner_slot), carried_kind()) &&
           s3::object_kind(GuestMemory{rdram}, carried_kind()).per_frame_routine ==
               world_kind(carried_kind()).per_frame;
}

}  // namespace velm::native_preview
