#include "test_support/section_checks.h"

#include "game/pending_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace test_support {

namespace {

struct Listed {
    guest_func func;
    std::uint32_t size;
};

std::map<std::uint32_t, Listed> listed_by_address(const game::SectionDefinition& section) {
    std::map<std::uint32_t, Listed> listed;
    for (const auto& entry : section.functions) {
        EXPECT_NE(entry.func, nullptr);
        EXPECT_LT(entry.offset, section.size) << std::hex << section.ram_addr + entry.offset;
        EXPECT_TRUE(listed.emplace(section.ram_addr + entry.offset, Listed{entry.func, entry.size}).second)
            << "twice: " << std::hex << section.ram_addr + entry.offset;
    }
    return listed;
}

}  // namespace

void expect_function_list_tiles_code(const game::SectionDefinition& section, std::uint32_t code_end,
                                     std::span<const UnlistedCode> unlisted,
                                     const std::function<bool(guest_func)>& answers_without_code) {
    const auto listed = listed_by_address(section);
    // Each function the game is known to have and each unlisted span, with the end of its code where
    // the list knows it: a pending function's size is not known yet, nor is one that answers without
    // code of its own.
    std::map<std::uint32_t, std::optional<std::uint32_t>> starts;
    for (const game::PendingFunction& pending : game::kPendingFunctions) {
        if (pending.section != section.index) {
            continue;
        }
        EXPECT_GE(pending.address, section.ram_addr) << pending.name;
        EXPECT_LT(pending.address, code_end) << pending.name;
        EXPECT_EQ(pending.address % 4, 0u) << pending.name;
        EXPECT_EQ(listed.count(pending.address), 0u)
            << pending.name << " is translated: move it from its section's pending list into its job table";
        starts.emplace(pending.address, std::nullopt);
    }
    for (const auto& [address, entry] : listed) {
        if (answers_without_code && answers_without_code(entry.func)) {
            EXPECT_EQ(entry.size, 0u) << std::hex << address;
            starts.emplace(address, std::nullopt);
            continue;
        }
        EXPECT_GT(entry.size, 0u) << std::hex << address;
        EXPECT_EQ(entry.size % 4, 0u) << std::hex << address;
        EXPECT_LT(address, code_end) << std::hex << address;
        starts.emplace(address, address + entry.size);
    }
    for (const UnlistedCode& span : unlisted) {
        EXPECT_GT(span.size, 0u) << span.what;
        EXPECT_EQ(span.size % 4, 0u) << span.what;
        EXPECT_LT(span.address, code_end) << span.what;
        EXPECT_TRUE(starts.emplace(span.address, span.address + span.size).second)
            << span.what << ": 0x" << std::hex << span.address << " is listed as a function";
    }
    // The code starts with a function and every function ends where the next one starts, the last
    // one at the end of the code (an unlisted span counts as one): space between them is a function
    // missing from the list.
    const auto first_in_code = starts.lower_bound(section.ram_addr);
    if (first_in_code == starts.end() || first_in_code->first != section.ram_addr) {
        ADD_FAILURE() << "gap from the start of the code at 0x" << std::hex << section.ram_addr
                      << ": no function is listed there";
    }
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        const auto& [address, end] = *it;
        if (!end || address >= code_end) {
            continue;
        }
        const auto next = std::next(it);
        const std::uint32_t next_start = next == starts.end() ? code_end : std::min(next->first, code_end);
        EXPECT_LE(*end, next_start) << std::hex << "0x" << address << " overlaps 0x" << next_start;
        EXPECT_GE(*end, next_start) << std::hex << "gap from 0x" << *end << " to 0x" << next_start << " after 0x"
                                    << address << ": a function missing from the list or a size short";
    }
}

void expect_listed(const game::SectionDefinition& section, std::span<const ListedEntry> entries) {
    std::map<std::uint32_t, const runtime::FunctionEntry*> listed;
    for (const auto& entry : section.functions) {
        listed.emplace(section.ram_addr + entry.offset, &entry);
    }
    for (const ListedEntry& e : entries) {
        if (e.named != 0) {
            EXPECT_EQ(e.named, e.address) << e.name;
        }
        const auto it = listed.find(e.address);
        if (it == listed.end()) {
            ADD_FAILURE() << e.name << " is not listed at 0x" << std::hex << e.address;
            continue;
        }
        EXPECT_EQ(it->second->func, e.func) << e.name;
        EXPECT_EQ(it->second->size, e.size) << e.name;
    }
}

void expect_hook_sites_inside_routines(const game::SectionDefinition& section, std::span<const HookSiteEntry> sites) {
    std::map<std::uint32_t, std::uint32_t> sizes;
    for (const auto& entry : section.functions) {
        sizes.emplace(section.ram_addr + entry.offset, entry.size);
    }
    std::set<std::pair<std::string, std::uint32_t>> keys;
    for (const HookSiteEntry& site : sites) {
        EXPECT_TRUE(keys.insert({site.hook, site.key}).second) << site.name << " is another site's key too";
        const auto it = sizes.find(site.routine);
        ASSERT_NE(it, sizes.end()) << site.name;
        EXPECT_GE(site.key, site.routine) << site.name;
        EXPECT_LT(site.key, site.routine + it->second) << site.name;
    }
}

namespace {

// The guest addresses of the section's functions, translated or pending.
std::set<std::uint32_t> named_functions(const game::SectionDefinition& section) {
    std::set<std::uint32_t> functions;
    for (const auto& entry : section.functions) {
        functions.insert(section.ram_addr + entry.offset);
    }
    for (const game::PendingFunction& pending : game::kPendingFunctions) {
        if (pending.section == section.index) {
            functions.insert(pending.address);
        }
    }
    return functions;
}

}  // namespace

void expect_game_mode_entries_in_section(const game::SectionDefinition& section) {
    const std::set<std::uint32_t> functions = named_functions(section);
    std::set<std::uint32_t> modes;
    for (const game::GameModeEntry& row : section.game_mode_entries) {
        EXPECT_TRUE(modes.insert(row.mode).second) << "mode " << row.mode << " listed twice";
        EXPECT_EQ(functions.count(row.entry), 1u)
            << "mode " << row.mode << ": 0x" << std::hex << row.entry << " is no function of the section";
    }
}

void expect_kind_routines_in_section(const game::SectionDefinition& section) {
    const std::set<std::uint32_t> functions = named_functions(section);
    std::set<std::int16_t> kinds;
    for (const game::ObjectKindRoutines& row : section.object_kinds) {
        EXPECT_TRUE(kinds.insert(row.kind).second) << "kind " << row.kind << " listed twice";
        for (const std::uint32_t routine : {row.spawn, row.per_frame, row.contact}) {
            EXPECT_TRUE(routine == 0 || functions.count(routine) == 1)
                << "kind " << row.kind << ": 0x" << std::hex << routine << " is no function of the section";
        }
    }
}

void expect_enemy_store_rows_at_equation_sites(const game::SectionDefinition& section,
                                               std::span<const HookSiteEntry> sites) {
    std::set<std::uint32_t> equation_sites;
    for (const HookSiteEntry& site : sites) {
        if (std::string{site.hook} == "velm_native_enemy_equation_hook") {
            equation_sites.insert(site.key);
        }
    }
    // The object record and the work block are 204 and 220 bytes long.
    constexpr std::int32_t kBlockSizes[] = {204, 220};
    const std::set<std::uint32_t> value_registers{0, 2, 4, 6, 12};
    std::set<std::uint32_t> pcs;
    for (const game::EnemyStoreRow& row : section.enemy_store_rows) {
        EXPECT_TRUE(pcs.insert(row.pc).second) << "store row 0x" << std::hex << row.pc << " listed twice";
        EXPECT_EQ(equation_sites.count(row.pc), 1u)
            << "store row 0x" << std::hex << row.pc << " is no equation hook site of the section";
        ASSERT_LE(row.base, 1u) << "store row 0x" << std::hex << row.pc;
        EXPECT_TRUE(row.offset >= 0 && row.offset % 4 == 0 && row.offset + 4 <= kBlockSizes[row.base])
            << "store row 0x" << std::hex << row.pc << ": offset " << std::dec << row.offset;
        EXPECT_EQ(value_registers.count(row.value_register), 1u)
            << "store row 0x" << std::hex << row.pc << ": register f" << std::dec << row.value_register;
    }
}

}  // namespace test_support
