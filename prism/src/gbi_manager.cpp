#include "prism/gbi_manager.h"

#include "prism/extended_commands.h"
#include "prism/f3d.h"
#include "prism/f3dex2.h"
#include "prism/rdp.h"
#include "prism/rdp_handlers.h"
#include "prism/s2dex.h"
#include "prism/state.h"

#include "formats/graphics_records.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace Prism {

GBIManager::GBIManager(GBIDatabase database)
    : database_(std::move(database)), extendedDispatcher_(dispatchExtendedCommand) {
    setupRawRDPHandlers(rawTable_);
}

void fillHandlerTable(GBI& gbi, GBIFamily family) {
    gbi.family = family;
    gbi.filled = true;
    setupRDPHandlers(gbi);
    switch (family) {
        case GBIFamily::F3D:
            fillF3DTable(gbi);
            break;
        case GBIFamily::F3DVariantA:
            fillF3DVariantATable(gbi);
            break;
        case GBIFamily::F3DVariantB:
            fillF3DVariantBTable(gbi);
            break;
        case GBIFamily::F3DVariantC:
            fillF3DVariantCTable(gbi);
            break;
        case GBIFamily::F3DEX:
            fillF3DEXTable(gbi);
            break;
        case GBIFamily::F3DEX2:
            fillF3DEX2Table(gbi);
            break;
        case GBIFamily::F3DZEX2:
            fillF3DZEX2Table(gbi);
            break;
        case GBIFamily::L3DEX2:
            fillL3DEX2Table(gbi);
            break;
        case GBIFamily::S2DEX:
            fillS2DEXTable(gbi);
            break;
        case GBIFamily::S2DEX2:
            fillS2DEX2Table(gbi);
            break;
        case GBIFamily::Unsupported:
        case GBIFamily::RDP:
            break;  // the RDP-level handlers only
    }
}

GBI* GBIManager::findGBI(std::uint32_t textAddress, std::uint32_t dataAddress) {
    const auto text = state_->fromRDRAM(textAddress, database_.largestTextSize());
    const auto data = state_->fromRDRAM(dataAddress, database_.largestDataSize());
    if (!text || !data) {
        return nullptr;
    }
    const GuestMemory memory = state_->memory();
    const auto match = database_.identify(memory.host(*text), memory.host(*data));
    if (!match) {
        detectNameInData(dataAddress);
        return nullptr;
    }
    const GBIDatabaseRecord& record = database_.records()[*match];
    GBI& gbi = gbis_[static_cast<std::size_t>(record.family)];
    if (!gbi.filled || record.family == GBIFamily::Unsupported) {
        fillHandlerTable(gbi, record.family);
    }
    gbi.flags = record.flags;
    gbi.pointLighting = record.pointLighting;
    return &gbi;
}

void GBIManager::detectNameInData(std::uint32_t dataAddress) const {
    constexpr std::uint32_t kScanned = 2048;
    const auto data = state_->fromRDRAM(dataAddress, kScanned);
    if (!data) {
        return;
    }
    const GuestMemory memory = state_->memory();
    std::array<std::uint8_t, kScanned> bytes{};
    memory.read_be(*data, bytes);
    const std::string_view buffer(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t start = buffer.find("RSP");
    if (start == std::string_view::npos) {
        return;
    }
    std::size_t end = start;
    while (end < buffer.size() && static_cast<std::uint8_t>(buffer[end]) > 10) {
        ++end;
    }
    const std::string_view name = buffer.substr(start, end - start);
    std::fprintf(stderr, "Detected name in data: %.*s\n", static_cast<int>(name.size()), name.data());
    const bool revision2 = name.find("2.") != std::string_view::npos;
    if (revision2 && name.find("F3DEX") != std::string_view::npos) {
        std::fprintf(stderr, "Detected text size is 0x%X\n", memory.u32(*data + 0x410) + memory.u16(*data + 0x414) + 1);
        std::fprintf(stderr, "Estimated data size is 0x%X\n", static_cast<unsigned>(memory.u16(*data + 0x380)));
    }
    if (revision2 && name.find("S2DEX") != std::string_view::npos) {
        std::fprintf(stderr, "Detected text size is 0x%X\n", memory.u32(*data + 0x31C) + memory.u16(*data + 0x320) + 1);
    }
}

void GBIManager::checkUCodeChange(std::uint32_t textAddress, std::uint32_t dataAddress, bool taskStart) {
    if (!taskStart) {
        state_->flush();
    }
    textAddress &= 0xFFFFF8u;
    dataAddress &= 0xFFFFF8u;
    if (textAddress != lastTextAddress_ || dataAddress != lastDataAddress_) {
        current_ = findGBI(textAddress, dataAddress);
        if (current_ != nullptr) {
            state_->rsp().setGBI(*current_);
        }
        lastTextAddress_ = textAddress;
        lastDataAddress_ = dataAddress;
    }
    if (current_ == nullptr) {
        return;
    }
    GBIHook hook = taskStart ? current_->taskStartHook : current_->ucodeLoadHook;
    if (hook != nullptr) {
        hook(*state_);
    }
}

namespace {

// The work a list has asked for since the meter started (the moment its walk was seen to loop).
class WorkMeter {
public:
    explicit WorkMeter(const ListWork& work) : work_(work), start_(work) {}

    // The first kind whose budget the list has gone past, if any.
    std::optional<WorkKind> spent() const {
        for (std::size_t k = 0; k < kWorkKindCount; ++k) {
            const auto kind = static_cast<WorkKind>(k);
            if (work_[kind] - start_[kind] > GBIManager::loopBudget(kind)) {
                return kind;
            }
        }
        return std::nullopt;
    }

private:
    const ListWork& work_;
    const ListWork start_;
};

// Tells a list that loops from one that is merely large. Each jump, call or return leaves the
// walk at an address with a return stack, and a list without a loop never comes back to the same
// pair: a sub-list called from many places returns to each of them once. Each pair is compared
// with one saved pair, saved anew after every power of two of transfers (Brent's cycle search),
// so a loop of n transfers is seen within about 2n of them at the cost of one comparison each. A
// list that calls itself never repeats a pair, but its stack grows past any microcode's.
class LoopWatch {
public:
    bool seesLoop(std::uint32_t address, const std::vector<std::uint32_t>& stack) {
        if (stack.size() > GBIManager::kDeepestReturnStack) {
            return true;
        }
        if (saved_ && address == savedAddress_ && stack == savedStack_) {
            return true;
        }
        if (++sinceSave_ == period_) {
            saved_ = true;
            savedAddress_ = address;
            savedStack_ = stack;
            period_ *= 2;
            sinceSave_ = 0;
        }
        return false;
    }

private:
    bool saved_ = false;
    std::uint32_t savedAddress_ = 0;
    std::vector<std::uint32_t> savedStack_;
    std::uint64_t period_ = 1;
    std::uint64_t sinceSave_ = 0;
};

// Ends the State's display-list bookkeeping however the walk ends.
struct DisplayListWalk {
    explicit DisplayListWalk(State& state, std::uint32_t address) : state(state) { state.beginDisplayList(address); }
    ~DisplayListWalk() { state.endDisplayList(); }
    DisplayListWalk(const DisplayListWalk&) = delete;
    DisplayListWalk& operator=(const DisplayListWalk&) = delete;
    State& state;
};

}  // namespace

void GBIManager::processDisplayList(std::uint32_t dlAddress) {
    const DisplayListWalk walk(*state_, dlAddress);
    const GuestMemory memory = state_->memory();
    DisplayListCursor cursor{dlAddress, true};
    std::uint64_t budget = kCommandBudget;
    LoopWatch loops;
    // Counts work from the moment the walk is seen to loop.
    std::optional<WorkMeter> work;
    while (cursor.active) {
        if (current_ == nullptr || current_->family == GBIFamily::Unsupported) {
            // Nothing can interpret the rest of the list (no microcode, or one without a command
            // numbering of its own, after an in-list microcode load).
            std::fprintf(stderr, "Prism: display list 0x%08X stopped at 0x%08X: no microcode to interpret it\n",
                         dlAddress, cursor.address);
            break;
        }
        if (budget-- == 0) {
            std::fprintf(stderr, "Prism: display list 0x%08X stopped at 0x%08X: command budget spent (a loop?)\n",
                         dlAddress, cursor.address);
            break;
        }
        if (const std::optional<WorkKind> spent = work ? work->spent() : std::nullopt) {
            std::fprintf(stderr, "Prism: display list 0x%08X stopped at 0x%08X: %s budget spent (a loop?)\n", dlAddress,
                         cursor.address, workKindName(*spent));
            break;
        }
        const auto guest = state_->fromRDRAM(cursor.address, kCommandBytes);
        if (!guest) {
            break;
        }
        const DisplayListCommand command{memory.u32(*guest), memory.u32(*guest + 4)};
        const std::uint8_t op = command.opcode();
        const std::uint32_t at = cursor.address;
        if (extendedOpcode_ != 0 && op == extendedOpcode_) {
            if (extendedDispatcher_ != nullptr) {
                extendedDispatcher_(*state_, command, cursor);
            }
        } else if (CommandHandler handler = current_->handlers[op]) {
            handler(*state_, command, cursor);
        }
        cursor.address += kCommandBytes;
        if (!work && cursor.active && cursor.address != at + kCommandBytes &&
            loops.seesLoop(cursor.address, state_->displayListStack())) {
            work.emplace(state_->listWork());
        }
    }
    // Whatever ended the walk, the next list must not resume this one's callers.
    state_->clearDisplayListStack();
}

bool GBIManager::runCarriedCommand(std::uint32_t& first, std::uint32_t last) {
    const GuestMemory memory = state_->memory();
    while (carryRemainingUnits_ != 0 && first < last) {
        const std::uint32_t guest = kGuestRamBase + first;
        const formats::gbi::velm_gfx carried{memory, guest};
        carry_[carryUnits_++] = {carried.w0, carried.w1};
        --carryRemainingUnits_;
        first += kCommandBytes;
    }
    if (carryRemainingUnits_ != 0) {
        return false;
    }
    const std::uint8_t id = carry_[0].opcode() & 0x3F;
    if (RawCommandHandler handler = state_->rdp().rawCommandTable().handlers[id]) {
        handler(*state_, std::span<const DisplayListCommand>(carry_.data(), carryUnits_));
    }
    carryUnits_ = 0;
    return true;
}

void GBIManager::processRDPLists(std::uint32_t first, std::uint32_t last) {
    const DisplayListWalk walk(*state_, first);
    if (first >= last) {
        return;
    }
    if ((first | last) % kCommandBytes != 0 || !state_->fromRDRAM(first, last - first)) {
        std::fprintf(stderr, "Prism: raw RDP buffer [0x%08X, 0x%08X) is not an aligned guest RAM range; skipped\n",
                     first, last);
        return;
    }
    if (carryRemainingUnits_ != 0 && !runCarriedCommand(first, last)) {
        return;
    }
    const GuestMemory memory = state_->memory();
    std::array<DisplayListCommand, kMaxRawCommandUnits> command{};
    std::uint32_t cursor = first;
    while (cursor < last) {
        const std::uint32_t guest = kGuestRamBase + cursor;
        const formats::gbi::velm_gfx at{memory, guest};
        command[0] = {at.w0, at.w1};
        const std::uint8_t id = command[0].opcode() & 0x3F;
        if (extendedOpcode_ != 0 && id == extendedOpcode_) {
            if (extendedDispatcher_ != nullptr) {
                DisplayListCursor unused{cursor, true};
                extendedDispatcher_(*state_, command[0], unused);
            }
            cursor += kCommandBytes;
            continue;
        }
        const std::uint32_t units = rdpCommandLength(id);
        const std::uint32_t available = (last - cursor) / kCommandBytes;
        const std::uint32_t present = std::min(units, available);
        for (std::uint32_t u = 1; u < present; ++u) {
            command[u] = {memory.u32(guest + 8 * u), memory.u32(guest + 8 * u + 4)};
        }
        if (present < units) {
            std::copy_n(command.begin(), present, carry_.begin());
            carryUnits_ = present;
            carryRemainingUnits_ = units - present;
            return;
        }
        if (RawCommandHandler handler = state_->rdp().rawCommandTable().handlers[id]) {
            handler(*state_, std::span<const DisplayListCommand>(command.data(), units));
        }
        cursor += units * kCommandBytes;
    }
}

}  // namespace Prism
