#pragma once
// An object record with resource lists that name planted asset records, the display list the
// drawing parts append to, and the calls a test made of functions it stands in. It sits on any
// section fixture, so the model parts can run on the heap model fixture's planted models.

#include "game/section00/addresses.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "section00_fixture.h"

#include <cstdint>
#include <vector>

namespace section00_test {

template <typename Base>
class ObjectPartsFixture : public Base {
protected:
    static constexpr std::uint32_t kObject = game::section00::objects::record(5);
    static constexpr std::uint32_t kList = 0x80300000;
    static constexpr std::uint32_t kResourceLists = 0x80250000;

    ObjectPartsFixture() {
        this->mem.set_u32(game::section00::kDisplayListPointer, kList);
        for (std::uint32_t k = 0; k < 4; ++k) {
            GuestField<std::uint32_t>{object().list(k)} = kResourceLists + 0x100 * k;
        }
        for (std::uint32_t i = 0; i < game::section00::objects::kPartSlots; ++i) {
            slot(i).clear();
        }
    }

    game::section00::velm_object_record object() const { return {this->mem, kObject}; }
    game::section00::PartSlot slot(std::uint32_t i) const { return {this->mem, kObject, i}; }

    // Entry k of resource list `list` names asset record `asset`, whose data is `data`.
    void plant_resource(std::uint32_t list, std::uint32_t k, std::int16_t asset, std::uint32_t data) const {
        this->mem.set_s16(kResourceLists + 0x100 * list + 2 * k, asset);
        game::section00::asset_records(this->mem)[static_cast<std::uint32_t>(asset)].data = data;
    }

    // The calls recorded since `from` (an earlier size of the recorder).
    std::vector<test_support::RecordedCall> calls_since(std::size_t from) const {
        const std::vector<test_support::RecordedCall> all = this->calls.calls();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
    std::vector<std::uint32_t> addresses_since(std::size_t from) const {
        std::vector<std::uint32_t> addresses;
        for (const test_support::RecordedCall& call : calls_since(from)) {
            addresses.push_back(call.address);
        }
        return addresses;
    }

    std::vector<std::uint32_t> written() const {
        return this->ram.read_words(kList, (this->mem.u32(game::section00::kDisplayListPointer) - kList) / 4);
    }
};

using ObjectPartsTest = ObjectPartsFixture<Section00Test>;

}  // namespace section00_test
