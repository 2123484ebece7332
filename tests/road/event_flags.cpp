#include "event_flags.h"

#include "game/section00/progress_record.h"

#include <algorithm>

namespace road_test {

namespace {

// As many words as the game's bit array holds.
constexpr std::int32_t kFlagWords = 16;

}  // namespace

std::vector<std::uint32_t> event_flag_words(GuestMemory mem) {
    const game::section00::velm_game_state state{mem};
    std::vector<std::uint32_t> words;
    for (std::int32_t w = 0; w < kFlagWords; ++w) {
        words.push_back(state.flag_word(w));
    }
    return words;
}

std::string flags_come_on(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after) {
    std::string flags;
    for (std::size_t flag = 0; flag < 32 * std::min(before.size(), after.size()); ++flag) {
        const std::uint32_t bit = 1u << (flag % 32);
        if ((before[flag / 32] & bit) == 0 && (after[flag / 32] & bit) != 0) {
            flags += " " + std::to_string(flag);
        }
    }
    return flags;
}

}  // namespace road_test
