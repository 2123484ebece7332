#pragma once
// Every enemy of a played stage recorded by the native enemy layer on every tick, as the program
// has the layer: its hooks in their slots with the kinds and store rows of every section built in
// (install_enemy_motion, the section tables), the model library registering its models, and the
// preview's native world update standing in as a slice of the tick's own index around each
// behaviour routine. Each routine runs first inside the slice, where the kind entry hook records
// it and puts the recorded floats back at u = 0; what that run wrote is rolled back, as the
// preview's settling has it before the game's tick, and the game's own routine then runs outside
// any slice. A recorded float evaluated at u = 0 gives the word as it stood before the routine
// ran, and at u = 1 the word the game's own routine left, bit for bit; each miss names the kind,
// the site that recorded the float, its field and both values. A store rows' road may ride along
// on the game's own runs (store_row_road.h), so that one long run feeds both checks.

#include "native/enemies/enemy_equation.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_write_journal.h"
#include "store_row_road.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stage_overlay_test {

// One recorded float that missed at u = 0 or u = 1, with its equation's kind and values as first
// met; `times` counts the ticks it missed in, `by_rounding` those of them it missed by at most four
// units in the last place (a rounding apart, as single and double precision steps part).
struct RecordedMiss {
    std::int16_t kind;
    std::uint32_t site;
    std::string field;
    double u;
    std::uint32_t equation_kind;
    std::uint32_t expected;
    std::uint32_t evaluated;
    int times = 0;
    int by_rounding = 0;
};

// A behaviour routine run inside the slice that the layer did not record, by kind and reason.
struct UnrecordedRun {
    std::int16_t kind;
    std::string reason;
    int times = 1;
};

class RecordedTickCheck {
public:
    RecordedTickCheck();
    ~RecordedTickCheck();
    RecordedTickCheck(const RecordedTickCheck&) = delete;
    RecordedTickCheck& operator=(const RecordedTickCheck&) = delete;

    // The float-store hook the check installs: the program's, noting the site of each float.
    static void float_store_hook(std::uint8_t* rdram, guest_context* c, std::uint32_t pc);

    // A new game tick: the slices of the routines that follow carry its index.
    void next_tick();

    // The store rows checked on the game's own runs of the routines as well, from now on. The
    // road marks no store of the recording's runs: they are rolled back, and a marked word would
    // stand where the float-store hook reads the value the tick began with. Each game's run is
    // settled before its floats are compared at u = 1, so the comparison sees the words the game
    // left, as without the road.
    void check_store_rows_too(StoreRowRoad* road);

    // The object update's call of the current object's behaviour routine.
    void run(std::uint8_t* rdram, guest_context* ctx, guest_func routine);

    const std::vector<RecordedMiss>& misses() const;
    const std::vector<UnrecordedRun>& unrecorded() const;
    std::size_t runs() const;
    std::size_t recorded_runs() const;
    std::size_t compared() const;

private:
    static constexpr std::uint64_t kTickLength = 2'000'000'000;

    static void no_log(std::string_view);
    static bool in_world_update();

    // The float-store hook as the program has it, noting the site that recorded each float (told
    // by what the hook appends to the recording); outside the slice, the riding road's mark.
    void at_site(std::uint8_t* rdram, guest_context* c, std::uint32_t pc);

    static std::string field_name(const GuestMemory& mem, std::uint32_t object, std::uint32_t address);

    // The equation at `u` against the guest word at its address now.
    void compare(const GuestMemory& mem, std::int16_t kind, std::uint32_t object,
                 const std::map<std::int32_t, std::uint32_t>& sites, const velm::native_enemy::Equation& e, double u);

    void note_unrecorded(std::int16_t kind, const std::string& reason);

    static RecordedTickCheck* g_open;
    bool recording_ = false;
    StoreRowRoad* store_rows_ = nullptr;
    std::uint64_t tick_index_ = 0;
    std::map<std::int32_t, std::uint32_t> sites_;
    // The recording runs' journal, rolled back after each run: one for the whole check, as a
    // journal keeps a bit for every 64 bytes of guest RAM (16 KB), which a journal of its own for
    // each run of every routine on every tick allocated and cleared again.
    GuestWriteJournal journal_;
    std::vector<RecordedMiss> misses_;
    std::vector<UnrecordedRun> unrecorded_;
    std::size_t runs_ = 0;
    std::size_t recorded_runs_ = 0;
    std::size_t compared_ = 0;
};

// A recorded float, by kind and recording site, whose value at the tick's start a section leaves
// open: its test says why. The value at u = 1 is never left open.
using RecordedSite = std::pair<std::int16_t, std::uint32_t>;

// Every run of the check recorded and every recorded float on the tick's values, but for the
// starts of `starts_left_open`; some runs must have been recorded (a stage whose kinds store no
// float through the float-store hook has nothing more to compare).
void expect_recorded_ticks_hold(const RecordedTickCheck& check, const std::set<RecordedSite>& starts_left_open = {});

}  // namespace stage_overlay_test
