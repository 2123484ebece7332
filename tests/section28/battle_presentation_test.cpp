// The battle presented at 144 frames per second over its 20 ticks per second through the native
// minigame program and its recorder: between ticks each bomb in flight flies on by its velocity
// and gravity, the actors move on by theirs and the camera moves on by the tick's step; at each
// tick every moving word (actors, their shadows, flying objects, camera) is the game's own, and
// the recorder finds no stale shadow on the way. Between ticks the bombs and the camera's target
// keep to the game's path from one tick's value to the next.
#include "battle_run_fixture.h"
#include "game/section00/camera.h"
#include "test_support/minigame_presentation_checks.h"
#include "test_support/presented_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace battle_presentation_test {

using namespace section28_test::battle_run;

using test_support::kPresentedRate;
constexpr std::uint32_t kWords = BattleRun::kRecordSize / 4;
constexpr std::uint32_t kActorShadows = kFirstActorShadowRecord + kPlayerCount;
constexpr std::uint32_t kPosition = s0::objects::velm_object_record::kWorldPosition;
constexpr std::uint32_t kYaw = s0::objects::velm_object_record::kRotation + 4;
// A flying object's work block: velocity x, y, z, gravity and kind, the words a tick keeps of it.
constexpr std::uint32_t kVelocity = 0x10;
constexpr std::uint32_t kGravity = 0x1C;
constexpr std::uint32_t kKind = 0x20;
constexpr std::size_t kWorkWords = kKind / 4 + 1;
constexpr std::int16_t kBombKind = 0;
// An actor's work block up to its guard counter, which a blast's hit raises to 30.
constexpr std::uint32_t kGuard = 0xD8;
constexpr std::size_t kActorWorkWords = kGuard / 4 + 1;
std::int16_t guard(const std::array<std::uint32_t, kActorWorkWords>& work) {
    return static_cast<std::int16_t>(work[kGuard / 4] >> 16);
}
constexpr double kTerminalFall = -50.0;
// The finish's planned camera move steps while the phase timer runs from 59 down to 20.
constexpr std::int16_t kFinishMoveFirst = 60;
constexpr std::int16_t kFinishMoveLast = 20;
// The camera's values a step moves, with the eye the orbit makes of them.
constexpr std::uint32_t kCameraWords = 13;

float as_float(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// A value `t` of a tick after the tick that left `base`, moved by `moved(t)` from it: taken as an
// offset from the tick's value in double precision and rounded once to single.
float offset_from(float at, double moved) {
    const double base = at;
    const double reached = base + moved;
    const double offset = base + (reached - base);
    return static_cast<float>(base + (offset - base));
}
// A sum that the tick adds `step` to: the step's sum over the ticks, (t + 1) step - step.
float stepped(float at, float step, double t) {
    return offset_from(at, (t + 1.0) * static_cast<double>(step) - static_cast<double>(step));
}
// A bomb's axis: on at its velocity, and upwards less the gravity each tick takes from the speed,
// the fall no more than 50 a tick.
float flown(float at, float velocity, float gravity, bool upwards, double t) {
    const double v = velocity;
    if (!upwards || gravity == 0.0f) {
        return offset_from(at, v * t);
    }
    const double g = gravity;
    return offset_from(at, std::max(v * t - g * t * (t + 1.0) / 2.0, kTerminalFall * t));
}

// Guest RAM after a tick: the camera, the object records up to the actors' shadows and the flying
// objects' work blocks, with the phase and its timer.
struct Tick {
    std::vector<std::uint32_t> camera;
    std::vector<std::uint32_t> records;
    std::vector<std::array<std::uint32_t, kWorkWords>> works;
    std::vector<std::array<std::uint32_t, kActorWorkWords>> actors;
    std::int32_t phase = 0;
    std::int16_t timer = 0;

    std::uint32_t word(std::uint32_t n, std::uint32_t offset) const { return records[kWords * n + offset / 4]; }
    bool live(std::uint32_t n) const { return word(n, s0::objects::velm_object_record::kState) != 0; }
    bool bomb(std::uint32_t n) const {
        return live(n) && static_cast<std::int16_t>(works[n - kFirstFlyingRecord][kKind / 4] >> 16) == kBombKind;
    }
};

class BattlePresentation : public BattleRun {
public:
    Tick taken() const {
        Tick tick;
        for (std::uint32_t k = 0; k < kCameraWords; ++k) {
            tick.camera.push_back(mem.u32(kCamera + 4 * k));
        }
        for (std::uint32_t n = 0; n < kActorShadows; ++n) {
            for (std::uint32_t k = 0; k < kWords; ++k) {
                tick.records.push_back(mem.u32(record(n) + 4 * k));
            }
        }
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            std::array<std::uint32_t, kActorWorkWords> work{};
            const std::uint32_t block = mem.u32(record(p) + s0::objects::velm_object_record::kWork);
            for (std::uint32_t k = 0; k < work.size() && block != 0; ++k) {
                work[k] = mem.u32(block + 4 * k);
            }
            tick.actors.push_back(work);
        }
        for (std::uint32_t n = kFirstFlyingRecord; n <= kLastFlyingRecord; ++n) {
            std::array<std::uint32_t, kWorkWords> work{};
            const std::uint32_t block = mem.u32(record(n) + s0::objects::velm_object_record::kWork);
            if (mem.u32(record(n) + s0::objects::velm_object_record::kState) != 0 && block != 0) {
                for (std::uint32_t k = 0; k < work.size(); ++k) {
                    work[k] = mem.u32(block + 4 * k);
                }
            }
            tick.works.push_back(work);
        }
        tick.phase = mem.s32(kPhase);
        tick.timer = mem.s16(kPhaseTimer);
        return tick;
    }
    std::vector<Tick> ticks_as_the_game_plays() {
        start();
        return take_each_tick(kTickLimit, [this] { return taken(); });
    }
};

// The object records' words as a tick leaves them, less what the frame build makes of them: each
// record's matrix with its valid byte, and the flying objects' drawing position, which the draw
// copies from their motion (the recorder's tick end copies x and z as well, a plain tick does not).
std::vector<std::uint32_t> moved_words(std::vector<std::uint32_t> records) {
    constexpr std::uint32_t kMatrix = 0x24;
    constexpr std::uint32_t kMatrixEnd = 0x6C;
    for (std::size_t n = 0; n < records.size() / kWords; ++n) {
        for (std::uint32_t offset = kMatrix; offset < kMatrixEnd; offset += 4) {
            records[kWords * n + offset / 4] = 0;
        }
        if (n >= kFirstFlyingRecord && n <= kLastFlyingRecord) {
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                records[kWords * n + axis] = 0;
            }
        }
    }
    return records;
}

// The first tick (counted from the battle's first update tick) that left `phase` with its timer at
// or below `timer`.
std::size_t first_tick(const std::vector<Tick>& game, std::int32_t phase, std::int16_t timer) {
    for (std::size_t t = 0; t < game.size(); ++t) {
        if (game[t].phase == phase && game[t].timer <= timer) {
            return t;
        }
    }
    return game.size();
}

TEST_F(BattlePresentation, At144HzBombsAndTheCameraMoveOnTheGamesStepsAndEveryTickIsTheGames) {
    std::vector<Tick> game;
    {
        BattlePresentation plain;
        game = plain.ticks_as_the_game_plays();
    }
    // The first tick with two bombs in the air.
    std::size_t bombs = 0;
    for (; bombs < game.size(); ++bombs) {
        int flying = 0;
        for (std::uint32_t n = kFirstFlyingRecord; n <= kLastFlyingRecord; ++n) {
            flying += game[bombs].bomb(n) ? 1 : 0;
        }
        if (flying >= 2) {
            break;
        }
    }
    ASSERT_LT(bombs, game.size());
    // Presented: the intro's camera sweep with the actors walking in, a stretch of play with bombs
    // in the air, blasts and hits, and the finish's camera move; the ticks between are played as
    // the game plays them.
    struct Window {
        std::size_t first;
        std::size_t end;
    };
    const std::size_t finish_move = first_tick(game, kPhaseFinish, 61);
    const Window windows[] = {
        {first_tick(game, kPhaseIntro, 31), first_tick(game, kPhaseIntro, 4)},
        {bombs - 2, bombs + 30},
        {finish_move, first_tick(game, kPhaseFinish, 16)},
    };
    ASSERT_LT(windows[0].first, windows[0].end);
    ASSERT_LT(windows[1].end, finish_move);
    ASSERT_LT(windows[2].end, game.size());

    start();
    run_to_update(kTickLimit);
    // The bombs and the camera's target, x, y, z and yaw, judged against the game's two ticks
    // alone, a bomb's from the tick it is thrown to its last in the air.
    std::vector<test_support::PathWord> path_words;
    std::vector<std::uint32_t> path_records;  // each word's bomb record, or kCameraWord
    constexpr std::uint32_t kCameraWord = 0;
    for (std::uint32_t n = kFirstFlyingRecord; n <= kLastFlyingRecord; ++n) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            path_words.push_back({record(n) + kPosition + 4 * axis});
            path_records.push_back(n);
        }
        path_words.push_back({record(n) + kYaw, test_support::PathKind::angle});
        path_records.push_back(n);
    }
    const s0::velm_camera camera{mem, kCamera};
    for (const std::uint32_t address :
         {camera.target_x.address(), camera.target_y.address(), camera.target_z.address()}) {
        path_words.push_back({address});
        path_records.push_back(kCameraWord);
    }
    path_words.push_back({camera.yaw.address(), test_support::PathKind::angle});
    path_records.push_back(kCameraWord);
    test_support::PresentedPaths paths{path_words};
    test_support::PresentedFaults faults;
    int bomb_frames = 0;
    int thrown_frames = 0;
    int actor_frames = 0;
    int hit_frames = 0;
    int camera_frames = 0;
    std::size_t played = 0;
    for (const Window& window : windows) {
        play(static_cast<int>(window.first - played));
        const auto at_tick = [&](int w) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            const Tick now = taken();
            // The words from `base` on, one a value.
            const auto compare = [&](const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& games,
                                     std::uint32_t base) {
                std::vector<std::uint32_t> words;
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    words.push_back(base + 4 * static_cast<std::uint32_t>(i));
                }
                faults.compare_tick(tick, words, shown, games);
            };
            compare(now.camera, game[tick].camera, kCamera);
            compare(moved_words(now.records), moved_words(game[tick].records), s0::objects::kArray);
        };
        const auto at_frame = [&](int w, double fraction) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            const Tick& at = game[tick];
            paths.frame(tick, values_of(paths.addresses()));
            // The camera's last step of the finish move, after which the game holds the camera: a
            // frame predicted from the step cannot know that the next tick stops it.
            if (at.phase == kPhaseFinish && at.timer == kFinishMoveLast) {
                paths.skip(tick);
            }
            const auto check = [&](std::uint32_t address, float expected) {
                faults.compare_frame(tick, fraction, address, mem.u32(address), std::bit_cast<std::uint32_t>(expected));
            };
            bool bombs_moved = false;
            for (std::uint32_t n = kFirstFlyingRecord; n <= kLastFlyingRecord; ++n) {
                // A bomb from the tick that throws it (and moves it once) to its last in the air.
                if (!at.bomb(n) || tick + 1 >= game.size() || !game[tick + 1].bomb(n)) {
                    continue;
                }
                const auto& work = at.works[n - kFirstFlyingRecord];
                for (std::uint32_t axis = 0; axis < 3; ++axis) {
                    const float position = as_float(at.word(n, kPosition + 4 * axis));
                    check(record(n) + kPosition + 4 * axis, flown(position, as_float(work[(kVelocity + 4 * axis) / 4]),
                                                                  as_float(work[kGravity / 4]), axis == 1, fraction));
                }
                bombs_moved = true;
                thrown_frames += tick > 0 && !game[tick - 1].bomb(n) ? 1 : 0;
            }
            bomb_frames += bombs_moved ? 1 : 0;
            // The actors: their position and the drawing position the tick copies from it. Height
            // flies on by the tick's velocity under gravity, or stays on the ground where the
            // landing's untagged store left it. In the tick a blast hits an actor, the hit sets the
            // upward speed and the tick's gravity step takes from it, as every later tick's does.
            // Across the ground the actor moves on by its velocity, except in play outside a hit
            // tick: a computer's think aims from the actor's own position (the headings to a
            // target, away from a blast, the probe), and a step whose velocity is built on the
            // position it moves is not a linear update, so the recorder holds that axis for the
            // tick; whether it did depends on what the think read, which the test cannot see.
            for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
                const auto& work = at.actors[p];
                const bool hit = tick > 0 && guard(work) > guard(game[tick - 1].actors[p]);
                for (std::uint32_t axis = 0; axis < 3; ++axis) {
                    if (axis != 1 && at.phase == kPhasePlay && !hit) {
                        continue;
                    }
                    const float position = as_float(at.word(p, kPosition + 4 * axis));
                    const float velocity = as_float(work[(kVelocity + 4 * axis) / 4]);
                    const float gravity = axis == 1 ? as_float(work[kGravity / 4]) : 0.0f;
                    const float expected = axis == 1 && position == 0.0f
                                               ? position
                                               : flown(position, velocity, gravity, axis == 1, fraction);
                    check(record(p) + kPosition + 4 * axis, expected);
                    check(record(p) + 4 * axis, expected);
                    actor_frames += expected != position ? 1 : 0;
                    hit_frames += axis == 1 && hit ? 1 : 0;
                }
            }
            // The camera moves by the step the tick gave it: the sweep's 10 a tick on target x and
            // y, or the planned move's delta on each of its values.
            const float moved_x = as_float(at.camera[0]) - as_float(tick > 0 ? game[tick - 1].camera[0] : at.camera[0]);
            if (tick > 0 && moved_x != 0.0f) {
                ++camera_frames;
            }
            // The sweep's target x is summed before the pitch's angle call and stored after it,
            // held in a register the angle call leaves alone: x moves on as y does.
            if (at.phase == kPhaseIntro && at.timer < 30) {
                check(kCamera + 0x00, stepped(as_float(at.camera[0]), 10.0f, fraction));
                check(kCamera + 0x04, stepped(as_float(at.camera[1]), 10.0f, fraction));
            }
            if (at.phase == kPhaseFinish && at.timer >= kFinishMoveLast && at.timer < kFinishMoveFirst) {
                for (const std::uint32_t offset : {0x00u, 0x04u, 0x08u, 0x18u, 0x1Cu, 0x30u}) {
                    check(kCamera + offset,
                          stepped(as_float(at.camera[offset / 4]),
                                  mem.f32(kCameraMoveDelta + 4 * (offset == 0x30u ? 9 : offset / 4)), fraction));
                }
            }
        };
        const int ticks = static_cast<int>(window.end - window.first);
        SCOPED_TRACE("from tick " + std::to_string(window.first));
        test_support::expect_presented(present(ticks, kPresentedRate, at_tick, at_frame), ticks);
        played = window.end;
    }
    const auto none = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
    std::vector<std::vector<std::uint32_t>> values;
    for (const Tick& tick : game) {
        std::vector<std::uint32_t>& row = values.emplace_back();
        for (std::size_t i = 0; i < path_words.size(); ++i) {
            const std::uint32_t n = path_records[i];
            if (n == kCameraWord) {
                row.push_back(tick.camera[(path_words[i].address - kCamera) / 4]);
            } else {
                row.push_back(tick.bomb(n) ? tick.word(n, path_words[i].address - record(n)) : none);
            }
        }
    }
    // A bomb thrown upwards tops its arc where its speed, less the gravity each tick takes from
    // it, comes to 0: inside a tick its height there is the game's own path.
    for (std::size_t t = 0; t + 1 < game.size(); ++t) {
        for (std::uint32_t n = kFirstFlyingRecord; n <= kLastFlyingRecord; ++n) {
            if (!game[t].bomb(n) || !game[t + 1].bomb(n)) {
                continue;
            }
            const auto& work = game[t].works[n - kFirstFlyingRecord];
            const double v = as_float(work[(kVelocity + 4) / 4]);
            const double g = as_float(work[kGravity / 4]);
            const double top = g > 0.0 ? v / g - 0.5 : 0.0;
            if (top > 0.0 && top < 1.0) {
                const double height = as_float(game[t].word(n, kPosition + 4));
                paths.peak(t, record(n) + kPosition + 4,
                           static_cast<float>(height + v * top - g * top * (top + 1.0) / 2.0));
            }
        }
    }
    const test_support::PathCounts counts = paths.judge(values, faults);
    EXPECT_GT(counts.moving, 0);
    EXPECT_EQ(counts.off_path, 0);
    EXPECT_EQ(counts.frozen, 0);
    test_support::expect_no_faults(faults);
    EXPECT_GT(bomb_frames, 0);
    EXPECT_GT(thrown_frames, 0);
    EXPECT_GT(actor_frames, 0);
    EXPECT_GT(hit_frames, 0);
    EXPECT_GT(camera_frames, 0);
}

}  // namespace battle_presentation_test
