// The object kinds of every section built in, handed to the native enemy layer once, so that its
// kind table reads the sections' own lists; its log lines go to the program's log.
#include "app/enemy_motion.h"

#include "game/object_kinds.h"
#include "native/enemies/enemy_motion.h"
#include "osemu/errors.h"

#include <vector>

namespace app {

void install_enemy_motion() {
    std::vector<velm::native_enemy::EnemyKindRoutines> routines;
    for (const game::ObjectKindAssignment& kind : game::object_kind_table()) {
        routines.push_back({kind.section_rom, kind.routines.kind, kind.routines.spawn, kind.routines.per_frame,
                            kind.routines.contact});
    }
    velm::native_enemy::install_enemy_motion(routines, osemu::append_fatal_log);
}

void uninstall_enemy_motion() { velm::native_enemy::uninstall_enemy_motion(); }

}  // namespace app
