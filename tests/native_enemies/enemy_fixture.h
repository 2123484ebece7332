#pragma once
// Pool enemies on synthetic guest RAM: an object record with its work block, a registered model
// and the kind descriptor the game's data would hold, for a kind table made of the given routines.
// Each case starts from empty stores and an empty model registry.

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

inline constexpr std::uint32_t kObjects = 0x804B1CD0;
inline constexpr std::uint32_t kKindDescriptors = 0x80202060;
inline constexpr std::uint32_t kWorkBase = 0x80300000;
inline constexpr std::uint32_t kModelBase = 0x80340000;

// Overlay sections by their cartridge addresses, and kind rows several cases use.
inline constexpr std::uint32_t kSection3 = 0x70A50;
inline constexpr std::uint32_t kSection5 = 0x12FD90;
inline constexpr std::uint32_t kSection9 = 0x15E440;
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

inline constexpr std::uint32_t object_address(std::uint32_t index) { return kObjects + 204 * index; }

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
        const GuestMemory mem = ram.mem();
        const std::uint32_t object = object_address(index);
        const std::uint32_t work = kWorkBase + 0x100 * index;
        const std::uint32_t model = kModelBase + 0x100 * index;
        mem.set_s32(object + 0x94, 1);
        mem.set_u32(object + 0x98, work);
        mem.set_u32(object + 0x74, model);
        mem.set_f32(object + 0x9C, 10.0f);
        mem.set_f32(object + 0xA0, 20.0f);
        mem.set_f32(object + 0xA4, 30.0f);
        mem.set_s16(work + 0x20, kind);
        mem.set_f32(work + 0x10, 1.0f);
        mem.set_f32(work + 0x14, 2.0f);
        mem.set_f32(work + 0x18, 3.0f);
        set_descriptor(kind, routines);
        velm::native_model::native_model_simulation().records[model].registration_serial = 40 + index;
        return object;
    }

    void set_descriptor(std::int16_t kind, const EnemyKindRoutines& routines) const {
        const std::uint32_t descriptor = kKindDescriptors + 84u * static_cast<std::uint32_t>(kind);
        ram.mem().set_u32(descriptor + 0, routines.spawn);
        ram.mem().set_u32(descriptor + 4, routines.per_frame);
        ram.mem().set_u32(descriptor + 8, routines.contact);
    }

    test_support::GuestRam ram;
    std::unique_ptr<EnemyKindTable> table_;
};

}  // namespace enemy_test
