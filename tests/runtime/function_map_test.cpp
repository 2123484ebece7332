#include "runtime/function_map.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace {

template <int N>
void distinct(std::uint8_t*, guest_context*) {}

// Random inserts, replacements and erases against a model map, with addresses that collide in the
// table so that erasing has to repair probe runs.
TEST(FunctionMap, AgreesWithAModelThroughInsertsAndErases) {
    runtime::FunctionMap map;
    std::unordered_map<std::uint32_t, guest_func> model;
    const guest_func funcs[3] = {distinct<0>, distinct<1>, distinct<2>};
    std::mt19937 rng(7);
    for (int step = 0; step < 200000; ++step) {
        const std::uint32_t address = 0x80000000u + 4u * (rng() % 3000);
        if (rng() % 3 == 0) {
            map.erase(address);
            model.erase(address);
        } else {
            const guest_func f = funcs[rng() % 3];
            map.insert_or_replace(address, f);
            model[address] = f;
        }
        if (step % 1000 == 0) {
            for (std::uint32_t a = 0x80000000u; a < 0x80000000u + 4u * 3000; a += 4) {
                const auto it = model.find(a);
                ASSERT_EQ(map.find(a), it == model.end() ? nullptr : it->second) << step << " " << std::hex << a;
            }
        }
    }
    EXPECT_EQ(map.size(), model.size());
    map.clear();
    EXPECT_EQ(map.find(0x80000000u), nullptr);
    EXPECT_EQ(map.size(), 0u);
}

}  // namespace
