// The section's function list: every entry inside the section and no guest address twice.
#include "game/section00/addresses.h"
#include "section00_fixture.h"

#include <set>

namespace {

TEST(Section00Definition, EveryAddressLiesInTheSectionOnce) {
    const auto& section = velm_section00_definition();
    EXPECT_EQ(section.index, 0u);
    std::set<std::uint32_t> offsets;
    for (const auto& entry : section.functions) {
        EXPECT_NE(entry.func, nullptr);
        EXPECT_LT(entry.offset, section.size) << std::hex << section.ram_addr + entry.offset;
        EXPECT_TRUE(offsets.insert(entry.offset).second) << "twice: " << std::hex << section.ram_addr + entry.offset;
    }
}

}  // namespace
