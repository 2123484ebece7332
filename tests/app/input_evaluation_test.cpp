// Evaluating bindings into the console's buttons and stick, and player 1's camera controls.
#include "app/input_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using app::EvaluationContext;
using app::InputSnapshot;

std::array<app::PlayerBindings, app::kPlayerCount> default_bindings() {
    return {app::default_player_bindings(0), app::default_player_bindings(1), app::default_player_bindings(2),
            app::default_player_bindings(3)};
}

// The snapshot control of a gamepad code.
float& control(InputSnapshot& snapshot, int player, std::int32_t code) {
    snapshot.pads[player].connected = true;
    return snapshot.pads[player].controls[code < app::kGamepadButtonCount ? code : code - app::kAxisControlOffset];
}

app::Evaluation evaluate(const InputSnapshot& snapshot, const EvaluationContext& context = {}) {
    return app::evaluate_players(snapshot, default_bindings(), context);
}

TEST(InputEvaluation, EachButtonActionSetsItsConsoleBitFromKeyOrGamepad) {
    const std::pair<int, std::uint16_t> bits[] = {
        {app::kActionA, 0x8000},         {app::kActionB, 0x4000},        {app::kActionZ, 0x2000},
        {app::kActionStart, 0x1000},     {app::kActionL, 0x0020},        {app::kActionR, 0x0010},
        {app::kActionDpadUp, 0x0800},    {app::kActionDpadDown, 0x0400}, {app::kActionDpadLeft, 0x0200},
        {app::kActionDpadRight, 0x0100}, {app::kActionCUp, 0x0008},      {app::kActionCDown, 0x0004},
        {app::kActionCLeft, 0x0002},     {app::kActionCRight, 0x0001},
    };
    for (const auto& [action, bit] : bits) {
        InputSnapshot by_key;
        by_key.keys[app::input_actions()[action].default_key] = 1;
        EXPECT_EQ(evaluate(by_key).players[0].buttons, bit) << app::input_actions()[action].file_key;

        InputSnapshot by_pad;
        control(by_pad, 2, app::input_actions()[action].default_gamepad) = 1.0f;
        EXPECT_EQ(evaluate(by_pad).players[2].buttons, bit) << app::input_actions()[action].file_key;
    }
}

TEST(InputEvaluation, CButtonsNeedAFirmerPushThanTheOthers) {
    InputSnapshot snapshot;
    control(snapshot, 0, 109) = 0.3f;  // left trigger, bound to Z
    auto bindings = default_bindings();
    bindings[1].gamepad[app::kActionZ] = app::kUnboundGamepad;
    bindings[1].gamepad[app::kActionCUp] = 109;
    bindings[1].gamepad[app::kActionA] = 109;
    control(snapshot, 1, 109) = 0.3f;
    auto result = app::evaluate_players(snapshot, bindings, {});
    EXPECT_EQ(result.players[0].buttons, 0x2000);
    EXPECT_EQ(result.players[1].buttons, 0x8000);  // A pressed, C up not

    control(snapshot, 1, 109) = 0.33f;
    result = app::evaluate_players(snapshot, bindings, {});
    EXPECT_EQ(result.players[1].buttons, 0x8008);
}

TEST(InputEvaluation, TheStickStaysInsideTheUnitCircle) {
    struct Case {
        std::vector<std::int32_t> keys;
        float pad_right;  // left stick pushed right on the gamepad
        float x;
        float y;
    };
    const Case cases[] = {
        {{26, 7}, 0.0f, 0.70710677f, 0.70710677f},  // Stick Up and Stick Right on the keyboard
        {{4}, 0.0f, -1.0f, 0.0f},
        {{22}, 0.5f, 0.5f / std::sqrt(1.25f), -1.0f / std::sqrt(1.25f)},  // (0.5, -1) is scaled back
        {{4, 7}, 0.0f, 0.0f, 0.0f},
        {{}, 0.4f, 0.4f, 0.0f},
    };
    for (const auto& c : cases) {
        InputSnapshot snapshot;
        for (const std::int32_t key : c.keys) {
            snapshot.keys[key] = 1;
        }
        control(snapshot, 0, 101) = c.pad_right;
        const app::PlayerRecord player = evaluate(snapshot).players[0];
        EXPECT_NEAR(player.x, c.x, 1e-6f);
        EXPECT_NEAR(player.y, c.y, 1e-6f);
        EXPECT_LE(std::hypot(player.x, player.y), 1.0f + 1e-6f);
    }
}

TEST(InputEvaluation, APlayerIsConnectedByAControllerOrABoundKey) {
    auto bindings = default_bindings();
    bindings[1].keys[app::kActionStickRight] = 30;
    bindings[3].keys[app::kActionZoomIn] = 31;  // a camera key alone does not connect a player
    InputSnapshot snapshot;
    snapshot.pads[2].connected = true;
    const auto result = app::evaluate_players(snapshot, bindings, {});
    EXPECT_TRUE(result.players[0].connected);
    EXPECT_TRUE(result.players[1].connected);
    EXPECT_TRUE(result.players[2].connected);
    EXPECT_FALSE(result.players[3].connected);
}

TEST(InputEvaluation, WithoutInputForTheGamePlayersStayConnectedButStill) {
    InputSnapshot snapshot;
    snapshot.keys[44] = 1;
    snapshot.keys[26] = 1;
    control(snapshot, 1, 0) = 1.0f;
    for (const bool enabled : {false, true}) {
        EvaluationContext context;
        context.input_enabled = enabled;
        context.game_gets_input = !enabled;
        const auto result = evaluate(snapshot, context);
        for (const auto& player : {result.players[0], result.players[1]}) {
            EXPECT_TRUE(player.connected);
            EXPECT_EQ(player.buttons, 0);
            EXPECT_EQ(player.y, 0.0f);
        }
    }
}

TEST(InputEvaluation, InCameraModeZRecentresOncePerPress) {
    InputSnapshot snapshot;
    snapshot.keys[29] = 1;  // Z
    EvaluationContext context;
    context.camera_mode = true;
    const auto first = evaluate(snapshot, context);
    ASSERT_TRUE(first.camera.has_value());
    EXPECT_TRUE(first.camera->recentre);
    EXPECT_TRUE(first.z_held);
    context.previous_z = first.z_held;
    const auto held = evaluate(snapshot, context);
    EXPECT_FALSE(held.camera->recentre);
    // Z goes to the camera, not the game.
    EXPECT_EQ(held.players[0].buttons, 0);

    context.camera_mode = false;
    EXPECT_FALSE(evaluate(snapshot, context).camera.has_value());
    EXPECT_EQ(evaluate(snapshot, context).players[0].buttons, 0x2000);
}

TEST(InputEvaluation, CameraModeTurnsCameraControlsIntoCameraInput) {
    InputSnapshot snapshot;
    snapshot.focus = true;
    snapshot.keys[15] = 1;  // C right
    snapshot.keys[12] = 1;  // C up
    snapshot.keys[78] = 1;  // camera zoom out
    snapshot.keys[44] = 1;  // A stays with the game
    EvaluationContext context;
    context.camera_mode = true;
    context.mouse_x = 3.0f;
    context.wheel = 2.0f;
    auto result = evaluate(snapshot, context);
    ASSERT_TRUE(result.camera.has_value());
    EXPECT_EQ(result.camera->yaw, 1.0f);
    EXPECT_EQ(result.camera->pitch, -1.0f);
    EXPECT_EQ(result.camera->zoom, 1.0f);
    EXPECT_EQ(result.camera->mouse_x, 3.0f);
    EXPECT_EQ(result.camera->wheel, 2.0f);
    EXPECT_EQ(result.players[0].buttons, 0x8000);

    // Holding R turns C up and down into zoom.
    snapshot.keys[8] = 1;
    snapshot.focus = false;
    result = evaluate(snapshot, context);
    EXPECT_EQ(result.camera->pitch, 0.0f);
    EXPECT_EQ(result.camera->zoom, 0.0f);
    EXPECT_EQ(result.camera->wheel, 0.0f);  // the wheel counts only with focus
    EXPECT_EQ(result.players[0].buttons, 0x8000);
}

}  // namespace
