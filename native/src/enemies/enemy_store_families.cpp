// The float-store families of the sections whose terms have no native home yet.

#include "enemy_store_families.h"

#include "enemy_sections.h"
#include "enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"

#include "runtime/guest_memory.h"

namespace velm::native_enemy {

namespace enemy_store_families {

namespace rom = enemy_section;
using namespace enemy_term_steps;

bool section11_copy(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != rom::k11 || (id.kind != 318 && id.kind != 319)) {
        return false;
    }
    const GuestMemory mem{rdram};
    switch (pc) {
        case 0x8022E250: {
            const std::uint32_t heading = id.work + kWorkHeadingOffset;
            const float end = guest_fpr_s(ctx, 0);
            if (native_enemy_find_recorded_current(rdram, static_cast<std::int32_t>(heading)) != nullptr) {
                rerecord(rdram, heading, end);
            } else if (mem.s16(id.work + 56) == 0 && mem.s16(id.work + 52) == 0) {
                record_turn(mem, heading, end);
            }
            return true;
        }
        case 0x8022E850:
            rerecord(rdram, id.work + kWorkHeadingOffset, without_full_turn(guest_fpr_s(ctx, 0)));
            return true;
        case 0x8022E7F8:
            rerecord(rdram, id.work + kWorkPitchOffset, guest_fpr_s(ctx, 12));
            return true;
        case 0x8022E81C:
            rerecord(rdram, id.work + kWorkPitchOffset, without_full_turn(guest_fpr_s(ctx, 0)));
            return true;
        default:
            return false;
    }
}

}  // namespace enemy_store_families

bool native_enemy_family_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                               std::uint32_t pc) {
    return enemy_store_families::section11_copy(rdram, ctx, id, pc);
}

}  // namespace velm::native_enemy
