#pragma once
// Turning one input snapshot and the players' bindings into the console's button words and
// stick vectors, and player 1's camera controls into native camera input.

#include "app/input_state.h"

#include <optional>

namespace app {

struct EvaluationContext {
    bool input_enabled = true;
    bool game_gets_input = true;  // false while the PC menu holds the input
    bool camera_mode = false;     // player 1's camera controls drive the native camera
    bool previous_z = false;      // player 1's Z in the previous pass, for one recentre per press
    float mouse_x = 0.0f;         // relative mouse motion of this pass
    float mouse_y = 0.0f;
    float wheel = 0.0f;  // accumulated wheel amount
};

struct CameraInput {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float mouse_x = 0.0f;
    float mouse_y = 0.0f;
    float zoom = 0.0f;
    float wheel = 0.0f;
    bool recentre = false;
};

struct Evaluation {
    std::array<PlayerRecord, kPlayerCount> players;
    std::optional<CameraInput> camera;  // in camera mode only
    bool z_held = false;                // the Z state for the next pass
};

// The larger of the keyboard value and the gamepad value of one action, 0..1.
float action_value(const PlayerBindings& bindings, int action, const InputSnapshot& snapshot, const GamepadState& pad);

Evaluation evaluate_players(const InputSnapshot& snapshot, const std::array<PlayerBindings, kPlayerCount>& bindings,
                            const EvaluationContext& context);

}  // namespace app
