#include "test_support/minigame_presentation_checks.h"

#include <gtest/gtest.h>

namespace test_support {

void expect_presented(const MinigamePresentation& presentation, int ticks, const std::set<std::string>& allowed_stale) {
    for (const std::string& stale : presentation.rejected) {
        EXPECT_TRUE(allowed_stale.contains(stale)) << "a stale shadow at " << stale;
    }
    // 144 frames a second over 20 ticks: 7 or 8 frames between two ticks.
    EXPECT_GE(presentation.frames, 7 * ticks);
}

}  // namespace test_support
