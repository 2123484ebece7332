#pragma once
// A function of the game that built code names but that is not translated yet. Every guest address
// of a function is written once, so a caller names an untranslated callee in its section's pending
// list and calls it by its address (`GuestCall{rdram, ctx}.call_at(game::section03::fn::velm_cutscene_update)`),
// and tests stand in for it there. A section's pending list is its own file,
// game/sectionNN/pending/game/sectionNN/pending.h:
//
//   // name, guest address, the subsystem that will translate it
//   #define VELM_SECTION03_PENDING(X) X(velm_cutscene_update, 0x801E4484, "cutscenes")
//   VELM_PENDING_FUNCTIONS(section03, VELM_SECTION03_PENDING)
//
// which names each address in game::<section>::fn. Whoever translates one moves its line into the
// job table of its section (game/function_table.h); the name game::<section>::fn::<name> stays,
// and tests/game fails while a translated function is still listed as pending.

#include <cstdint>
#include <string_view>

#define VELM_NAME_PENDING_FUNCTION_ADDRESS(name, address, subsystem) inline constexpr std::uint32_t name = address;

// Names the guest addresses of a section's pending list in game::<section>::fn.
#define VELM_PENDING_FUNCTIONS(section, table) \
    namespace game::section::fn {              \
    table(VELM_NAME_PENDING_FUNCTION_ADDRESS)  \
    }

// A further name the game's documentation gives a pending function: its named address answers to
// both, so a grep of either name finds the line. One line per name, after the section's list:
// VELM_PENDING_NAME_ALIAS(section03, velm_area_special_init, velm_area_ambient_init).
#define VELM_PENDING_NAME_ALIAS(section, other_name, name) \
    namespace game::section::fn {                          \
    inline constexpr std::uint32_t other_name = name;      \
    }

namespace game {

// A line of a pending list, as the tests walk them (game/pending_functions.h).
struct PendingFunction {
    std::uint32_t section;
    std::string_view name;
    std::uint32_t address;
    std::string_view subsystem;
};

}  // namespace game
