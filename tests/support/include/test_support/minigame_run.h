#pragma once
// A whole minigame as the game plays it: the kernel's first game process loads the common overlay,
// the minigame framework and the minigame section from a synthetic cartridge for the game mode,
// the mode's entry builds the scene, and then each tick runs the update pass and each frame the
// draw pass, until the leave hands the game back to the first game process. `seat_computers` puts
// a computer player in every seat (a one-player minigame's scripted player is its test's pad
// input), the generator starts from a fixed seed and the draws are counted from the state it ends
// on.

#include "game/section.h"
#include "test_support/cartridge.h"
#include "test_support/double_precision_probe.h"
#include "test_support/section_test.h"
#include "test_support/sound_recorder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Where a run ended: its ticks, from the call to the tick that handed the game back, and the
// generator's draws since the seed.
struct MinigameOutcome {
    int ticks = 0;
    std::uint32_t draws = 0;
    bool handed_back = false;
};

// A run presented through the native minigame program: the frames it presented and the shadows
// the recorder found stale on the way (a register or stack word the recording read whose node no
// longer held for the value there), each as "<address> <register>".
struct MinigamePresentation {
    int frames = 0;
    std::vector<std::string> rejected;
};

// What every whole game leaves, from its first update tick to the hand-back: the phase after each
// update tick; at each update tick asked for, the words a second frame after it wrote anew; the
// mode it handed the game to and that mode's byte; whether a function not translated yet was met
// and whether the overlays came in through the kernel's copies. A section's record of a game
// derives from it and adds what its game leaves.
struct MinigameGame {
    std::vector<std::int32_t> phases;
    std::vector<std::vector<std::uint32_t>> redrawn;
    std::uint32_t next_mode = 0;
    std::uint8_t next_mode_byte = 0;
    bool pending_called = false;
    bool overlays_loaded = false;
    MinigameOutcome outcome;
};

// The generator's steps from `from` to `to`: the state steps to x * 549 - 1 (16 bits), a walk
// through all 65536 states, so a count below that is the exact number of draws.
std::optional<std::uint32_t> random_draws_between(std::uint16_t from, std::uint16_t to);

// A word the recorder tracks linearly, presented `fraction` of a tick after the tick that left it
// at `at` by a step of `step`: the step's sum over the ticks, (t + 1) step - step at t = fraction,
// taken as an offset from the tick's value in double precision and rounded once to single.
float presented_step(float at, float step, double fraction);
// An angle in degrees the recorder tracks (a store tagged as an angle), presented likewise by the
// turn `step` of the tick before, the step's sum wrapped into [0, 360) in double precision before
// it is rounded once to single.
float presented_turn(float at, float step, double fraction);

// The bounds a word's store keeps it within: it does not move on beyond a bound it has reached,
// and with `clamp` the presentation stops it on the bound.
struct StepBounds {
    float lower = -std::numeric_limits<float>::infinity();
    float upper = std::numeric_limits<float>::infinity();
    bool clamp = false;
};
// A linearly tracked word the tick moved from `before` to `at`, presented `fraction` of a tick
// later: on by `own`, the step the game keeps for it (what the tick added where it keeps none),
// held where the tick added nothing or the word stands at a bound that step would pass; `moves`
// tells whether it moved on.
struct BoundedPresentation {
    float shown;
    bool moves;
};
BoundedPresentation presented_within(float before, float at, std::optional<float> own, const StepBounds& bounds,
                                     double fraction);

// One picture of a sprite script's frame list and the ticks it shows for.
struct SpriteFrame {
    std::uint8_t picture;
    std::uint8_t ticks;
};
// The sprite scripts at `scripts` each showing `frames` in turn (at most 15), from one frame list
// and one delay list in RAM no scene heap reaches.
void plant_sprite_scripts(const GuestMemory& mem, const std::vector<std::uint32_t>& scripts,
                          const std::vector<SpriteFrame>& frames);

class MinigameRun : public SectionTest {
public:
    static constexpr std::uint32_t kPlayers = 4;

protected:
    // `minigame` is the section the game mode `mode` loads behind the framework.
    MinigameRun(const game::SectionDefinition& minigame, std::uint32_t mode);
    // Fails the test for each factor double (plant_factor_double) the plain ticks' update passes
    // met only as the float it rounds to.
    ~MinigameRun() override;

    // A double of the minigame's data that its code multiplies or divides by in double precision,
    // planted at `address`. Each plain tick from then on (not a presented one, nor one while
    // another check journals guest writes) runs its update pass under the double-precision probe
    // (test_support/double_precision_probe.h), which finds a step done in single precision instead.
    void plant_factor_double(std::uint32_t address, double value);

    // From now on the calls the run makes to the sound entry points are heard, tick by tick, on a
    // sound system planted for them (sound_recorder.h): call it before start() to hear the mode's
    // entry too. The probe's own runs of a tick are not heard. The ticks are the mode's update ticks
    // counted as MinigameGame's phases count them, from 0; -1 for the ticks before the first (the
    // loads and the mode's entry).
    void hear_sounds();
    const std::vector<TickSound>& sounds_heard() const { return heard_; }

    // Every seat a computer player with the character of its seat.
    void seat_computers(const std::array<std::int32_t, kPlayers>& characters) const;
    void seed(std::uint16_t state);
    // A scripted player: `input` runs before every tick from now on (the pads are read then), and
    // sets controller tables with `set_pad`.
    void before_each_tick(std::function<void()> input);
    // Controller `n`'s kernel tables as a read leaves them: held and newly pressed buttons and the
    // processed stick.
    void set_pad(std::uint32_t n, std::uint16_t held, std::uint16_t pressed, std::int8_t stick_x,
                 std::int8_t stick_y) const;
    // A bare image block of 32 bytes as cartridge item `item` of ROM table 0.
    void plant_image_item(std::uint32_t item);
    // Cartridge item `item` of ROM table 0 holding `bytes` as stored, for an item whose contents
    // the minigame reads (an animation block, say); it lies behind the bare blocks, apart from
    // them, its size in its header. Planted after them: a bare block of `item - 1` writes its end
    // into this item's entry.
    void plant_item(std::uint32_t item, const std::vector<std::uint8_t>& bytes);
    // Cartridge items of ROM table 50 (the courses' scenes and collision meshes), each (item, bytes
    // as stored), one after another from the table's base, each one's end in the entry after it.
    void plant_table50_items(const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& items);
    // An animation block of one channel that gives its length, `length` frames, and moves no node
    // (the game image's own, test_support/image_bytes.h).
    static std::vector<std::uint8_t> still_animation_block(float length);

    // Writes the overlays' images (their guest RAM as the test planted it: code space and data)
    // into the cartridge, empties their RAM and starts the first game process in the mode.
    void start();
    // One game tick: the update pass, then the mode switch the pass asked for, as the game loop
    // takes it with no frame in flight. Like the kernel's game step it clears the drawn flag.
    void tick();
    // One frame build's draw pass into the first bank's display list, from its start, with the
    // per-frame words the build clears at 0; then, as the game loop and the native session after a
    // frame build, the drawn flag is set.
    void draw();
    // `ticks` ticks, each followed by one frame.
    void play(int ticks);
    // Ticks, each followed by one frame, until the mode's update process runs; the ticks taken, at
    // most `limit`.
    int run_to_update(int limit);
    // Ticks (each followed by `after_tick`, then one frame) until the first game process runs in
    // slot 0 again after the mode's update did, at most `limit` ticks.
    MinigameOutcome run_to_hand_back(int limit, const std::function<void()>& after_tick = {});
    // The started game to its hand-back (at most `limit` ticks) into `game`: after each tick of the
    // mode's update the phase `phase()` reads, then `each_update_tick()`, then at the update ticks
    // of `redraw_after` (counted from the first, 0) a second frame; and what the game left.
    void play_game(MinigameGame& game, int limit, const std::function<std::int32_t()>& phase,
                   const std::vector<std::size_t>& redraw_after = {},
                   const std::function<void()>& each_update_tick = {});

    // Ticks from now, each presented at `rate` frames per second over the game's 20 ticks per
    // second through the native minigame program and its recorder, on a clock of the test's own
    // (the program activated on the first, released after the last):
    // the tick recorded, then `at_tick(t)`, then each frame strictly between it and the next tick
    // (the program's frame, then the draw pass under its draw ownership) followed by
    // `at_frame(t, fraction)`, the fraction of the tick the program presents.
    MinigamePresentation present(int ticks, int rate, const std::function<void(int)>& at_tick,
                                 const std::function<void(int, double)>& at_frame);

    // What `take()` reads after each tick of the started game, from the mode's update to the
    // hand-back (at most `limit` ticks each), each tick followed by one frame: the plain run a
    // presentation is held to.
    template <class Take>
    auto take_each_tick(int limit, const Take& take) {
        std::vector<decltype(take())> ticks;
        run_to_update(limit);
        run_to_hand_back(limit, [&] { ticks.push_back(take()); });
        return ticks;
    }
    // The guest words at `words`, in their order.
    std::vector<std::uint32_t> values_of(const std::vector<std::uint32_t>& words) const;

    // The guest words a second draw pass with no tick before it writes anew, outside the frame
    // bank and the stack: game state the draw must leave as it found it.
    std::vector<std::uint32_t> words_a_redraw_changes();

    std::uint32_t draws_so_far() const;
    // Whether the kernel's cartridge copies brought in the common overlay, the framework and the
    // minigame, as the overlay tracking saw them arrive.
    bool overlays_loaded() const;
    // The entry of the update process the mode's entry installed, 0 before it ran.
    std::uint32_t update_entry() const { return update_entry_; }

    Cartridge cartridge{0x700000};
    const game::SectionDefinition& minigame;
    const std::uint32_t mode;

private:
    // Takes the entry slot 0 runs for the mode's update once the mode's entry installed it.
    void note_update_entry();
    // What the tick `tick` asked of the sound entry points, while they are heard.
    void hear_what_was_asked(int tick);

    std::uint16_t seed_ = 0;
    std::uint32_t update_entry_ = 0;
    std::optional<DoublePrecisionProbe> precision_probe_;
    std::optional<SoundRecorder> sounds_;
    std::vector<TickSound> heard_;
    int update_ticks_ = 0;
    bool presenting_ = false;
    std::function<void()> input_;
    // Where the next item of plant_item goes, from ROM table 0's base.
    std::uint32_t next_item_offset_;
};

}  // namespace test_support
