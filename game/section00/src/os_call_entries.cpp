#include "game/section00/os_call_entries.h"

#include "game/section.h"
#include "game/section00/addresses.h"
#include "runtime/os_calls.h"

namespace game::section00 {

std::vector<runtime::FunctionEntry> os_call_entries() {
    std::vector<runtime::FunctionEntry> entries;
    for (const runtime::OsCallReplacement& replacement : runtime::os_call_replacements()) {
        // The few replacements the game reaches by name only have no library address.
        if (replacement.guest_address != 0) {
            entries.push_back(game::function_at(replacement.func, kRamAddress, replacement.guest_address, 0));
        }
    }
    return entries;
}

}  // namespace game::section00
