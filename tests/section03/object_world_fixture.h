#pragma once
// The world's objects on synthetic guest RAM: a game heap, kind descriptors planted in the kind
// table, description lists, and one model asset (an empty model block, one node) that every
// description's model resource names, already loaded so no cartridge is read.

#include "game/section00/functions.h"
#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "section03_fixture.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace section03_test {

class ObjectWorldTest : public Section03Test {
protected:
    static constexpr std::uint32_t kHeap = 0x80500000;
    static constexpr std::uint32_t kHeapSize = 0x80000;
    static constexpr std::uint32_t kModelData = 0x80480000;
    static constexpr std::uint32_t kModelAsset = 5;
    static constexpr std::uint16_t kModelItem = 77;
    static constexpr std::uint32_t kLists = 0x80300000;

    ObjectWorldTest() {
        call(velm_heap_init, {kHeap, kHeapSize});
        mem.fill(kModelData, 0, 0x100);
        plant_asset(kModelAsset, kModelItem, kModelData);
    }

    // An item already loaded into asset record `index`, so that a load of it takes a reference.
    void plant_asset(std::uint32_t index, std::uint16_t item, std::uint32_t data) const {
        const game::section00::velm_asset_record asset = game::section00::asset_records(mem)[index];
        asset.data = data;
        asset.id = item;
        asset.references = 1;
    }

    // Plants a description list; its address.
    std::uint32_t list(const std::vector<std::uint16_t>& values) {
        const std::uint32_t at = next_list_;
        for (std::size_t i = 0; i < values.size(); ++i) {
            mem.set_u16(at + 2 * static_cast<std::uint32_t>(i), values[i]);
        }
        next_list_ += (2 * static_cast<std::uint32_t>(values.size()) + 15) & ~15u;
        return at;
    }
    // One object of `kind` with its model and any further values inside it.
    static std::vector<std::uint16_t> object(std::uint16_t kind, const std::vector<std::uint16_t>& more = {}) {
        std::vector<std::uint16_t> values{0xFFF0, kind, 0xFFF1, 1, kModelItem};
        values.insert(values.end(), more.begin(), more.end());
        values.push_back(0xFFF5);
        return values;
    }
    static std::vector<std::uint16_t> objects(const std::vector<std::vector<std::uint16_t>>& parts) {
        std::vector<std::uint16_t> values;
        for (const auto& part : parts) {
            values.insert(values.end(), part.begin(), part.end());
        }
        values.push_back(0xFFFF);
        return values;
    }

    game::section03::velm_object_kind kind(std::int32_t k) const {
        return {mem, game::section03::object_kind_address(k)};
    }
    game::section03::velm_object_record record(std::int32_t slot) const {
        return {mem, game::section03::object_record_address(slot)};
    }
    game::section03::velm_object_work work(std::int32_t slot) const { return {mem, record(slot).work}; }
    std::int32_t slot_of(std::uint32_t record_address) const {
        return static_cast<std::int32_t>((record_address - game::section03::kObjectRecords) /
                                         game::section03::kObjectRecordSize);
    }
    // The pool, the objects' heap and the section's data words: what a kind's routine may change.
    std::vector<std::uint32_t> snapshot() const {
        const std::pair<std::uint32_t, std::uint32_t> ranges[] = {
            {game::section03::kObjectRecords, 600u * game::section03::kObjectRecordSize},
            {kHeap, kHeapSize},
            {0x80200000u, 0x20000u}};
        std::vector<std::uint32_t> words;
        words.reserve((ranges[0].second + ranges[1].second + ranges[2].second) / 4);
        for (const auto& [from, size] : ranges) {
            for (std::uint32_t i = 0; i < size; i += 4) {
                words.push_back(mem.u32(from + i));
            }
        }
        return words;
    }
    // Marks a slot taken without a work block, as a record the test does not look into.
    void occupy(std::int32_t slot) const { record(slot).state = 1; }

    std::uint32_t create_group(std::uint32_t description, float x, float y, float z, float heading) {
        return call()
            .arg(description)
            .arg_float_bits(x)
            .arg_float_bits(y)
            .arg_float_bits(z)
            .arg_float_bits(heading)
            .call(velm_object_create_group)
            .v0();
    }
    std::uint32_t create_child(std::uint32_t parent, std::int32_t k, std::uint32_t description, float x, float y,
                               float z, float heading) {
        return call()
            .arg(parent)
            .arg(static_cast<std::uint32_t>(k))
            .arg(description)
            .arg_float_bits(x)
            .arg_float_bits(y)
            .arg_float_bits(z)
            .arg_float_bits(heading)
            .call(velm_object_create_child)
            .v0();
    }
    std::vector<std::int16_t> group_of(std::int32_t slot) const {
        std::vector<std::int16_t> group;
        for (std::int32_t k = 0; k < 15; ++k) {
            group.push_back(work(slot).group[k]);
        }
        return group;
    }
    std::vector<std::int16_t> children_of(std::int32_t slot) const {
        std::vector<std::int16_t> children;
        for (std::int32_t k = 0; k < 15; ++k) {
            children.push_back(work(slot).child[k]);
        }
        return children;
    }
    // Fifteen link entries: the given slots first, -1 after.
    static std::vector<std::int16_t> links(std::initializer_list<std::int32_t> first) {
        std::vector<std::int16_t> entries;
        for (const std::int32_t slot : first) {
            entries.push_back(static_cast<std::int16_t>(slot));
        }
        entries.resize(15, -1);
        return entries;
    }

private:
    std::uint32_t next_list_ = kLists;
};

}  // namespace section03_test
