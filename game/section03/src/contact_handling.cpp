// The contact handling. What a kind does with a contact is its own contact routine's business,
// reached by the descriptor's word as the game reaches it (a stage overlay's kind names its own).
#include "game/section03/contact_handling.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/damaged_data.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_detection.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/pickup_states.h"
#include "game/section03/player_records.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
using game::section00::kProgressWord;

namespace {

// The item each pickup kind adds to, from kind 123 on; the kinds before give kind - 111.
constexpr std::int16_t kFirstListedPickupKind = 123;
constexpr std::int32_t kListedPickupItems[] = {17, 15, 12, 14, 16, 13};
// The kinds whose contact the player's parameters mark.
constexpr std::int16_t kMarkedKindFirst = 380;
constexpr std::int16_t kMarkedKindSecond = 381;
// Kinds that take projectile damage only from one contact type.
constexpr std::int16_t kKind392 = 392;
constexpr std::int16_t kKind392Hurt = 12;
constexpr std::int16_t kKind451 = 451;
constexpr std::int16_t kKind475 = 475;
constexpr std::int16_t kKinds451And475Hurt = 15;
constexpr std::int8_t kDeflectsHarmlessHits = -2;
constexpr const char* kContactHandle = "velm_object_contact_handle";

velm_object_record record_of_slot(const GuestMemory& mem, std::int32_t slot) {
    return velm_object_record{mem, object_record_address(slot)};
}

velm_object_work work_of(const GuestMemory& mem, const velm_object_record& record) {
    return velm_object_work{mem, record.work};
}

velm_object_kind kind_of(const GuestMemory& mem, const velm_object_record& record) {
    return velm_object_kind{mem, object_kind_address(work_of(mem, record).kind)};
}

// The work block of a record the contact reaches through data a mod may patch (an argument, an
// owner's slot number): a record outside guest RAM, or one whose work word is 0 or names no block
// there, would be read and written through as the console cannot.
velm_object_work checked_work(const GuestMemory& mem, std::uint32_t record, const char* routine) {
    if (!guest_range_in_rdram(record, kObjectRecordSize)) {
        game::section00::damaged_data_fatal("%s: the object record at 0x%08X is not in guest RAM", routine,
                                            static_cast<unsigned>(record));
    }
    const std::uint32_t work = velm_object_record{mem, record}.work;
    if (!guest_range_in_rdram(work, kObjectWorkSize)) {
        game::section00::damaged_data_fatal("%s: the object at 0x%08X has its work block at 0x%08X, outside guest RAM",
                                            routine, static_cast<unsigned>(record), static_cast<unsigned>(work));
    }
    return velm_object_work{mem, work};
}

// The touched object's owner, which takes its contacts; the hit-part word names the object's
// place among the owner's parts.
std::uint32_t owner_of(const GuestMemory& mem, const velm_object_record& touched, const char* routine) {
    const std::int16_t owner_slot = checked_work(mem, touched.address(), routine).parent;
    if (owner_slot == -1) {
        mem.set_s32(kHitPart, kNoHitPart);
        return touched.address();
    }
    const std::uint32_t owner = object_record_address(owner_slot);
    const velm_object_work owner_work = checked_work(mem, owner, routine);
    const auto touched_slot = static_cast<std::int32_t>((touched.address() - kObjectRecords) / kObjectRecordSize);
    for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
        if (owner_work.child[k] == touched_slot) {
            mem.set_s32(kHitPart, k);
        }
    }
    return owner;
}

void run_contact_routine(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::int32_t code) {
    const GuestMemory mem{rdram};
    const velm_object_record object{mem, record};
    mem.set_u32(kCurrentObject, object.address());
    mem.set_u32(kCurrentWork, object.work);
    mem.set_s32(kContactCode, code);
    GuestCall{rdram, ctx}.call_at(kind_of(mem, object).contact_routine);
}

bool takes_damage(std::int16_t kind, std::int16_t contact_type) {
    if (kind == kKind451 || kind == kKind475) {
        return contact_type == kKinds451And475Hurt;
    }
    if (kind == kKind392) {
        return contact_type == kKind392Hurt;
    }
    return true;
}

std::int32_t pickup_item(std::int16_t kind) {
    return kind < kFirstListedPickupKind ? kind - kFirstPickupKind : kListedPickupItems[kind - kFirstListedPickupKind];
}

}  // namespace

void velm_object_contact_handle(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const velm_object_record touched{mem, args.u32(0)};
    const velm_object_work touched_work = checked_work(mem, touched.address(), kContactHandle);
    if (touched_work.hit_flash > 1) {
        return;
    }
    const std::uint32_t owner = owner_of(mem, touched, kContactHandle);
    const bool own_hit_points = touched_work.parent == -1 || kind_of(mem, touched).parts_own_hit_points != 0;
    const velm_object_record target{mem, own_hit_points ? touched.address() : owner};
    const velm_object_work target_work = work_of(mem, target);
    const velm_object_work projectile = checked_work(mem, args.u32(1), kContactHandle);
    projectile.contact_flag = 0;
    if (touched_work.kind_value_e4 < touched_work.field_e0) {
        return;
    }
    std::int32_t code;
    if (target_work.contact_handling != 0) {
        code = kContactNoDamage;
        projectile.contact_flag = 1;
    } else {
        const bool damage = takes_damage(target_work.kind, target_work.contact_type);
        const bool hit_points_left = target_work.hit_points >= 1;
        if (damage && hit_points_left) {
            target_work.hit_points = static_cast<std::int16_t>(target_work.hit_points - 1);
        }
        if ((!damage || !hit_points_left) && kind_of(mem, target).hit_points == kDeflectsHarmlessHits) {
            projectile.contact_flag = 1;
        }
        code = target_work.hit_points == 0 ? kContactHitPointsGone : kContactHit;
    }
    run_contact_routine(rdram, ctx, owner, code);
}

void velm_player_touch_object(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record touched{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record owner{mem, owner_of(mem, touched, "velm_player_touch_object")};
    mem.set_u32(kCurrentObject, owner.address());
    mem.set_u32(kCurrentWork, owner.work);
    if (kind_of(mem, owner).examined == 0) {
        const std::int16_t damage = work_of(mem, touched).kind_value_d2;
        std::int16_t flash = kPlayerTouchedNegative;
        if (damage >= 1) {
            GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(-damage)).call(velm_player_health_add);
            flash = kPlayerHurt;
        } else if (damage == 0) {
            flash = kPlayerTouchedHarmless;
        }
        work_of(mem, player_record(mem)).hit_flash = flash;
        run_contact_routine(rdram, ctx, owner.address(), kContactTouched);
        return;
    }
    if (message_pending(rdram, ctx) || (mem.u16(game::section00::kCurrentPadNewlyPressed) & osemu::kContButtonB) == 0 ||
        GuestCall{rdram, ctx}.call(velm_player_in_free_state).v0() == 0) {
        return;
    }
    run_contact_routine(rdram, ctx, owner.address(), kContactExamined);
    if (!message_pending(rdram, ctx)) {
        return;
    }
    // The world freezes behind the message the routine opened; the examined object and its parts
    // keep running.
    GuestCall{rdram, ctx}.arg(0).call(velm_world_set_running);
    for (std::int32_t slot = kFirstWorldObjectSlot; slot <= kLastWorldObjectSlot; ++slot) {
        const velm_object_record candidate = record_of_slot(mem, slot);
        if (candidate.state == velm_object_record::kFree || candidate.address() != owner.address()) {
            continue;
        }
        GuestCall{rdram, ctx}.arg(1).arg(owner.address()).call(velm_object_set_running);
        const velm_object_work owner_work = work_of(mem, owner);
        for (std::int32_t k = 0; k < velm_object_work::kLinks; ++k) {
            if (owner_work.child[k] != -1) {
                GuestCall{rdram, ctx}
                    .arg(1)
                    .arg(object_record_address(owner_work.child[k]))
                    .call(velm_object_set_running);
            }
        }
        break;
    }
}

void velm_s3_801DD7CC(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record pickup{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t kind = work_of(mem, pickup).kind;
    if (kind >= kFirstPickupKind && kind <= kLastPickupKind) {
        GuestCall{rdram, ctx}.arg(pickup_item(kind)).arg(1).call_at(game::section01::fn::velm_item_count_add);
    }
    run_contact_routine(rdram, ctx, pickup.address(), kContactTouched);
}

void velm_player_contact_dispatch(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(kProgressWord, kStepPlayerContact);
    const velm_object_record player = player_record(mem);
    if (player.state == velm_object_record::kFree) {
        return;
    }
    const velm_object_work player_work = work_of(mem, player);
    if (player_work.contact_slot == kNoContact) {
        return;
    }
    const velm_object_record touched = record_of_slot(mem, player_work.contact_slot);
    const std::int16_t kind = work_of(mem, touched).kind;
    velm_player_params{mem, mem.u32(kPlayerParameters)}.delayed_hit =
        kind == kMarkedKindFirst || kind == kMarkedKindSecond ? 1 : 0;
    const guest_func handler =
        player_work.contact_type == contact_type::kPickup ? velm_s3_801DD7CC : velm_player_touch_object;
    GuestCall{rdram, ctx}.arg(touched.address()).arg(player.address()).call(handler);
}

void velm_projectile_contacts_handle(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(kProgressWord, kStepProjectileContacts);
    for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd; ++slot) {
        const velm_object_record projectile = record_of_slot(mem, slot);
        if (projectile.state == velm_object_record::kFree) {
            continue;
        }
        const std::int16_t touched = work_of(mem, projectile).contact_slot;
        if (touched != kNoContact) {
            GuestCall{rdram, ctx}
                .arg(object_record_address(touched))
                .arg(projectile.address())
                .call(velm_object_contact_handle);
        }
    }
}
