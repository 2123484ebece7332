#pragma once
// The one fixture of a section's tests: guest RAM with a stack, the section's functions reachable
// at their addresses as after its load, a recording stand-in at the address of each of its
// functions that is not translated yet (its pending list, game/pending_function.h), stand-ins for functions of other
// sections where a test puts them, a call recorder, and every native hook slot at its default. A
// section's tests derive a fixture of one line from it (tests/section00/section00_fixture.h).
// Plant the data a function reads, run it, assert the guest state it leaves.

#include "game/section.h"
#include "runtime/guest_call.h"
#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace test_support {

// An overlay section of a test section table: its placement and the functions it answers with.
struct OverlaySection {
    std::uint32_t index;
    std::uint32_t rom;
    std::uint32_t ram;
    std::uint32_t size;
    std::vector<runtime::FunctionEntry> functions;
    // The overlays it is loaded over (game::SectionDefinition::loaded_over); by default what the
    // test's own definition of the section declares, none where the test links no such section.
    std::array<std::uint8_t, 2> loaded_over{};
    // The game modes it starts (game::SectionDefinition::game_mode_entries).
    std::vector<game::GameModeEntry> game_modes{};
};

// The overlays of the game's mode switch as their own headers declare them: placement, what each is
// loaded over and the modes it starts, without functions.
std::vector<OverlaySection> mode_overlays(std::initializer_list<std::uint32_t> sections);

// A test function of an overlay: a guest function at `address` inside the section.
runtime::FunctionEntry overlay_function(const OverlaySection& section, std::uint32_t address, guest_func func);

class SectionTest : public ::testing::Test {
public:
    static constexpr std::uint32_t kStackTop = 0x80700000;

protected:
    // `section` is the one under test; `loaded_with` the sections resident beside it (section 0 and
    // the common overlay under the world module), whose functions and pending stand-ins answer too.
    explicit SectionTest(const game::SectionDefinition& section,
                         std::initializer_list<const game::SectionDefinition*> loaded_with = {});
    ~SectionTest() override;

    // A call by the guest convention, arguments placed by the caller.
    GuestCall call() { return GuestCall{rdram, &ctx}; }
    GuestCallResult call(guest_func fn, std::initializer_list<std::uint32_t> args = {});
    float call_f(guest_func fn, float f12) { return call().f12(f12).call(fn).f0(); }
    float call_ff(guest_func fn, float f12, float f14) { return call().f12(f12).f14(f14).call(fn).f0(); }
    // A call with more stack words than GuestCall places: a0-a3, then the words from sp+16.
    void call_with_stack(guest_func fn, const std::vector<std::uint32_t>& words);

    void put_string(std::uint32_t address, const std::string& text) const;
    std::string read_string(std::uint32_t address) const;

    // A stand-in at `address` that records its calls (in `calls`) and then runs `body`.
    void stand_in(std::uint32_t address, GuestBody body = {});
    void stand_ins(std::initializer_list<std::uint32_t> addresses);
    // Leaves no function at `address`, as while the code there is not translated.
    void remove_function(std::uint32_t address);
    // The sections' functions and their pending stand-ins, again (after a reset of the sections).
    void register_section();
    // Registers the sections (with no functions of their own in the table) and the overlays as the
    // section table and as what the mode switch loads, resets the sections and the overlay tracking
    // as a boot does, and registers the sections again.
    void install_overlay_sections(std::vector<OverlaySection> overlays);

    std::vector<std::uint32_t> called_addresses() const;
    // Whether a call reached the stand-in of a function of this test's sections that is not
    // translated yet.
    bool any_pending_called() const;
    // How often the overlay tracking's entry hook ran for a hooked function, the
    // first step of each of them.
    std::size_t entries_of(std::uint32_t function) const;

    GuestRam ram;
    std::uint8_t* rdram;
    GuestMemory mem;
    guest_context ctx{};
    CallRecorder calls;

private:
    std::vector<const game::SectionDefinition*> sections_;
    std::vector<OverlaySection> overlays_;
    std::vector<game::SectionDefinition> overlay_definitions_;
    std::vector<runtime::SectionRecord> records_;
};

}  // namespace test_support
