#pragma once
// A watch over the minigame recorder's shadows: it takes the recorder's instruction hook, and
// before the recorder mirrors a word of a recorded tick it finds each register the word reads whose
// shadow holds a node no longer valid for the register's value (the expression the recorder would
// lose there), then hands the word on to the recorder. Gone, it leaves the hook empty.

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

class MinigameShadowCheck {
public:
    MinigameShadowCheck();
    ~MinigameShadowCheck();
    MinigameShadowCheck(const MinigameShadowCheck&) = delete;
    MinigameShadowCheck& operator=(const MinigameShadowCheck&) = delete;

    // The stale shadows found, each "<instruction address> <f or r><register>".
    const std::vector<std::string>& rejected() const;
    // The words reported while a tick was recorded.
    int recorded_steps() const;
};

}  // namespace test_support
