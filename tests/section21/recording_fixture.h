#pragma once
// The race's instrumented routines under the lockstep stand-in for the recorder: each reported
// word is what the routine then does to the registers and guest RAM, every address holds one word
// inside its routine, and the routine leaves the saved registers and the stack as it found them.

#include "game/section21/addresses.h"
#include "recompiler/instruction.h"
#include "section21_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace section21_test {

using test_support::MinigameHookEvent;
using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // callee, flag
// The store sites that carry a tag: address, tag.
using TaggedStores = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

class RecordingTest : public Section21Test {
protected:
    explicit RecordingTest(std::vector<std::uint32_t> routines) {
        lockstep.expect_routines(velm_section21_definition(), std::move(routines));
    }

    // Runs one path; the stand-in must find nothing.
    void run(const std::function<void()>& path) {
        test_support::run_as_caller(lockstep, ctx, path);
        EXPECT_FALSE(lockstep.words().empty());
        for (const MinigameHookEvent& event : lockstep.events()) {
            EXPECT_EQ(event.section, game::section21::kRomAddress) << test_support::describe(event);
        }
    }
    Calls calls() const { return lockstep.reported_calls(); }
    TaggedStores tagged_stores() const { return lockstep.tagged_stores(); }
    std::set<std::string> mnemonics() const {
        std::set<std::string> out;
        for (const MinigameHookEvent& event : lockstep.events()) {
            if (event.kind == MinigameHookEvent::instruction) {
                out.insert(std::string(mipsgen::decode(event.word, event.address).mnemonic()));
            }
        }
        return out;
    }

    test_support::MinigameLockstep lockstep;
};

}  // namespace section21_test
