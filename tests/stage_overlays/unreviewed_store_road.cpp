#include "unreviewed_store_road.h"

#include "game/section.h"
#include "game/section03/world_globals.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/model_simulation.h"
#include "runtime/guest_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace stage_overlay_test {

std::uint32_t UnreviewedStoreRoad::g_overlay_rom = 0;

UnreviewedStoreRoad::UnreviewedStoreRoad(const game::SectionDefinition& overlay) {
    using namespace velm::native_enemy;
    g_overlay_rom = overlay.rom_addr;
    std::vector<EnemyKindRoutines> kinds;
    for (const game::ObjectKindRoutines& row : overlay.object_kinds) {
        kinds.push_back({overlay.rom_addr, row.kind, row.spawn, row.per_frame, row.contact});
    }
    table_ = std::make_unique<EnemyKindTable>(kinds, overlay_loaded, no_log);
    native_enemy_set_kind_table(table_.get());
    std::vector<EnemyStoreSite> rows;
    for (const game::EnemyStoreRow& row : overlay.enemy_store_rows) {
        rows.push_back({overlay.rom_addr, row.pc, row.offset, row.base, row.kind, row.value_register,
                        row.constant_address, row.target});
    }
    native_enemy_set_section_store_sites(rows);
}

UnreviewedStoreRoad::~UnreviewedStoreRoad() {
    using namespace velm::native_enemy;
    native_enemy_set_section_store_sites({});
    native_enemy_set_kind_table(nullptr);
    native_enemy_reset();
    velm::native_model::native_model_simulation_reset(velm::native_model::native_model_simulation());
}

void UnreviewedStoreRoad::at_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc) {
    using namespace velm::native_enemy;
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(game::section03::kCurrentObject);
    const std::uint32_t work = mem.u32(object + 0x98);
    const std::uint32_t model = mem.u32(object + 0x74);
    const KindSite kind_site{mem.s16(work + 0x20), pc};
    std::uint64_t& serial = velm::native_model::native_model_simulation().records[model].registration_serial;
    if (serial == 0) {
        serial = ++serials_;
    }
    native_enemy_clear_recording_tables();
    guest_context copy = *ctx;
    try {
        const EnemyRecordingScope recording(object);
        native_enemy_equation_hook(rdram, &copy, pc);
    } catch (const std::logic_error&) {
        // A term all the same, not finite in this world.
    }
    if (!native_enemy_stores().unreviewed_store.empty()) {
        found_.unreviewed.insert(kind_site);
    }
    found_.met.insert(kind_site);
    ++found_.stores;
    native_enemy_clear_recording_tables();
}

const UnreviewedStores& UnreviewedStoreRoad::found() const { return found_; }

bool UnreviewedStoreRoad::overlay_loaded(std::uint32_t rom) { return rom == g_overlay_rom; }

void UnreviewedStoreRoad::no_log(std::string_view) {}

void add_found(UnreviewedStores& all, const UnreviewedStores& found) {
    all.unreviewed.insert(found.unreviewed.begin(), found.unreviewed.end());
    all.met.insert(found.met.begin(), found.met.end());
    all.stores += found.stores;
}

void expect_a_term_at_every_store(const UnreviewedStores& found) {
    EXPECT_GT(found.stores, 0u);
    for (const KindSite& store : found.unreviewed) {
        ADD_FAILURE() << "kind " << store.first << std::hex << " site 0x" << store.second << " has no term";
    }
}

std::vector<std::uint32_t> float_store_sites(std::initializer_list<std::pair<std::uint32_t, std::string_view>> sites) {
    std::vector<std::uint32_t> kept;
    for (const auto& [key, hook] : sites) {
        if (hook == "velm_native_enemy_equation_hook") {
            kept.push_back(key);
        }
    }
    return kept;
}

void expect_a_term_at_every_site(const UnreviewedStores& found, const std::vector<std::uint32_t>& sites,
                                 const std::set<std::uint32_t>& named) {
    expect_a_term_at_every_store(found);
    std::set<std::uint32_t> met;
    for (const KindSite& store : found.met) {
        met.insert(store.second);
    }
    for (const std::uint32_t site : sites) {
        EXPECT_EQ(met.count(site) == 1, named.count(site) == 0)
            << "site 0x" << std::hex << site
            << (met.count(site) == 1 ? " met, though named as never met" : " never met");
    }
}

UnreviewedStoreRoad* g_unreviewed_store_road = nullptr;

}  // namespace stage_overlay_test
