#pragma once
// A stage overlay's enemy store rows checked on the overlay's own routines. At every equation-hook
// site the routines meet (the hook runs just before its store, the old value still in guest RAM),
// the road notes the value in the row's register and sets the word at the address the row names
// to that value with its lowest bit flipped; the next site met, or the end of the behaviour
// routine, looks for the value there. A row that names another field, the other block or another
// register never finds it there, and the road then puts the word back as it was; where the row is
// right the store itself puts the game's value there, so the run stays the game's own (a value
// marked in the register would reach the kinds that wait for an angle to equal another exactly,
// and a played run, whose shots land or miss by a hair, would part from the game's at once). A
// store the routine overwrites at once may miss now and then, so a row passes once its value has
// been found where it says.

#include "game/section.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace stage_overlay_test {

struct StoreRowTally {
    int met = 0;
    int found = 0;
    int gone = 0;
};

class StoreRowRoad {
public:
    explicit StoreRowRoad(const game::SectionDefinition& overlay)
        : rows_(overlay.enemy_store_rows.begin(), overlay.enemy_store_rows.end()) {}

    // At an equation-hook site: settles the store before, then notes this one's value.
    void at_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc) {
        settle(rdram);
        for (const game::EnemyStoreRow& row : rows_) {
            if (row.pc != pc) {
                continue;
            }
            const GuestMemory mem{rdram};
            const std::uint32_t object = mem.u32(game::section03::kCurrentObject);
            const std::uint32_t base = row.base == 0 ? object : mem.u32(object + 0x98);
            const std::uint32_t address = base + static_cast<std::uint32_t>(row.offset);
            const std::uint32_t value = *guest_fpr_s_ptr(ctx, row.value_register);
            pending_ = Pending{row.pc, object, address, value, mem.u32(address)};
            mem.set_u32(address, value ^ 1u);
            ++tallies_[row.pc].met;
        }
    }
    // After a behaviour routine, and before the next site: did the noted value land?
    void settle(std::uint8_t* rdram) {
        if (pending_) {
            const GuestMemory mem{rdram};
            StoreRowTally& tally = tallies_[pending_->pc];
            const std::uint32_t now = mem.u32(pending_->address);
            if (now == pending_->bits) {
                ++tally.found;
            } else {
                if (now == (pending_->bits ^ 1u)) {
                    mem.set_u32(pending_->address, pending_->before);  // the store went elsewhere
                }
                if (mem.s32(pending_->object + 0x94) == 0) {
                    ++tally.gone;  // destroyed right after its store: its record was given back
                }
            }
            pending_.reset();
        }
    }

    const std::vector<game::EnemyStoreRow>& rows() const { return rows_; }
    StoreRowTally tally(std::uint32_t pc) const {
        const auto it = tallies_.find(pc);
        return it == tallies_.end() ? StoreRowTally{} : it->second;
    }

private:
    struct Pending {
        std::uint32_t pc;
        std::uint32_t object;
        std::uint32_t address;
        std::uint32_t bits;
        std::uint32_t before;
    };

    std::vector<game::EnemyStoreRow> rows_;
    std::map<std::uint32_t, StoreRowTally> tallies_;
    std::optional<Pending> pending_;
};

// Every row the road met, where its object lived on, found its value where it says; the rows the
// run's world never leads its kinds to are written to the test's record (rows_never_met). Returns
// how many rows the road checked, so a test can tell that it checked any.
inline std::size_t expect_rows_met_to_land(const StoreRowRoad& road) {
    std::size_t checked = 0;
    std::string never_met;
    for (const game::EnemyStoreRow& row : road.rows()) {
        const StoreRowTally tally = road.tally(row.pc);
        if (tally.met == tally.gone) {
            char pc[16];
            std::snprintf(pc, sizeof pc, "0x%X ", row.pc);
            never_met += pc;
            continue;
        }
        ++checked;
        EXPECT_GT(tally.found, 0) << "store row 0x" << std::hex << row.pc << " met " << std::dec << tally.met
                                  << " times, its value never where the row says";
    }
    testing::Test::RecordProperty("rows_never_met", never_met);
    return checked;
}

// The rows played runs cannot meet, each named by its test with the reason: every other row is met
// by one of `roads` at least (where its object lived on), and a named row that a run meets after
// all fails too, so that the list keeps to what no road of the world reaches.
inline void expect_rows_never_met(const std::vector<StoreRowRoad>& roads, const std::set<std::uint32_t>& named) {
    if (roads.empty()) {
        return;
    }
    for (const game::EnemyStoreRow& row : roads.front().rows()) {
        const bool met = std::any_of(roads.begin(), roads.end(), [&](const StoreRowRoad& road) {
            const StoreRowTally tally = road.tally(row.pc);
            return tally.met != tally.gone;
        });
        EXPECT_EQ(met, named.count(row.pc) == 0)
            << "store row 0x" << std::hex << row.pc << (met ? " met, though named as never met" : " never met");
    }
}
inline void expect_rows_never_met(const StoreRowRoad& road, const std::set<std::uint32_t>& named) {
    expect_rows_never_met(std::vector<StoreRowRoad>{road}, named);
}

// The road of the run under way; the hook's stand-in is a plain function.
inline StoreRowRoad* g_store_row_road = nullptr;

}  // namespace stage_overlay_test
