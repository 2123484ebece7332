// Host code of many bodies written into one arena: it shares pages, is writable and not executable
// until the arena is sealed, runs afterwards, and its pages go with the last body on them.

#include <gtest/gtest.h>

#include "recompiler/live_generator.h"
#include "test_support/mapping_rights.h"

namespace {

using test_support::rights_at;

std::uintptr_t last_value = 0;

void record_value(std::uint8_t*, guest_context*, std::uintptr_t value) { last_value = value; }

mipsgen::ArgumentStub stub_in(mipsgen::CodeArena& arena, std::uintptr_t value) {
    return mipsgen::make_argument_stub(&record_value, value, &arena);
}

TEST(CodeArena, SmallBodiesSharePagesThatRunOnlyOnceSealed) {
    mipsgen::CodeArena arena;
    mipsgen::ArgumentStub first = stub_in(arena, 11);
    mipsgen::ArgumentStub second = stub_in(arena, 22);
    ASSERT_NE(first.entry, nullptr);
    ASSERT_NE(second.entry, nullptr);
    const std::uint8_t* first_code = first.code.data();
    const std::uint8_t* second_code = second.code.data();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first_code) / 4096,
              reinterpret_cast<std::uintptr_t>(second_code) / 4096);
    EXPECT_EQ(rights_at(first_code), "rw-p");
    EXPECT_EQ(rights_at(second_code), "rw-p");

    ASSERT_TRUE(arena.seal());
    EXPECT_EQ(rights_at(first_code), "r-xp");
    EXPECT_EQ(rights_at(second_code), "r-xp");
    second.entry(nullptr, nullptr);
    EXPECT_EQ(last_value, 22u);
    first.entry(nullptr, nullptr);
    EXPECT_EQ(last_value, 11u);
}

TEST(CodeArena, BodiesWrittenAfterASealGetFreshWritablePages) {
    mipsgen::CodeArena arena;
    mipsgen::ArgumentStub sealed = stub_in(arena, 1);
    ASSERT_TRUE(arena.seal());
    mipsgen::ArgumentStub later = stub_in(arena, 2);
    EXPECT_EQ(rights_at(sealed.code.data()), "r-xp");
    EXPECT_EQ(rights_at(later.code.data()), "rw-p");
    ASSERT_TRUE(arena.seal());
    later.entry(nullptr, nullptr);
    EXPECT_EQ(last_value, 2u);
}

TEST(CodeArena, ABodyLargerThanAMappingGetsOneOfItsOwn) {
    mipsgen::CodeArena arena(4096);
    const std::size_t size = 3 * 4096 + 100;
    const mipsgen::ExecutableCode code = arena.write(size, [&](std::uint8_t* bytes) {
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = 0xC3;  // ret
    });
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(rights_at(code.data() + size - 1), "rw-p");
    ASSERT_TRUE(arena.seal());
    EXPECT_EQ(rights_at(code.data() + size - 1), "r-xp");
    EXPECT_EQ(code.data()[size - 1], 0xC3);
}

TEST(CodeArena, PagesAreReleasedWithTheirLastBody) {
    const std::uint8_t* place = nullptr;
    {
        mipsgen::CodeArena arena;
        mipsgen::ArgumentStub first = stub_in(arena, 1);
        mipsgen::ArgumentStub second = stub_in(arena, 2);
        ASSERT_TRUE(arena.seal());
        place = first.code.data();
        first.release();
        EXPECT_EQ(rights_at(place), "r-xp");  // the second body still lies there
    }
    EXPECT_EQ(rights_at(place), "unmapped");
}

}  // namespace
