#pragma once
// Front end of display-list interpretation: keeps the current microcode family's handler table and
// walks display lists and raw RDP command buffers through it.

#include "prism/gbi.h"
#include "prism/gbi_database.h"
#include "prism/list_work.h"

#include <array>
#include <cstdint>

namespace Prism {

class State;

class GBIManager {
public:
    explicit GBIManager(GBIDatabase database);

    void setState(State* state) { state_ = state; }

    // Identifies the microcode when its addresses changed, then runs the family's task-start hook
    // (taskStart) or microcode-load hook (a G_LOAD_UCODE inside a list).
    void checkUCodeChange(std::uint32_t textAddress, std::uint32_t dataAddress, bool taskStart);
    GBI* findGBI(std::uint32_t textAddress, std::uint32_t dataAddress);
    // Prints the microcode's name and sizes as its data segment states them.
    void detectNameInData(std::uint32_t dataAddress) const;

    // Commands one list may run, calls included: far above any real frame, so that a list that
    // loops (a branch to itself, a call to itself) ends instead of hanging the Gfx Thread.
    static constexpr std::uint64_t kCommandBudget = 1u << 22;
    // The work of each kind one list may ask for once its walk is seen to loop: a loop that
    // draws, loads, switches images or ends frames costs far more per command than one that only
    // branches, so it ends within a fraction of a second instead of at the command budget. A list
    // that does not loop does as much as it asks for (a frame of thousands of small draws goes
    // past these), bounded by the command budget alone. Pairs and full syncs cost the most each
    // (a framebuffer's bookkeeping, a whole frame's preparation and hand-off).
    static constexpr std::uint64_t loopBudget(WorkKind kind) {
        switch (kind) {
            case WorkKind::FramebufferPairs:
                return 1u << 12;
            case WorkKind::FullSyncs:
                return 16;
            default:
                return 1u << 16;
        }
    }
    // A return stack deeper than any microcode keeps: only a list that calls itself gets there.
    static constexpr std::size_t kDeepestReturnStack = 64;

    // Runs the display list at physical guest address `dlAddress` until a handler ends it, the
    // walk leaves guest RAM or the command budget, or a looping list's budget of some work, is
    // spent.
    void processDisplayList(std::uint32_t dlAddress);
    // Runs raw RDP commands in [first, last) (physical guest addresses, 8-byte aligned); a command
    // cut off by `last` is completed by the next call.
    void processRDPLists(std::uint32_t first, std::uint32_t last);

    GBI* current() const { return current_; }
    GBI& gbi(GBIFamily family) { return gbis_[static_cast<std::size_t>(family)]; }
    RawCommandTable& rawRDPTable() { return rawTable_; }

    std::uint8_t extendedOpcode() const { return extendedOpcode_; }
    void setExtendedOpcode(std::uint8_t opcode) { extendedOpcode_ = opcode; }
    void setExtendedDispatcher(CommandHandler dispatcher) { extendedDispatcher_ = dispatcher; }

private:
    static constexpr std::size_t kMaxRawCommandUnits = 22;

    bool runCarriedCommand(std::uint32_t& first, std::uint32_t last);

    GBIDatabase database_;
    State* state_ = nullptr;
    std::array<GBI, kGBIFamilyCount> gbis_{};
    RawCommandTable rawTable_;
    GBI* current_ = nullptr;
    std::uint8_t extendedOpcode_ = 0;
    CommandHandler extendedDispatcher_ = nullptr;
    std::uint32_t lastTextAddress_ = 0;
    std::uint32_t lastDataAddress_ = 0;

    std::array<DisplayListCommand, kMaxRawCommandUnits> carry_{};
    std::uint32_t carryUnits_ = 0;
    std::uint32_t carryRemainingUnits_ = 0;
};

// Fills a family's handler table and constants; families without handlers in this build keep an
// empty table.
void fillHandlerTable(GBI& gbi, GBIFamily family);

}  // namespace Prism
