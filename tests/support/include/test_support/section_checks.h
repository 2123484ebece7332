#pragma once
// What every section's tests check of its function list and its hook-site list: each guest address
// listed once inside the section; MIPS sizes that are positive multiples of 4 and tile the code:
// the first function at its start, each one ending where the next function the game is known to
// have (translated, replaced or pending) starts, the last one at the end of the section's code, so
// that a function missing from the list fails as a gap; its pending functions inside the code and
// not translated yet; each hook-site key unique for its hook and inside its routine.

#include "game/section.h"

#include <cstdint>
#include <functional>
#include <span>

namespace test_support {

// Code of the section that no function of its list covers, each span with what it holds
// (include/game/sectionNN/unlisted_code.h): the tiling check takes each as covered, and fails
// where a span is not a gap of the list.
struct UnlistedCode {
    std::uint32_t address;
    std::uint32_t size;
    const char* what;
};

// `answers_without_code`: functions listed with size 0 because they have no MIPS code of their own
// (the OS library functions the runtime replaces at their addresses).
void expect_function_list_tiles_code(const game::SectionDefinition& section, std::uint32_t code_end,
                                     std::span<const UnlistedCode> unlisted = {},
                                     const std::function<bool(guest_func)>& answers_without_code = {});

// A function of a job table: `named` is its address in the section's function-name namespace, 0 for
// an alias (a further address of a function named elsewhere).
struct ListedEntry {
    const char* name;
    guest_func func;
    std::uint32_t address;
    std::uint32_t size;
    std::uint32_t named;
};

// Each entry listed at its address with its function and size, and named at that address.
void expect_listed(const game::SectionDefinition& section, std::span<const ListedEntry> entries);

struct HookSiteEntry {
    const char* name;
    const char* hook;
    std::uint32_t key;
    std::uint32_t routine;
};

void expect_hook_sites_inside_routines(const game::SectionDefinition& section, std::span<const HookSiteEntry> sites);

// Each kind of the section's kind table listed once, each routine it names (other than 0) a
// function of the section's list or of its pending list.
void expect_kind_routines_in_section(const game::SectionDefinition& section);

// Each game mode of the section's list (game/game_mode_entries.h) listed once, its entry a function
// of the section's list or of its pending list.
void expect_game_mode_entries_in_section(const game::SectionDefinition& section);

// Each enemy float store of the section's list (game/enemy_store_rows.h) listed once, at a site of
// its hook-site list that hands the native enemy equation hook its key, with a field inside the
// object record or the work block and a value register the hook reads.
void expect_enemy_store_rows_at_equation_sites(const game::SectionDefinition& section,
                                               std::span<const HookSiteEntry> sites);

}  // namespace test_support

// The entries of a section's job tables for expect_listed, as a table: one check loop instead of
// thousands of expanded assertions keeps the test quick to compile. `fn` is the section's
// function-name namespace. Use: `VELM_SECTION00_JOBS(VELM_LISTED_ENTRY, VELM_LISTED_ALIAS)`.
#define VELM_LISTED_ENTRY(name, address, size) test_support::ListedEntry{#name, name, address, size, fn::name},
#define VELM_LISTED_ALIAS(name, address, size) test_support::ListedEntry{#name, name, address, size, 0},

// The entries of a section's hook-site list (include/game/sectionNN/hook_sites.h), for
// expect_hook_sites_inside_routines; `fn` is the section's function-name namespace.
#define VELM_HOOK_SITE_ENTRY(name, key, hook, routine) test_support::HookSiteEntry{#name, #hook, key, fn::routine},

// The spans of a section's unlisted-code list, for expect_function_list_tiles_code.
#define VELM_UNLISTED_CODE_ENTRY(address, size, what) test_support::UnlistedCode{address, size, what},
