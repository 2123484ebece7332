#pragma once
// A played stage's enemies presented between ticks at a display's rate, through the enemy layer's
// own frame road: before each game tick the object update runs once per presented frame, each in
// the next slice of the tick to come, so that the kind entry hook records every enemy on the first
// slice and answers the later ones, and the object update's position steps take the recorded
// enemy's evaluated position (the yaw and heading with it) as the program's preview has them. After
// the frames every guest write is rolled back and the game's own tick runs. The frames of every
// recorded enemy's x, y, z and yaw are then judged against the plain run's two tick values alone
// (test_support::PresentedPaths), and a frame that falls on a tick against the game's words there.
// The program's preview runs its slices' object update on the contacts of the tick before; here
// the frames begin after the tick's own contact pass, so that what they show is the enemy layer's
// alone. The game's tick runs the objects its object update meets in order: one that a later
// object spawns into a slot already passed, or one held still when its turn comes that a later one
// sets running, waits for the next tick. So the frames after the first run only the objects the
// first one ran.

#include "game/section00/resource_manager.h"
#include "native/simulation_slice.h"
#include "recorded_tick_check.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "test_support/presented_paths.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace stage_overlay_test {

// The kinds a section's played set-ups move between ticks together, from the kinds of each named
// set-up.
std::set<std::int16_t> kinds_moved_over_set_ups(const std::map<std::string, std::set<std::int16_t>>& moved_by);

class PresentedFrames {
public:
    // A 30 Hz tick, as the played runs' recordings have it.
    static constexpr std::uint64_t kTickLength = 2ull * velm::native_time::kFieldUnitsPerField;
    // The frames' slices count their ticks apart from the recorded check's, so that no record of a
    // frame is taken for the check's own.
    static constexpr std::uint64_t kFrameTickBase = 1ull << 40;
    // The words judged of each enemy: x, y, z (a position) and yaw (an angle in degrees).
    static constexpr std::uint32_t kWordOffsets[] = {
        game::section00::velm_object_record::kWorldPosition, game::section00::velm_object_record::kWorldPosition + 4,
        game::section00::velm_object_record::kWorldPosition + 8, game::section00::velm_object_record::kRotation + 4};

    // The simulation time's hooks as the program has them, so that what the frames' object update
    // steps besides the recorded enemies takes its slice's share of the tick (outside a slice each
    // answers as the game's own step); the section fixture takes every native hook out at its end.
    explicit PresentedFrames(std::uint64_t frames_per_second = 144);
    PresentedFrames(const PresentedFrames&) = delete;
    PresentedFrames& operator=(const PresentedFrames&) = delete;

    // Where the game's rule puts an enemy on a circle: x = centre x + radius sin(angle), z = centre z
    // + radius cos(angle), the angle in radians, from the game's own words at a tick.
    struct Circle {
        double centre_x = 0.0;
        double centre_z = 0.0;
        double radius = 0.0;
        double angle = 0.0;
        // Where the game places the enemy with its own single-precision sine and cosine (x =
        // radius * sine(angle) + centre x, one float step at a time): their values near a turn
        // stand a little past 1, so the turn is the extreme of those steps over the float angles
        // around it. None: the circle's own sine and cosine.
        std::function<float(float)> sine;
        std::function<float(float)> cosine;
        // Where the game's own steps place the enemy on this circle for a centre that stands at
        // (x, z) turned by `yaw` (the centre's record words, as one frame shows them): its x and z.
        // With the slot whose record is the centre, a frame's x and z that hold still while the
        // game moves them are judged on those steps: where the angle moves by less than the
        // steps' rounding can show, the game's own path holds them too.
        std::function<std::pair<float, float>(float x, float z, float yaw)> place;
        std::int32_t centre_slot = -1;
    };
    // The circle an enemy stands on at a tick, read from the game's words there (none where the
    // enemy is not on one). Between two ticks on circles alike, the angle goes the shorter way from
    // the one to the other; where it passes a quarter turn the x turns back there, and where it
    // passes a half turn the z does: the frames may follow the circle to that turn.
    using CircleRule = std::function<std::optional<Circle>(const GuestMemory& mem, std::uint32_t object,
                                                           std::uint32_t work, std::int16_t kind)>;
    void on_circles(CircleRule rule);

    // The game's state before its tick `tick`: its enemies' words noted, and the frames that fall
    // inside the tick to come presented, then rolled back. The frames begin from the world as the
    // tick's object update meets it: `world_before_objects`, what the world's tick runs before its
    // object update (the spawner, the contact pass), runs first, outside any slice; then each frame
    // runs `objects_update`, the object update as the world's tick calls it, in its slice.
    void before_tick(std::uint8_t* rdram, std::size_t tick, const std::function<void()>& world_before_objects,
                     const std::function<void()>& objects_update);
    // Around each behaviour routine the game's own tick runs: a routine that moves another enemy
    // (a pair base stepping its leader back out of a wall) is noted, word by word.
    void before_routine(std::uint8_t* rdram);
    void after_routine(std::uint8_t* rdram);
    // The game's state after its last tick.
    void after_run(std::uint8_t* rdram);

    // True while a frame's object update runs: the fixture's behaviour routines then run as the
    // object update calls them, the entry hook answering, with nothing else riding on them.
    static bool presenting();

    // Every judged word's frames against its two tick values, but for the ticks of a word whose
    // recorded float starts off the tick's value at a site of `starts_left_open` (the recorded
    // check's list: its frames begin where that start puts them). The judgment is worth what
    // moves: the run moves just the kinds of `run_moves` between ticks in x, y, z or yaw (none, for
    // a run whose enemies stand), and the played runs of the overlay set together move
    // `set_moves`, two kinds at least, each named by one of its runs. An enemy another enemy's
    // routine moves in the tick (a push, a rider stepping its parent back) is held to the game's
    // values like the rest. Returns the counts.
    test_support::PathCounts expect_paths_hold(const std::set<RecordedSite>& starts_left_open,
                                               const std::set<std::int16_t>& run_moves,
                                               const std::set<std::int16_t>& set_moves) const;

private:
    struct EnemyNote {
        std::uint32_t work = 0;
        std::int16_t kind = 0;
        std::vector<std::uint32_t> words;
        std::optional<Circle> circle;
        std::uint32_t word(std::uint32_t offset) const { return words[word_index(offset)]; }
    };
    struct TickNote {
        std::map<std::int32_t, EnemyNote> enemies;
    };

    // The enemy in `slot` after `tick` and every rider that follows it there, directly or through
    // another rider.
    std::set<std::int32_t> with_riders(std::size_t tick, std::int32_t slot) const;

    // Where the height of the enemy in `slot` turns back between tick `t` and the next, on the
    // parabola through its heights at t - 1, t and t + 1 (one enemy at all three).
    std::optional<float> height_turn(std::size_t t, std::int32_t slot) const;

    // Where the enemy in `slot` stands on circles at tick `t` and the next, the turns of its x and
    // z on the way between them.
    void circle_turns(std::size_t t, std::int32_t slot, test_support::PresentedPaths& paths) const;

    // The x and z of the enemy in `slot` on its circle's game steps between tick `t` and the next:
    // where every frame holds a word on the tick's value while the game moves it, and each frame's
    // centre, placed by the game's own steps, gives that very value, the frames are on the game's
    // path, which they are judged on instead.
    void held_on_circle_steps(std::size_t t, std::int32_t slot, test_support::PresentedPaths& paths) const;

    // The farthest the game's own steps, radius * wave(a) + centre in floats, reach toward the
    // turn at `at` (upward where `upward`), over the angles a within `kTurnWindow` of it that lie
    // between `low` and `high`. The game takes its angle in [0, 2 pi) as a float, so these are the
    // floats there, every one of them where a float step is finer than `kFinestStep` (close to 0,
    // where the floats crowd, the wave's values do not tell such neighbours apart).
    static float game_turn(const std::function<float(float)>& wave, float centre, float radius, double at, double low,
                           double high, bool upward);

    // A fault line with the enemy's kind, slot and word named before it.
    std::string named(const std::string& line) const;
    static std::size_t word_index(std::uint32_t offset);
    // A record's judged words in place: taken around every routine of every tick, where a
    // container of their own for each enemy cost more than the routines.
    using RecordWords = std::array<std::uint32_t, std::size(kWordOffsets)>;
    static RecordWords record_words(const GuestMemory& mem, std::uint32_t record);
    static std::vector<std::uint32_t> words_of(const GuestMemory& mem, std::uint32_t record);

    // The live world objects the enemy layer records (those its actor lookup finds).
    void note_tick(std::uint8_t* rdram);
    // After the tick's first slice, where the enemies were recorded: each judged word whose
    // recorded equation does not start on the tick's value, with the kind and the recording site.
    void note_starts(std::uint8_t* rdram, std::size_t tick);
    // The program's float-store hook, noting the site that recorded each float.
    static void frame_float_store(std::uint8_t* rdram, guest_context* c, std::uint32_t pc);

    // A frame on the end of the tick after `tick`: the words of the tick's enemies.
    void note_on_tick(std::uint8_t* rdram, std::size_t tick);

    // The frame's words of the tick's enemies, and the parent each rider's record follows.
    void note_frame(std::uint8_t* rdram, std::size_t tick);

    static bool in_world_update();
    // The tick's first frame runs every object its object update reaches, the later ones only those
    // (an object told by its record and its model's registration, so that one made in the slot of
    // another that went is not taken for it).
    static bool runs_in_this_tick(std::uint8_t* rdram, std::uint32_t object);
    // The preview's call-site hook as far as the enemy layer answers it: the three position steps,
    // and the iteration end's refresh of the record that the next slice confirms.
    static std::int32_t frame_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site);

    static bool g_presenting;
    static std::map<std::int32_t, std::uint32_t> g_sites;
    static std::set<std::pair<std::uint32_t, std::uint64_t>> g_run_in_the_first_frame;
    struct StartOff {
        std::size_t tick;
        std::int32_t slot;
        std::uint32_t offset;
        RecordedSite site;
    };
    std::vector<StartOff> starts_off_;
    // By tick, the frames that fell on the end of the tick after it.
    std::map<std::size_t, std::map<std::int32_t, std::vector<std::uint32_t>>> on_tick_;
    std::size_t tick_ = 0;
    std::uint32_t routine_object_ = 0;
    // By slot, in slot order; kept from routine to routine with its room.
    std::vector<std::pair<std::int32_t, RecordWords>> positions_before_;
    std::set<std::tuple<std::size_t, std::int32_t, std::uint32_t>> moved_by_another_;
    // By tick, the slot of each rider and of the parent it follows.
    std::map<std::size_t, std::map<std::int32_t, std::int32_t>> parents_;
    std::uint64_t frames_per_second_;
    CircleRule circle_rule_;
    std::vector<TickNote> ticks_;
    std::set<std::int32_t> slots_seen_;
    std::map<std::size_t, std::vector<std::map<std::int32_t, std::vector<std::uint32_t>>>> frames_;
};

}  // namespace stage_overlay_test
