#pragma once
// The contact pass and its handling on synthetic guest RAM: pool records placed with a work block
// of their own and a record matrix that puts their hit spheres at their positions, the default
// hit-shape list (one sphere of radius 10 at the centre) and lists of their own planted as loaded
// assets, and the player in slot 1.

#include "../section00/trig_constants.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section03/contact_detection.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "section03_fixture.h"

#include <bit>
#include <cstdint>
#include <numbers>
#include <vector>

namespace section03_test {

class ContactTest : public Section03Test {
protected:
    static constexpr std::uint32_t kWorks = 0x80600000;
    static constexpr std::uint32_t kOwnLists = 0x80640000;
    static constexpr std::uint32_t kResourceLists = 0x80660000;
    static constexpr std::uint32_t kModels = 0x80680000;
    static constexpr std::uint32_t kFirstListAsset = 100;
    static constexpr std::int16_t kRadius = 10;

    ContactTest() {
        section00_test::plant_trig_constants(mem);
        mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
        plant_list(game::section03::kDefaultHitShapes, {sphere(kRadius)});
        mem.set_u32(game::section03::kPlayerObject, game::section03::object_record_address(1));
    }

    static std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

    // Entries of a hit-shape list: a sphere (in the object's frame, or in a node's), a 100-byte
    // entry the contacts skip, and an entry of an unknown type.
    static std::vector<std::int16_t> sphere(std::int16_t radius, std::int16_t x = 0, std::int16_t y = 0,
                                            std::int16_t z = 0) {
        return {1, x, y, z, radius, -1, 0, 0, 0};
    }
    static std::vector<std::int16_t> node_sphere(std::int16_t radius, std::int16_t node, std::int16_t x, std::int16_t y,
                                                 std::int16_t z) {
        return {1, 900, 900, 900, radius, node, x, y, z};
    }
    static std::vector<std::int16_t> skipped() {
        std::vector<std::int16_t> entry(50, 0x55);
        entry[0] = 2;
        return entry;
    }
    static std::vector<std::int16_t> unknown(std::int16_t type) { return std::vector<std::int16_t>(9, type); }

    // A list at `at`: the bounding sphere, the entries, the end marker.
    void plant_list(std::uint32_t at, const std::vector<std::vector<std::int16_t>>& entries, std::int16_t bound = 1000,
                    std::int16_t bound_x = 0) const {
        std::vector<std::int16_t> values{0, bound_x, 0, 0, bound, 0, 0, 0, 0};
        for (const auto& entry : entries) {
            values.insert(values.end(), entry.begin(), entry.end());
        }
        values.push_back(-1);
        for (std::size_t i = 0; i < values.size(); ++i) {
            mem.set_s16(at + 2 * static_cast<std::uint32_t>(i), values[i]);
        }
    }

    game::section03::velm_object_record record(std::int32_t slot) const {
        return {mem, game::section03::object_record_address(slot)};
    }
    game::section03::velm_object_work work(std::int32_t slot) const { return {mem, record(slot).work}; }
    game::section03::velm_object_kind kind(std::int32_t k) const {
        return {mem, game::section03::object_kind_address(k)};
    }

    // A live record of `kind` at the point, its matrix built, with no contact, not flashing and in
    // no group.
    void place(std::int32_t slot, std::int16_t k, float x, float y, float z) const {
        const auto r = record(slot);
        r.state = 1;
        r.work = kWorks + 0x100u * static_cast<std::uint32_t>(slot);
        mem.fill(r.work, 0, 0x100);
        r.x = x;
        r.y = y;
        r.z = z;
        r.scale_x = 1.0f;
        r.scale_y = 1.0f;
        r.scale_z = 1.0f;
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_f32(r.matrix() + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        }
        mem.set_f32(r.matrix() + 48, x);
        mem.set_f32(r.matrix() + 52, y);
        mem.set_f32(r.matrix() + 56, z);
        r.matrix_valid = 1;
        const auto w = work(slot);
        w.kind = k;
        w.collision_box = -1;
        w.hit_flash = 1;
        w.contact_slot = -1;
        w.parent = -1;
        for (std::int32_t i = 0; i < 15; ++i) {
            w.group[i] = -1;
            w.child[i] = -1;
        }
    }

    // The object's own hit-shape list, through its resource list 4 and a loaded asset.
    void give_list(std::int32_t slot, const std::vector<std::vector<std::int16_t>>& entries, std::int16_t bound = 1000,
                   std::int16_t bound_x = 0) const {
        const std::uint32_t data = kOwnLists + 0x400u * static_cast<std::uint32_t>(slot);
        plant_list(data + 4, entries, bound, bound_x);
        const std::uint32_t asset = kFirstListAsset + static_cast<std::uint32_t>(slot);
        game::section00::asset_records(mem)[asset].data = data;
        const std::uint32_t resources = kResourceLists + 0x10u * static_cast<std::uint32_t>(slot);
        mem.set_s16(resources, 0x7FFF);
        mem.set_s16(resources + 2, static_cast<std::int16_t>(asset));
        record(slot).list(4) = resources;
        work(slot).collision_box = 1;
    }

    // A model in part 0 whose one node has `id` and a matrix that moves by the given offset.
    void give_node(std::int32_t slot, std::int32_t id, float x, float y, float z) const {
        const std::uint32_t instance = kModels + 0x200u * static_cast<std::uint32_t>(slot);
        const std::uint32_t node = instance + 0x100;
        mem.fill(instance, 0, 0x200);
        game::section00::velm_model_instance{mem, instance}.root = node;
        const game::section00::velm_model_node n{mem, node};
        n.id = id;
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_f32(n.matrix() + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        }
        mem.set_f32(n.matrix() + 48, x);
        mem.set_f32(n.matrix() + 52, y);
        mem.set_f32(n.matrix() + 56, z);
        record(slot).part_handle(0) = instance;
    }
};

}  // namespace section03_test
