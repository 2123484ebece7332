// The pickup kinds' spawn and contact routines. A one-time pickup's event flag is the only record
// that it was collected: its spawn routine does not create it again once the flag is set, and its
// contact routine sets the flag before the pickup enters its collected state.
#include "game/section03/pickup_kinds.h"

#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/pickup_states.h"
#include "runtime/guest_call.h"

#include <cstdint>
#include <initializer_list>

using namespace game::section03;

namespace {

constexpr std::int16_t kNoRing = 0;
constexpr std::int16_t kRing = 1;

struct AreaFlag {
    std::int16_t area;
    std::int32_t flag;
};

class PickupKind {
public:
    PickupKind(std::uint8_t* rdram, guest_context* ctx) : rdram_(rdram), ctx_(ctx), mem_(rdram) {}

    bool flag(std::int32_t n) const {
        return GuestCall{rdram_, ctx_}.arg(n).call_at(game::section01::fn::velm_event_flag_test).v0() != 0;
    }
    void set_flag(std::int32_t n) const {
        GuestCall{rdram_, ctx_}.arg(n).call_at(game::section01::fn::velm_event_flag_set);
    }
    std::int16_t area() const { return game::section00::velm_game_state{mem_}.current_area_number; }
    // Parameter D of the spawn point: a one-time pickup's event flag.
    std::int16_t spawn_parameter() const { return velm_spawn_context{mem_, kSpawnContext}.parameter5; }

    std::uint32_t create(std::uint32_t list, std::int16_t ring) const {
        return GuestCall{rdram_, ctx_}.arg(list).arg(static_cast<std::int32_t>(ring)).call(velm_pickup_create).v0();
    }
    // Created with the spawn point's parameter kept as the pickup's.
    void create_keeping_parameter(std::uint32_t list, std::int16_t ring) const {
        const std::int16_t p = spawn_parameter();
        const std::uint32_t created = create(list, ring);
        if (created != 0) {
            velm_pickup_work{mem_, velm_object_record{mem_, created}.work}.parameter = p;
        }
    }
    // Created unless the current area is one of `areas` with its flag set.
    void create_unless_area_flag(std::uint32_t list, std::int16_t ring, std::initializer_list<AreaFlag> areas) const {
        for (const AreaFlag& a : areas) {
            if (a.area == area() && flag(a.flag)) {
                return;
            }
        }
        create(list, ring);
    }

    bool collected() const { return mem_.s32(kContactCode) == kContactTouched; }
    velm_pickup_work work() const { return velm_pickup_work{mem_, mem_.u32(kCurrentWork)}; }
    void set_area_flag(std::initializer_list<AreaFlag> areas) const {
        for (const AreaFlag& a : areas) {
            if (a.area == area()) {
                set_flag(a.flag);
                return;
            }
        }
    }
    void contact_default() const { GuestCall{rdram_, ctx_}.call(velm_pickup_contact_default); }

private:
    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;
};

void create(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::int16_t ring) {
    PickupKind{rdram, ctx}.create(list, ring);
}

void create_with_flag(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::int32_t flag) {
    const PickupKind k{rdram, ctx};
    if (!k.flag(flag)) {
        k.create(list, kRing);
    }
}

void collect_setting(std::uint8_t* rdram, guest_context* ctx, std::int32_t flag) {
    const PickupKind k{rdram, ctx};
    if (k.collected()) {
        k.set_flag(flag);
    }
    k.contact_default();
}

void collect_setting_by_area(std::uint8_t* rdram, guest_context* ctx, std::initializer_list<AreaFlag> areas) {
    const PickupKind k{rdram, ctx};
    if (k.collected()) {
        k.set_area_flag(areas);
    }
    k.contact_default();
}

}  // namespace

void velm_pickup_spawn_111(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, kDropListA, kNoRing); }
void velm_pickup_spawn_112(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, kDropListD, kNoRing); }
void velm_pickup_spawn_113(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, kPickup113List, kNoRing); }
void velm_pickup_spawn_114(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, kDropListB, kRing); }
void velm_pickup_spawn_115(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, kDropListC, kNoRing); }
void velm_pickup_spawn_116(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, 0x801FC7C4, kNoRing); }

void velm_pickup_spawn_117(std::uint8_t* rdram, guest_context* ctx) {
    const PickupKind k{rdram, ctx};
    if (!k.flag(k.spawn_parameter())) {
        k.create_keeping_parameter(kPickup117List, kNoRing);
    }
}

void velm_pickup_spawn_118(std::uint8_t* rdram, guest_context* ctx) {
    PickupKind{rdram, ctx}.create_unless_area_flag(kPickup118List, kRing, {{160, 25}, {163, 34}});
}

namespace {

// Kinds 119 and 122: a parameter of 0 names no flag and the pickup comes every time.
void create_once_by_parameter(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    const PickupKind k{rdram, ctx};
    const std::int16_t p = k.spawn_parameter();
    if (p == 0 || !k.flag(p)) {
        k.create_keeping_parameter(list, kRing);
    }
}

}  // namespace

void velm_pickup_spawn_119(std::uint8_t* rdram, guest_context* ctx) {
    create_once_by_parameter(rdram, ctx, kPickup119List);
}
void velm_pickup_spawn_120(std::uint8_t* rdram, guest_context* ctx) { create_with_flag(rdram, ctx, 0x801FC850, 68); }
void velm_pickup_spawn_121(std::uint8_t* rdram, guest_context* ctx) { create_with_flag(rdram, ctx, 0x801FC864, 70); }
void velm_pickup_spawn_122(std::uint8_t* rdram, guest_context* ctx) {
    create_once_by_parameter(rdram, ctx, 0x801FC878);
}

void velm_pickup_spawn_123(std::uint8_t* rdram, guest_context* ctx) {
    PickupKind{rdram, ctx}.create_unless_area_flag(0x801FC894, kNoRing, {{250, 84}, {251, 93}});
}

void velm_pickup_spawn_124(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, 0x801FC8B0, kNoRing); }
void velm_pickup_spawn_125(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, 0x801FC8CC, kNoRing); }

void velm_pickup_spawn_126(std::uint8_t* rdram, guest_context* ctx) {
    PickupKind{rdram, ctx}.create_unless_area_flag(0x801FC8E8, kRing, {{279, 108}, {281, 111}});
}

void velm_pickup_spawn_127(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, 0x801FC904, kNoRing); }
void velm_pickup_spawn_128(std::uint8_t* rdram, guest_context* ctx) { create(rdram, ctx, kPickup128List, kRing); }

void velm_pickup_contact_plain(std::uint8_t* rdram, guest_context* ctx) { PickupKind{rdram, ctx}.contact_default(); }

void velm_pickup_contact_param_flag(std::uint8_t* rdram, guest_context* ctx) {
    const PickupKind k{rdram, ctx};
    if (k.collected()) {
        k.set_flag(k.work().parameter);
    }
    k.contact_default();
}

void velm_pickup_contact_118(std::uint8_t* rdram, guest_context* ctx) {
    collect_setting_by_area(rdram, ctx, {{163, 34}, {160, 25}, {165, 30}});
}

void velm_pickup_contact_120(std::uint8_t* rdram, guest_context* ctx) { collect_setting(rdram, ctx, 68); }
void velm_pickup_contact_121(std::uint8_t* rdram, guest_context* ctx) { collect_setting(rdram, ctx, 70); }

void velm_pickup_contact_123(std::uint8_t* rdram, guest_context* ctx) {
    collect_setting_by_area(rdram, ctx, {{250, 84}, {251, 93}});
}

void velm_pickup_contact_125(std::uint8_t* rdram, guest_context* ctx) { collect_setting(rdram, ctx, 87); }

void velm_pickup_contact_126(std::uint8_t* rdram, guest_context* ctx) {
    collect_setting_by_area(rdram, ctx, {{279, 108}, {281, 111}});
}

void velm_pickup_frame(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_s3_core_801EC7D0); }
