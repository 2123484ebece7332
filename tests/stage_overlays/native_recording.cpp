#include "native_recording.h"

#include "game/section.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_pool.h"
#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/model_simulation.h"
#include "native/simulation_scope.h"
#include "runtime/native_hooks/object_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace stage_overlay_test {

std::uint32_t g_recorded_section_rom = 0;

bool recorded_section_loaded(std::uint32_t rom) { return rom == g_recorded_section_rom; }

void no_recording_log(std::string_view) {}

bool recording_in_world_update() { return true; }

std::unique_ptr<velm::native_enemy::EnemyKindTable> begin_native_recording(const game::SectionDefinition& overlay) {
    using namespace velm::native_enemy;
    g_recorded_section_rom = overlay.rom_addr;
    std::vector<EnemyKindRoutines> kinds;
    for (const game::ObjectKindRoutines& row : overlay.object_kinds) {
        kinds.push_back({overlay.rom_addr, row.kind, row.spawn, row.per_frame, row.contact});
    }
    auto table = std::make_unique<EnemyKindTable>(kinds, recorded_section_loaded, no_recording_log);
    native_enemy_set_kind_table(table.get());
    std::vector<EnemyStoreSite> rows;
    for (const game::EnemyStoreRow& row : overlay.enemy_store_rows) {
        rows.push_back({overlay.rom_addr, row.pc, row.offset, row.base, row.kind, row.value_register,
                        row.constant_address, row.target});
    }
    native_enemy_set_section_store_sites(rows);
    native_enemy_set_preview_services({recording_in_world_update, nullptr, nullptr});
    velm_native_enemy_update.install(native_enemy_update);
    velm_native_enemy_equation_hook.install(native_enemy_equation_hook);
    velm::native_model::native_model_simulation().records[kRecordedModel].registration_serial = 7;
    return table;
}

void end_native_recording() {
    using namespace velm::native_enemy;
    velm_native_enemy_update.uninstall();
    velm_native_enemy_equation_hook.uninstall();
    native_enemy_set_preview_services({});
    native_enemy_set_section_store_sites({});
    native_enemy_set_kind_table(nullptr);
    native_enemy_reset();
    native_enemy_stores().model_sample_cache.clear();
    velm::native_model::native_model_simulation_reset(velm::native_model::native_model_simulation());
}

const velm::native_enemy::Equation* recorded_equation_at(std::uint32_t address) {
    const std::optional<velm::native_enemy::Period>& period =
        velm::native_enemy::native_enemy_stores().periods[kRecordedPoolIndex - 30];
    if (!period) {
        return nullptr;
    }
    const auto found = std::find_if(
        period->equations.begin(), period->equations.end(),
        [&](const velm::native_enemy::Equation& e) { return e.address == static_cast<std::int32_t>(address); });
    return found == period->equations.end() ? nullptr : &*found;
}

}  // namespace stage_overlay_test
