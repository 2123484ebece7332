#include "native/enemies/enemy_guards.h"

#include "enemy_section_home.h"

#include "native/enemies/enemy_kinds.h"
#include "native/game_ram.h"

#include "game/section03/object_pool.h"
#include "runtime/native_hook_site.h"

namespace velm::native_enemy {

namespace {

constexpr std::uint32_t kDetachLastEntry = 14;

// The home whose twin main creature is of the kind, or null.
const EnemySectionHome* twin_home(std::int32_t kind) {
    for (const EnemySectionHome* home : native_enemy_section_homes()) {
        if (home->riders.twins.parent != 0 && static_cast<std::int32_t>(home->riders.twins.parent) == kind) {
            return home;
        }
    }
    return nullptr;
}

// The parent is one of the twin main creatures while its section is loaded: its kind's row
// matches the routines its descriptor holds.
bool detach_parent_is_twin(std::uint8_t* rdram, std::uint32_t parent) {
    const EnemyKindTable* table = native_enemy_kind_table();
    const std::uint32_t from_first =
        parent - game::section03::object_record_address(game::section03::kFirstWorldObjectSlot);
    if (table == nullptr || from_first % game::section03::kObjectRecordSize != 0 ||
        from_first / game::section03::kObjectRecordSize >=
            static_cast<std::uint32_t>(game::section03::kPoolSlots - game::section03::kFirstWorldObjectSlot)) {
        return false;
    }
    const game::section00::velm_object_record record{rdram, parent};
    const std::uint32_t work = record.work;
    if (record.state == 0 || !native_game_ram::inside(work, 4, game::section03::kObjectWorkSize)) {
        return false;
    }
    const std::int32_t kind = game::section03::velm_object_work{rdram, work}.kind;
    const EnemySectionHome* home = twin_home(kind);
    if (home == nullptr) {
        return false;
    }
    const game::section03::velm_object_kind descriptor{rdram, game::section03::object_kind_address(kind)};
    const NativeEnemyKindRow* row =
        table->match(kind, descriptor.spawn_routine, descriptor.per_frame_routine, descriptor.contact_routine);
    return row != nullptr && row->section_rom == home->section_rom;
}

}  // namespace

bool native_enemy_detach_child_guard(std::uint8_t* rdram, guest_context* ctx) {
    NativeHookSite site{ctx};
    const std::uint32_t parent = site.a0;
    const std::uint32_t entry = site.a1;
    if (entry > kDetachLastEntry || !detach_parent_is_twin(rdram, parent)) {
        return false;
    }
    const std::uint32_t work = game::section00::velm_object_record{rdram, parent}.work;
    return game::section03::velm_object_work{rdram, work}.child[entry] == -1;
}

}  // namespace velm::native_enemy
