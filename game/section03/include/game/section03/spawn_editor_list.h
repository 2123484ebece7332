#pragma once
// The spawn-point editor (game mode 20)'s spawn list: the objects of the area's spawn points
// spawned and despawned around the view point as in play, an object's parts built from its kind,
// and the browse sub-mode that selects and deletes entries.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_SPAWN_EDITOR_LIST(F, ALIAS)                \
    /* a0 record, a1 kind. */                                     \
    F(velm_spawn_editor_build_object, 0x801F728C, 0x12C)          \
    F(velm_spawn_editor_dump_list, 0x801F73B8, 0x220)             \
    /* -> v0 the first free record of 10..189, or 0. */           \
    F(velm_spawn_editor_find_free_record, 0x801F75D8, 0x38)       \
    /* -> v0 the end marker's entry, -1 when the list is full. */ \
    F(velm_spawn_editor_list_length, 0x801F7610, 0x40)            \
    F(velm_spawn_editor_release_objects, 0x801F7650, 0x58)        \
    /* a0 entry. */                                               \
    F(velm_spawn_editor_delete_entry, 0x801F76A8, 0x1B8)          \
    F(velm_spawn_editor_spawn_by_distance, 0x801F7860, 0x29C)     \
    F(velm_spawn_editor_animate_objects, 0x801F7AFC, 0xE0)        \
    F(velm_spawn_editor_browse_mode, 0x801F921C, 0x17C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_SPAWN_EDITOR_LIST)

namespace game::section03 {

// The editor's globals (section-3 work memory).
namespace spawn_editor {
constexpr std::uint32_t kSubMode = 0x8021D448;       // s8: 0 place, 1 browse
constexpr std::uint32_t kCursorKind = 0x8021D45C;    // s16, 0..591
constexpr std::uint32_t kSelection = 0x8021D454;     // s16, the browsed entry
constexpr std::uint32_t kCursorRecord = 0x8021D460;  // the cursor's object record
constexpr std::uint32_t kCursorWork = 0x8021D450;    // its work block
constexpr std::int8_t kPlaceMode = 0;
constexpr std::int8_t kBrowseMode = 1;
// The spawned objects take records 10 to 189.
constexpr std::int32_t kFirstObject = 10;
constexpr std::int32_t kLastObject = 189;
constexpr std::int32_t kKinds = 592;
// 3000 units, squared: nearer entries spawn, farther objects despawn.
constexpr float kSpawnDistanceSquared = 9000000.0f;
}  // namespace spawn_editor

}  // namespace game::section03
