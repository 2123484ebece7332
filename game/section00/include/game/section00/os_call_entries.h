#pragma once
// The OS library functions the runtime replaces: entries of section 0's function list at their own
// library addresses, with no MIPS code of their own (size 0).

#include "runtime/sections.h"

#include <vector>

namespace game::section00 {

std::vector<runtime::FunctionEntry> os_call_entries();

}  // namespace game::section00
