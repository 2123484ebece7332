#include "game/enemy_store_rows.h"

#include "game/section.h"

namespace game {

std::vector<EnemyStoreAssignment> enemy_store_row_table() {
    std::vector<EnemyStoreAssignment> table;
    for (const SectionDefinition* section : section_definitions()) {
        for (const EnemyStoreRow& row : section->enemy_store_rows) {
            table.push_back({section->index, section->rom_addr, row});
        }
    }
    return table;
}

}  // namespace game
