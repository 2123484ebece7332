// Controller input as of each slice: the game's pad updates queued with their time, the game's
// controller arrays lent to one slice at a time, and the state the game keeps for its next tick
// written when the native program ends.
#include "native/input_samples.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "osemu/os_records.h"
#include "runtime/guest_memory.h"

#include <limits>
#include <stdexcept>

namespace velm::native_input {

namespace {

constexpr std::uint32_t kConnectedMask = game::section00::kPadPresentMask;
constexpr std::uint32_t kPadRecords = game::section00::kPadRawRecords;
constexpr std::int8_t kStickThreshold = 50;
// Controller 0's B button, which the game itself keeps track of while a program owns the arrays.
constexpr std::uint16_t kKeptBit = osemu::kContButtonB;
constexpr std::uint16_t kAllButKept = static_cast<std::uint16_t>(~kKeptBit);

constexpr std::uint32_t kButtons = game::section00::kPadHeld;
constexpr std::uint32_t kPressedLatched = game::section00::kPadNewlyPressed;

// The game's per-controller halfword arrays a slice writes, in the order they are saved and written.
enum class Field { pressed, directions_pressed, connected, previous_buttons, buttons, previous_directions, directions };
struct Row {
    std::uint32_t base;
    Field field;
};
constexpr Row kHalfwordRows[9] = {
    {game::section00::kPadNewPressesWork, Field::pressed},
    {game::section00::kPadNewStickWork, Field::directions_pressed},
    {game::section00::kPadConnected, Field::connected},
    {game::section00::kPadHeldPrevious, Field::previous_buttons},
    {kButtons, Field::buttons},
    {kPressedLatched, Field::pressed},
    {game::section00::kPadStickHeldPrevious, Field::previous_directions},
    {game::section00::kPadStickHeld, Field::directions},
    {game::section00::kPadStickNewlyEntered, Field::directions_pressed},
};
constexpr std::uint32_t kStickXBytes = game::section00::kPadStickX;
constexpr std::uint32_t kStickYBytes = game::section00::kPadStickY;

// The arrays the game's next tick reads.
constexpr std::uint32_t kHeldNotNew = game::section00::kPadButtonsAtLatch;
constexpr std::uint32_t kHeldOrPressed = game::section00::kPadButtonsAccumulated;
constexpr std::uint32_t kDirectionsHeldNotNew = game::section00::kPadStickAtLatch;
constexpr std::uint32_t kDirectionsHeldOrSet = game::section00::kPadStickAccumulated;

struct CaptureState {
    bool active = false;
    bool owned = false;
    std::uint64_t generation = 0;
    std::int64_t last_sample_time = 0;
    NativeControllerState current[kControllers]{};
    std::deque<NativeInputSample> queue;
    std::uint16_t kept_button = 0;
    std::uint16_t kept_pressed = 0;
};

CaptureState& capture() {
    static CaptureState state;
    return state;
}

std::uint16_t directions_of(std::int8_t x, std::int8_t y) {
    std::uint16_t bits = 0;
    if (x >= kStickThreshold) {
        bits |= game::section00::kDirectionRight;
    } else if (x <= -kStickThreshold) {
        bits |= game::section00::kDirectionLeft;
    }
    if (y >= kStickThreshold) {
        bits |= game::section00::kDirectionUp;
    } else if (y <= -kStickThreshold) {
        bits |= game::section00::kDirectionDown;
    }
    return bits;
}

void apply_samples(std::int64_t t) {
    CaptureState& state = capture();
    while (!state.queue.empty() && state.queue.front().time <= t) {
        const NativeInputSample& sample = state.queue.front();
        for (int i = 0; i < kControllers; ++i) {
            NativeControllerState& now = state.current[i];
            const NativeControllerState& next = sample.controllers[i];
            if (next.connected != 0) {
                now.pressed |= static_cast<std::uint16_t>(~now.buttons & next.buttons);
                now.directions_pressed |= static_cast<std::uint16_t>(~now.directions & next.directions);
            } else {
                now.pressed = 0;
                now.directions_pressed = 0;
            }
            now.buttons = next.buttons;
            now.directions = next.directions;
            now.stick_x = next.stick_x;
            now.stick_y = next.stick_y;
            now.connected = next.connected;
        }
        state.queue.pop_front();
    }
}

std::uint16_t field_value(const NativeControllerState& c, Field field) {
    switch (field) {
        case Field::pressed:
            return c.pressed;
        case Field::directions_pressed:
            return c.directions_pressed;
        case Field::connected:
            return c.connected;
        case Field::previous_buttons:
            return c.previous_buttons;
        case Field::buttons:
            return c.buttons;
        case Field::previous_directions:
            return c.previous_directions;
        case Field::directions:
            return c.directions;
    }
    return 0;
}

}  // namespace

NativeInputOwnership::~NativeInputOwnership() {
    if (holds) {
        native_input_release_guest_controllers(*this);
    }
}

void native_input_read_pads(std::uint8_t* rdram, NativeControllerState (&state)[kControllers]) {
    const GuestMemory mem{rdram};
    const std::uint8_t mask = mem.u8(kConnectedMask);
    for (int i = 0; i < kControllers; ++i) {
        const osemu::velm_os_cont_pad pad{mem,
                                          kPadRecords + osemu::velm_os_cont_pad::kSize * static_cast<std::uint32_t>(i)};
        NativeControllerState counted{};
        if ((mask & (1u << i)) != 0 && pad.error == 0) {
            counted.buttons = pad.buttons;
            counted.stick_x = pad.stick_x;
            counted.stick_y = pad.stick_y;
            counted.connected = 1;
            counted.directions = directions_of(counted.stick_x, counted.stick_y);
        }
        state[i] = counted;
    }
}

void native_input_end_capture() {
    CaptureState& state = capture();
    const std::uint64_t generation = state.generation + 1;
    const bool owned = state.owned;
    state = CaptureState{};
    state.generation = generation;
    state.owned = owned;
}

void native_input_begin_capture(std::uint8_t* rdram, std::int64_t begin_time) {
    native_input_end_capture();
    CaptureState& state = capture();
    state.active = true;
    native_input_read_pads(rdram, state.current);
    state.last_sample_time = begin_time;
    for (NativeControllerState& c : state.current) {
        c.previous_buttons = c.buttons;
        c.previous_directions = c.directions;
    }
}

void native_input_sample_at(std::uint8_t* rdram, std::int64_t now) {
    CaptureState& state = capture();
    if (!state.active) {
        return;
    }
    if (now < state.last_sample_time) {
        throw std::logic_error("Input sample time moved backwards");
    }
    NativeInputSample sample;
    sample.time = now;
    native_input_read_pads(rdram, sample.controllers);
    state.last_sample_time = now;
    state.queue.push_back(sample);
}

std::int64_t native_input_next_sample_time(std::int64_t after, std::int64_t limit) {
    for (const NativeInputSample& sample : capture().queue) {
        if (sample.time > after && sample.time < limit) {
            return sample.time;
        }
    }
    return limit;
}

void native_input_acquire_guest_controllers(NativeInputOwnership& guard, std::uint8_t* rdram, std::int64_t time) {
    CaptureState& state = capture();
    guard.rdram = rdram;
    guard.generation = state.generation;
    guard.holds = false;
    if (!state.active || state.owned) {
        throw std::logic_error("Invalid native input ownership");
    }
    state.owned = true;
    guard.holds = true;
    apply_samples(time);
    const GuestMemory mem{rdram};
    for (int i = 0; i < kControllers; ++i) {
        NativeControllerState& c = state.current[i];
        NativeControllerState written = c;
        if (i == 0) {
            written.buttons = static_cast<std::uint16_t>((c.buttons & kAllButKept) | state.kept_button);
            written.pressed = static_cast<std::uint16_t>((c.pressed & kAllButKept) | state.kept_pressed);
        }
        const std::uint32_t half = 2u * static_cast<std::uint32_t>(i);
        for (int r = 0; r < 9; ++r) {
            guard.halfwords[i][r] = mem.u16(kHalfwordRows[r].base + half);
            mem.set_u16(kHalfwordRows[r].base + half, field_value(written, kHalfwordRows[r].field));
        }
        const std::uint32_t byte = static_cast<std::uint32_t>(i);
        guard.bytes[i][0] = mem.u8(kStickXBytes + byte);
        guard.bytes[i][1] = mem.u8(kStickYBytes + byte);
        mem.set_s8(kStickXBytes + byte, written.stick_x);
        mem.set_s8(kStickYBytes + byte, written.stick_y);
        c.previous_buttons = written.buttons;
        c.previous_directions = c.directions;
        c.pressed = 0;
        c.directions_pressed = 0;
        if (i == 0) {
            state.kept_pressed = 0;
        }
    }
}

void native_input_release_guest_controllers(NativeInputOwnership& guard) {
    CaptureState& state = capture();
    guard.holds = false;
    if (guard.generation == state.generation && guard.rdram != nullptr) {
        const GuestMemory mem{guard.rdram};
        for (int i = 0; i < kControllers; ++i) {
            const std::uint32_t half = 2u * static_cast<std::uint32_t>(i);
            for (int r = 0; r < 9; ++r) {
                mem.set_u16(kHalfwordRows[r].base + half, guard.halfwords[i][r]);
            }
            mem.set_u8(kStickXBytes + static_cast<std::uint32_t>(i), guard.bytes[i][0]);
            mem.set_u8(kStickYBytes + static_cast<std::uint32_t>(i), guard.bytes[i][1]);
        }
    }
    state.owned = false;
}

void native_input_keep_game_b_button(std::uint8_t* rdram) {
    CaptureState& state = capture();
    if (!state.active || state.owned) {
        return;
    }
    const GuestMemory mem{rdram};
    state.kept_button = static_cast<std::uint16_t>(mem.u16(kButtons) & kKeptBit);
    state.kept_pressed |= static_cast<std::uint16_t>(mem.u16(kPressedLatched) & kKeptBit);
}

void native_input_flush_to_game(std::uint8_t* rdram) {
    CaptureState& state = capture();
    if (!state.active) {
        return;
    }
    apply_samples(std::numeric_limits<std::int64_t>::max());
    const GuestMemory mem{rdram};
    for (int i = 0; i < kControllers; ++i) {
        const NativeControllerState& c = state.current[i];
        const std::uint32_t half = 2u * static_cast<std::uint32_t>(i);
        const auto write = [&](std::uint32_t base, std::uint16_t value, bool keeps_b) {
            if (keeps_b) {
                value = static_cast<std::uint16_t>((mem.u16(base + half) & kKeptBit) | (value & kAllButKept));
            }
            mem.set_u16(base + half, value);
        };
        write(kHeldNotNew, static_cast<std::uint16_t>(~c.pressed & c.buttons), i == 0);
        write(kHeldOrPressed, static_cast<std::uint16_t>(c.buttons | c.pressed), i == 0);
        write(kDirectionsHeldNotNew, static_cast<std::uint16_t>(~c.directions_pressed & c.directions), false);
        write(kDirectionsHeldOrSet, static_cast<std::uint16_t>(c.directions | c.directions_pressed), false);
    }
    native_input_end_capture();
}

const NativeControllerState& native_input_current(int controller) { return capture().current[controller]; }
std::size_t native_input_queued() { return capture().queue.size(); }
bool native_input_capture_active() { return capture().active; }
bool native_input_owned() { return capture().owned; }

}  // namespace velm::native_input
