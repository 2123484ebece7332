#pragma once
// A stage overlay's enemy store rows checked on the overlay's own routines. At every equation-hook
// site the routines meet (the hook runs just before its store, the old value still in guest RAM),
// the road notes the value in the row's register and sets the word at the address the row names
// to that value with its lowest bit flipped; the next site met, or the end of the behaviour
// routine, looks for the value there. A row that names another field, the other block or another
// register never finds it there, and the road then puts the word back as it was; where the row is
// right the store itself puts the game's value there, so the run stays the game's own (a value
// marked in the register would reach the kinds that wait for an angle to equal another exactly,
// and a played run, whose shots land or miss by a hair, would part from the game's at once). A
// store the routine overwrites at once may miss now and then, so a row passes once its value has
// been found where it says. The road also holds the routines to the order of their stores: a row
// whose word holds its value at the site already, though the word changed since the routine began,
// was stored before its site; and two sites of one routine met one after the other come in the
// order of their addresses, where the routine's stores lie.

#include "game/section.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace stage_overlay_test {

struct StoreRowTally {
    int met = 0;
    int found = 0;
    int gone = 0;
    // Meetings whose value is not what the row's word held as the routine began, and of those the
    // ones at which the routine had put the value there already, before the site.
    int changing = 0;
    int stored_early = 0;
};

// Sites of one routine whose stores the routine makes in another order than their addresses: the
// first met, then the one met next at a lower address.
using SitesLaidOutOfOrder = std::set<std::pair<std::uint32_t, std::uint32_t>>;

class StoreRowRoad {
public:
    explicit StoreRowRoad(const game::SectionDefinition& overlay);

    // At an equation-hook site: settles the store before, then notes this one's value.
    void at_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc);
    // After a behaviour routine, and before the next site: did the noted value land?
    void settle(std::uint8_t* rdram);

    // Before a behaviour routine: what the current object's record and work block hold as it
    // begins, so that a site can tell the word its store is about to change from one the routine
    // has changed already (a state's set-up aside).
    void begin_routine(std::uint8_t* rdram);
    // After a behaviour routine: settles its last store, and the next routine's sites start a new
    // order.
    void end_routine(std::uint8_t* rdram);

    const std::vector<game::EnemyStoreRow>& rows() const;
    // Each (site, site met next) of one routine's run that went back to a lower address.
    const SitesLaidOutOfOrder& descents() const;
    StoreRowTally tally(std::uint32_t pc) const;

private:
    struct Pending {
        std::uint32_t pc;
        std::uint32_t object;
        std::uint32_t address;
        std::uint32_t bits;
        std::uint32_t before;
    };

    struct SiteMet {
        std::uint32_t object;
        std::uint32_t pc;
    };
    // The object record and the work block are 204 and 220 bytes long.
    static constexpr std::uint32_t kObjectBytes = 204;
    static constexpr std::uint32_t kWorkBytes = 220;
    struct Begun {
        std::uint32_t object;
        std::uint32_t work;
        // A state's first run, whose set-up may put a field where the site's value puts it again.
        bool set_up;
        std::array<std::uint32_t, kObjectBytes / 4> record;
        std::array<std::uint32_t, kWorkBytes / 4> work_block;
    };

    // The word as the routine began, or as an earlier site of this run left it; none outside the
    // blocks or without a start noted.
    std::uint32_t* begun_word(std::uint32_t object, std::uint32_t address);
    // A value that changes the word as the routine began (or as the last site that stored there
    // left it), and whether it stands there already at its site: a store before its site.
    void note_change(StoreRowTally& tally, std::uint32_t object, std::uint32_t address, std::uint32_t now,
                     std::uint32_t value);
    void note_landed(std::uint32_t object, std::uint32_t address, std::uint32_t bits);

    // The function of the overlay that holds `pc` (its start), 0 outside them.
    std::uint32_t function_of(std::uint32_t pc) const;
    // Two sites of one function met one after the other for one object lie in the order of their
    // stores in the function: a lower address after a higher one is a store moved ahead of another.
    void note_order(std::uint8_t* rdram, std::uint32_t pc);

    std::vector<game::EnemyStoreRow> rows_;
    std::map<std::uint32_t, StoreRowTally> tallies_;
    std::optional<Pending> pending_;
    std::map<std::uint32_t, std::uint32_t> functions_;
    std::optional<SiteMet> last_site_;
    std::optional<Begun> begun_;
    SitesLaidOutOfOrder descents_;
};

// Every row the road met, where its object lived on, found its value where it says and never
// before its site; the sites of each routine came in the order of their addresses but for
// `laid_out_of_order` (each with its reason at the test). The rows the run's world never leads its
// kinds to are written to the test's record (rows_never_met). Returns how many rows the road
// checked, so a test can tell that it checked any.
std::size_t expect_rows_met_to_land(const StoreRowRoad& road, const SitesLaidOutOfOrder& laid_out_of_order = {});

// The rows played runs cannot meet, each named by its test with the reason: every other row is met
// by one of `roads` at least (where its object lived on), and a named row that a run meets after
// all fails too, so that the list keeps to what no road of the world reaches.
void expect_rows_never_met(const std::vector<StoreRowRoad>& roads, const std::set<std::uint32_t>& named);
void expect_rows_never_met(const StoreRowRoad& road, const std::set<std::uint32_t>& named);

// The road of the run under way; the hook's stand-in is a plain function.
extern StoreRowRoad* g_store_row_road;

}  // namespace stage_overlay_test
