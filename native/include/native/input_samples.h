#pragma once
// Controller input as of each slice: while a native program runs the game's update code in slices,
// every pad update of the game is queued with its time, and a slice is handed the game's controller
// arrays as they stood at its moment. Game thread only.

#include <cstdint>
#include <deque>

namespace velm::native_input {

struct NativeControllerState {
    std::uint16_t buttons = 0;
    std::uint16_t directions = 0;
    std::uint16_t pressed = 0;
    std::uint16_t directions_pressed = 0;
    std::uint16_t previous_buttons = 0;
    std::uint16_t previous_directions = 0;
    std::int8_t stick_x = 0;
    std::int8_t stick_y = 0;
    std::uint8_t connected = 0;
    std::uint8_t pad = 0;
};
static_assert(sizeof(NativeControllerState) == 16);

inline constexpr int kControllers = 4;

struct NativeInputSample {
    std::int64_t time = 0;
    NativeControllerState controllers[kControllers];
};

// What a slice saved of the game's arrays when it took them, to give back when it ends.
class NativeInputOwnership {
public:
    NativeInputOwnership() = default;
    ~NativeInputOwnership();
    NativeInputOwnership(const NativeInputOwnership&) = delete;
    NativeInputOwnership& operator=(const NativeInputOwnership&) = delete;

    std::uint8_t* rdram = nullptr;
    std::uint64_t generation = 0;
    std::uint16_t halfwords[kControllers][9]{};
    std::uint8_t bytes[kControllers][2]{};
    bool holds = false;
};

void native_input_begin_capture(std::uint8_t* rdram, std::int64_t begin_time);
// The game's pad update at steady-clock time `now`.
void native_input_sample_at(std::uint8_t* rdram, std::int64_t now);
std::int64_t native_input_next_sample_time(std::int64_t after, std::int64_t limit);
void native_input_acquire_guest_controllers(NativeInputOwnership& guard, std::uint8_t* rdram, std::int64_t time);
void native_input_release_guest_controllers(NativeInputOwnership& guard);
void native_input_keep_game_b_button(std::uint8_t* rdram);
void native_input_flush_to_game(std::uint8_t* rdram);
void native_input_end_capture();

// Reads the four pads as the game's raw records and connected mask give them.
void native_input_read_pads(std::uint8_t* rdram, NativeControllerState (&state)[kControllers]);
const NativeControllerState& native_input_current(int controller);
std::size_t native_input_queued();
bool native_input_capture_active();
bool native_input_owned();

}  // namespace velm::native_input
