#include "entry_hook_contract.h"

#include "runtime/guest_function_lookup.h"
#include "runtime/native_hooks/object_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace stage_overlay_test {

std::vector<EntryOffer> g_entry_offers;

bool g_inside_entry_offer = false;

}  // namespace stage_overlay_test
