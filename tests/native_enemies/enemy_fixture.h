#pragma once
// Pool enemies on synthetic guest RAM: an object record with its work block, a registered model
// and the kind descriptor the game's data would hold, for a kind table made of the given routines.
// Each case starts from empty stores and an empty model registry.

#include "pool_enemy.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/model_simulation.h"

#include "runtime/guest_memory.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace enemy_test {

using namespace velm::native_enemy;
// The object the world's update is running, which the hooks take for the enemy being recorded.
using game::section03::kCurrentObject;

// Overlay sections by their cartridge addresses, and kind rows several cases use.
inline constexpr std::uint32_t kSection3 = 0x70A50;
inline constexpr std::uint32_t kSection5 = 0x12FD90;
inline constexpr std::uint32_t kSection9 = 0x15E440;
inline constexpr std::uint32_t kSection15 = 0xE5480;
inline constexpr std::uint32_t kSection17 = 0x1561E0;
inline constexpr std::uint32_t kSection18 = 0x1456C0;
inline constexpr std::uint32_t kSection30 = 0xD5D10;
inline constexpr std::uint32_t kSection38 = 0x111E70;
inline constexpr std::uint32_t kSection39 = 0x11D570;
inline constexpr std::uint32_t kSection41 = 0x121280;
inline constexpr std::uint32_t kSection46 = 0x159780;
inline const EnemyKindRoutines kKind264{kSection5, 264, 0x8022D100, 0x8022DC90, 0x8022D750};
inline const EnemyKindRoutines kKind353{kSection30, 353, 0, 0x802210A8, 0x80221200};
inline const EnemyKindRoutines kKind454{kSection38, 454, 0, 0x8021E738, 0x8021E800};

class EnemyFixture : public ::testing::Test {
protected:
    ~EnemyFixture() override {
        native_enemy_set_kind_table(nullptr);
        native_enemy_reset();
        // The reset keeps the model latch's cache, which a recording empties when it ends.
        native_enemy_stores().model_sample_cache.clear();
        native_enemy_set_section_store_sites({});
        velm::native_model::native_model_simulation_reset(velm::native_model::native_model_simulation());
        loaded_sections().clear();
        log_lines().clear();
    }

    static std::set<std::uint32_t>& loaded_sections() {
        static std::set<std::uint32_t> sections;
        return sections;
    }
    static std::vector<std::string>& log_lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static bool section_loaded(std::uint32_t rom) { return loaded_sections().contains(rom); }
    static void log(std::string_view line) { log_lines().emplace_back(line); }

    void use_kinds(const std::vector<EnemyKindRoutines>& routines) {
        table_ = std::make_unique<EnemyKindTable>(routines, section_loaded, log);
        native_enemy_set_kind_table(table_.get());
    }

    // Pool object `index` of `kind`, its descriptor holding the routines given, its model registered.
    std::uint32_t make_enemy(std::uint32_t index, std::int16_t kind, const EnemyKindRoutines& routines) {
        set_descriptor(kind, routines);
        return plant_pool_enemy(ram.mem(), index, kind, {{10.0f, 20.0f, 30.0f}, {1.0f, 2.0f, 3.0f}}, 40 + index);
    }

    void set_descriptor(std::int16_t kind, const EnemyKindRoutines& routines) const {
        plant_kind_descriptor(ram.mem(), kind, routines);
    }

    test_support::GuestRam ram;
    std::unique_ptr<EnemyKindTable> table_;
};

}  // namespace enemy_test
