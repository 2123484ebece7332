#pragma once
// A synthesizer built by the game's own creation on synthetic guest RAM: a heap, a pan table of
// distinct gains, a stand-in DMA set-up whose callback serves sample data from RAM, a reverb preset
// table, the sample-time constants, and helpers to read the command lists the filter tree writes.

#include "game/section00/audio_command_words.h"
#include "game/section00/synth_records.h"
#include "section00_fixture.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace section00_test {

class SynthTest : public Section00Test {
public:
    static constexpr std::uint32_t kSynth = 0x800DAE80;
    static constexpr std::uint32_t kConfig = 0x80300000;
    static constexpr std::uint32_t kHeap = 0x80300100;
    static constexpr std::uint32_t kHeapBlock = 0x80310000;
    static constexpr std::uint32_t kHeapLength = 0x40000;
    static constexpr std::uint32_t kDmaSetup = 0x80400000;
    static constexpr std::uint32_t kDmaCallback = 0x80400100;
    static constexpr std::uint32_t kClientHandler = 0x80400200;
    static constexpr std::uint32_t kCommands = 0x80600000;
    static constexpr std::int32_t kOutputRate = 32000;

protected:
    SynthTest();

    // Pan-table gains: entry i is 1000 + 200 i.
    static std::int16_t pan_gain(std::int32_t i) { return static_cast<std::int16_t>(1000 + 200 * i); }

    // Fills the configuration and runs the game's creation on the synthesizer record; `fx_type`
    // 0 leaves the reverb out.
    void create_synth(std::int32_t pvoices, std::int32_t updates, std::uint8_t fx_type, std::uint32_t fx_params);
    // A preset table of the given presets (addresses), its count as given.
    void plant_preset_table(const std::vector<std::uint32_t>& presets, std::int32_t count);

    game::section00::velm_synth synth() const { return game::section00::velm_synth{mem, kSynth}; }
    std::uint32_t pvoice(std::uint32_t index) const;

    // The command words from `start` up to `end`, two per command.
    std::vector<game::section00::audio_cmd::Command> commands(std::uint32_t start, std::uint32_t end) const;
};

using Commands = std::vector<game::section00::audio_cmd::Command>;

constexpr std::uint32_t phys(std::uint32_t address) { return address & 0x1FFFFFFF; }

}  // namespace section00_test

namespace game::section00::audio_cmd {
// How a failed comparison prints a command.
std::ostream& operator<<(std::ostream& out, const Command& c);
}  // namespace game::section00::audio_cmd
