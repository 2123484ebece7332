#include "store_row_road.h"

#include "game/section.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace stage_overlay_test {

StoreRowRoad::StoreRowRoad(const game::SectionDefinition& overlay)
    : rows_(overlay.enemy_store_rows.begin(), overlay.enemy_store_rows.end()) {
    for (const auto& entry : overlay.functions) {
        functions_.emplace(overlay.ram_addr + entry.offset, overlay.ram_addr + entry.offset + entry.size);
    }
}

void StoreRowRoad::at_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc) {
    settle(rdram);
    note_order(rdram, pc);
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
        note_change(tallies_[row.pc], object, address, pending_->before, value);
        mem.set_u32(address, value ^ 1u);
        ++tallies_[row.pc].met;
    }
}

void StoreRowRoad::settle(std::uint8_t* rdram) {
    if (pending_) {
        const GuestMemory mem{rdram};
        StoreRowTally& tally = tallies_[pending_->pc];
        const std::uint32_t now = mem.u32(pending_->address);
        if (now == pending_->bits) {
            ++tally.found;
            note_landed(pending_->object, pending_->address, now);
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

void StoreRowRoad::begin_routine(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(game::section03::kCurrentObject);
    const std::uint32_t work = mem.u32(object + 0x98);
    begun_ = Begun{object, work, work != 0 && game::section03::velm_object_work{mem, work}.first_call == 0, {}, {}};
    for (std::uint32_t k = 0; k < kObjectBytes; k += 4) {
        begun_->record[k / 4] = mem.u32(object + k);
    }
    for (std::uint32_t k = 0; begun_->work != 0 && k < kWorkBytes; k += 4) {
        begun_->work_block[k / 4] = mem.u32(begun_->work + k);
    }
}

void StoreRowRoad::end_routine(std::uint8_t* rdram) {
    settle(rdram);
    last_site_.reset();
    begun_.reset();
}

const std::vector<game::EnemyStoreRow>& StoreRowRoad::rows() const { return rows_; }

const SitesLaidOutOfOrder& StoreRowRoad::descents() const { return descents_; }

StoreRowTally StoreRowRoad::tally(std::uint32_t pc) const {
    const auto it = tallies_.find(pc);
    return it == tallies_.end() ? StoreRowTally{} : it->second;
}

std::uint32_t* StoreRowRoad::begun_word(std::uint32_t object, std::uint32_t address) {
    if (!begun_ || begun_->object != object) {
        return nullptr;
    }
    if (address >= object && address < object + kObjectBytes) {
        return &begun_->record[(address - object) / 4];
    }
    if (begun_->work != 0 && address >= begun_->work && address < begun_->work + kWorkBytes) {
        return &begun_->work_block[(address - begun_->work) / 4];
    }
    return nullptr;
}

void StoreRowRoad::note_change(StoreRowTally& tally, std::uint32_t object, std::uint32_t address, std::uint32_t now,
                               std::uint32_t value) {
    const std::uint32_t* begun = begun_word(object, address);
    if (begun == nullptr || begun_->set_up || *begun == value) {
        return;
    }
    ++tally.changing;
    if (now == value) {
        ++tally.stored_early;
    }
}

void StoreRowRoad::note_landed(std::uint32_t object, std::uint32_t address, std::uint32_t bits) {
    if (std::uint32_t* begun = begun_word(object, address)) {
        *begun = bits;
    }
}

std::uint32_t StoreRowRoad::function_of(std::uint32_t pc) const {
    auto it = functions_.upper_bound(pc);
    if (it == functions_.begin()) {
        return 0;
    }
    --it;
    return pc < it->second ? it->first : 0;
}

void StoreRowRoad::note_order(std::uint8_t* rdram, std::uint32_t pc) {
    const std::uint32_t object = GuestMemory{rdram}.u32(game::section03::kCurrentObject);
    if (last_site_ && last_site_->object == object && pc < last_site_->pc &&
        function_of(pc) == function_of(last_site_->pc) && function_of(pc) != 0) {
        descents_.insert({last_site_->pc, pc});
    }
    last_site_ = SiteMet{object, pc};
}

std::size_t expect_rows_met_to_land(const StoreRowRoad& road, const SitesLaidOutOfOrder& laid_out_of_order) {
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
        // Now and then another store of the routine puts the same value there first (a state's
        // entry); a store made before its site does so at every change.
        EXPECT_LE(2 * tally.stored_early, tally.changing)
            << "store row 0x" << std::hex << row.pc << ": " << std::dec << tally.stored_early << " of "
            << tally.changing << " changes found stored already, before the site";
    }
    for (const auto& [from, to] : road.descents()) {
        if (laid_out_of_order.count({from, to}) != 0) {
            continue;
        }
        ADD_FAILURE() << "site 0x" << std::hex << to << " met right after site 0x" << from
                      << " of the same routine: a store moved ahead of one that comes before it";
    }
    testing::Test::RecordProperty("rows_never_met", never_met);
    return checked;
}

void expect_rows_never_met(const std::vector<StoreRowRoad>& roads, const std::set<std::uint32_t>& named) {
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

void expect_rows_never_met(const StoreRowRoad& road, const std::set<std::uint32_t>& named) {
    expect_rows_never_met(std::vector<StoreRowRoad>{road}, named);
}

StoreRowRoad* g_store_row_road = nullptr;

}  // namespace stage_overlay_test
