#include "test_support/presented_faults.h"

#include <gtest/gtest.h>

#include <sstream>

namespace test_support {

std::string hex_word(std::uint32_t word) {
    std::ostringstream text;
    text << "0x" << std::hex << word;
    return text.str();
}

void PresentedFaults::compare_tick(std::size_t tick, const std::vector<std::uint32_t>& words,
                                   const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& games) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (shown[i] != games[i]) {
            at_ticks.push_back("tick " + std::to_string(tick) + " word " + hex_word(words[i]) + ": " +
                               hex_word(shown[i]) + ", the game's " + hex_word(games[i]));
        }
    }
}

void PresentedFaults::compare_frame(std::size_t tick, double fraction, std::uint32_t word, std::uint32_t shown,
                                    std::uint32_t expected) {
    if (shown != expected) {
        frame_fault(tick, fraction, word, hex_word(shown) + ", expected " + hex_word(expected));
    }
}

void PresentedFaults::frame_fault(std::size_t tick, double fraction, std::uint32_t word, const std::string& what) {
    between_ticks.push_back("tick " + std::to_string(tick) + " at " + std::to_string(fraction) + " word " +
                            hex_word(word) + ": " + what);
}

void expect_no_faults(const PresentedFaults& faults) {
    EXPECT_EQ(faults.at_ticks.size(), 0u) << (faults.at_ticks.empty() ? "" : faults.at_ticks.front());
    EXPECT_EQ(faults.between_ticks.size(), 0u) << (faults.between_ticks.empty() ? "" : faults.between_ticks.front());
}

}  // namespace test_support
