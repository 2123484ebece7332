// The stores that the routines of a minigame's update hand the native recorder: with a recording
// stand-in in the instruction hook, each store arrives before it is made, at its listed site with
// its word and tag, and the word, as the MIPS binutils' disassembler reads it with the registers the
// site filled, is the store the routine then performs: the same address, width and value.
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section20/addresses.h"
#include "game/section20/hook_sites.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "scene_fixture.h"
#include "section20_fixture.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace recording_sites_test {

using namespace game::section20;
using namespace section20_test::buttons;
namespace s0 = game::section00;
using game::section00::velm_object_record;
using section20_test::Entry;
using section20_test::SceneTest;

struct ListedStore {
    const char* name;
    StoreSite site;
};
#define VELM_LISTED_STORE(unused, name, key, routine, word, tag) ListedStore{#name, store_site::name},
const std::vector<ListedStore> kListedStores{VELM_SECTION20_STORE_SITES(VELM_LISTED_STORE, )};
#undef VELM_LISTED_STORE

const StoreSite& listed(const std::string& name) {
    for (const ListedStore& store : kListedStores) {
        if (name == store.name) {
            return store.site;
        }
    }
    ADD_FAILURE() << name << " is not a listed store";
    return kListedStores.front().site;
}

// A store as the disassembler reads its word: "sw\tt6,13292(at)", "swc1\t$f4,156(s0)".
struct ReadStore {
    std::string mnemonic;
    unsigned value_register;
    bool float_register;
    std::int32_t offset;
    unsigned base_register;
    std::uint32_t width;
};

std::optional<unsigned> register_number(const std::string& name) {
    static const std::array<const char*, 32> kNames = {
        "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7",
        "s0",   "s1", "s2", "s3", "s4", "s5", "s6", "s7", "t8", "t9", "k0", "k1", "gp", "sp", "s8", "ra"};
    for (unsigned n = 0; n < kNames.size(); ++n) {
        if (name == kNames[n]) {
            return n;
        }
    }
    if (name.size() > 2 && name.starts_with("$f")) {
        return static_cast<unsigned>(std::stoul(name.substr(2)));
    }
    return std::nullopt;
}

std::optional<ReadStore> parse_store(const std::string& text) {
    static const std::map<std::string, std::uint32_t> kWidths = {{"sb", 1}, {"sh", 2}, {"sw", 4}, {"swc1", 4}};
    const std::size_t tab = text.find('\t');
    const std::size_t comma = text.find(',');
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    if (tab == std::string::npos || comma == std::string::npos || open == std::string::npos ||
        close == std::string::npos || !kWidths.contains(text.substr(0, tab))) {
        return std::nullopt;
    }
    const std::string value = text.substr(tab + 1, comma - tab - 1);
    const std::optional<unsigned> value_register = register_number(value);
    const std::optional<unsigned> base_register = register_number(text.substr(open + 1, close - open - 1));
    if (!value_register || !base_register) {
        return std::nullopt;
    }
    const std::string mnemonic = text.substr(0, tab);
    return ReadStore{mnemonic,
                     *value_register,
                     value.starts_with("$f"),
                     std::stoi(text.substr(comma + 1, open - comma - 1)),
                     *base_register,
                     kWidths.at(mnemonic)};
}

bool disassembler_present() { return std::system("command -v mips-linux-gnu-objdump >/dev/null 2>&1") == 0; }

// Every listed word, disassembled in one run of the binutils' objdump over a raw big-endian image.
std::map<std::uint32_t, std::string> disassembled_words() {
    test_support::TempFolder folder;
    const auto image = folder / "words.bin";
    {
        std::ofstream out(image, std::ios::binary);
        for (const ListedStore& store : kListedStores) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                out.put(static_cast<char>(store.site.word >> shift));
            }
        }
    }
    const std::string command =
        "mips-linux-gnu-objdump -D -b binary -m mips -EB -M no-aliases '" + image.string() + "' 2>&1";
    std::map<std::uint32_t, std::string> texts;
    FILE* const listing = popen(command.c_str(), "r");
    if (listing == nullptr) {
        return texts;
    }
    std::string output;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), listing) != nullptr) {
        output += chunk.data();
    }
    pclose(listing);
    // Word lines look like "   0:\tadc033ec \tsw\tt6,13292(at)".
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t colon = line.find(":\t");
        if (colon == std::string::npos || line.size() < colon + 12 || line.substr(colon + 10, 2) != " \t") {
            continue;
        }
        texts[static_cast<std::uint32_t>(std::stoul(line.substr(colon + 2, 8), nullptr, 16))] = line.substr(colon + 12);
    }
    return texts;
}

// What the stand-in saw at one store: the site and, read through the disassembly with the
// registers of that moment, the address, the value and the bytes there before the store.
struct SeenStore {
    std::uint32_t key;
    std::uint32_t word;
    std::string text;
    std::uint32_t address;
    std::uint32_t value;
    std::uint32_t width;
    std::uint32_t before;
};

class RecordingSites : public SceneTest {
protected:
    static std::map<std::uint32_t, std::string>& texts() {
        static std::map<std::uint32_t, std::string> read;
        return read;
    }
    static std::vector<SeenStore>& seen() {
        static std::vector<SeenStore> stores;
        return stores;
    }
    static std::uint32_t read(GuestMemory mem, std::uint32_t address, std::uint32_t width) {
        return width == 1 ? mem.u8(address) : width == 2 ? mem.u16(address) : mem.u32(address);
    }
    static std::uint32_t masked(std::uint32_t value, std::uint32_t width) {
        return width == 4 ? value : value & ((1u << (8 * width)) - 1);
    }
    // The previous store must have landed before the routine reaches its next one.
    static void expect_landed(GuestMemory mem, const SeenStore& store) {
        EXPECT_EQ(read(mem, store.address, store.width), store.value)
            << store.text << " at 0x" << std::hex << store.address << " (site 0x" << store.key << ")";
    }

    void SetUp() override {
        if (!disassembler_present()) {
            GTEST_SKIP() << "mips-linux-gnu-objdump is not installed";
        }
        texts() = disassembled_words();
        seen().clear();
        velm_native_minigame_instruction.install([](std::uint8_t* rdram, guest_context* ctx, std::uint32_t section,
                                                    std::uint32_t key, std::uint32_t word, std::uint32_t tag,
                                                    std::uint32_t owner) {
            const GuestMemory mem{rdram};
            EXPECT_EQ(section, kRomAddress);
            EXPECT_EQ(tag, kUntracked);
            EXPECT_EQ(owner, 0u);
            if (!seen().empty()) {
                expect_landed(mem, seen().back());
            }
            const std::string& text = texts()[word];
            const std::optional<ReadStore> store = parse_store(text);
            if (!store) {
                ADD_FAILURE() << "the disassembler reads 0x" << std::hex << word << " as \"" << text
                              << "\", not a store";
                return;
            }
            const std::uint32_t address =
                static_cast<std::uint32_t>(ctx->r[store->base_register]) + static_cast<std::uint32_t>(store->offset);
            const std::uint32_t bits = store->float_register
                                           ? *guest_fpr_s_ptr(ctx, store->value_register)
                                           : static_cast<std::uint32_t>(ctx->r[store->value_register]);
            seen().push_back(
                {key, word, text, address, masked(bits, store->width), store->width, read(mem, address, store->width)});
        });
    }

    // Runs a routine and checks each store it handed over against its listed site, in order, and
    // against what the routine wrote.
    void expect_stores(const std::function<void()>& run, const std::vector<std::string>& names) {
        run();
        if (!seen().empty()) {
            expect_landed(mem, seen().back());
        }
        ASSERT_EQ(seen().size(), names.size());
        for (std::size_t k = 0; k < names.size(); ++k) {
            SCOPED_TRACE(names[k] + " (" + seen()[k].text + ")");
            const StoreSite& site = listed(names[k]);
            EXPECT_EQ(seen()[k].key, site.key);
            EXPECT_EQ(seen()[k].word, site.word);
            // The stage changes every value a store writes, so a store that never happened shows.
            EXPECT_NE(seen()[k].before, seen()[k].value);
        }
    }

    void pause_state(std::int32_t paused, std::int32_t player, std::int32_t option, std::int32_t quit_option,
                     std::int32_t result, std::int32_t tick) const {
        mem.set_s32(kPaused, paused);
        mem.set_s32(kPausePlayer, player);
        mem.set_s32(kPauseOption, option);
        mem.set_s32(kQuitOption, quit_option);
        mem.set_s32(kPauseResult, result);
        mem.set_s32(kCursorTick, tick);
    }
    void press(std::uint32_t controller, std::uint16_t pressed, std::uint16_t stick) const {
        mem.set_u16(s0::kPadNewlyPressed + 2 * controller, pressed);
        mem.set_u16(s0::kPadStickNewlyEntered + 2 * controller, stick);
    }
    void pause_check(std::uint32_t controller) { call(velm_minigame_pause_check, {controller}); }
};

const std::vector<std::string> kMessageShowStores{"kMessageShowNumber", "kMessageShowX", "kMessageShowAlpha",
                                                  "kMessageShowTime", "kMessageShowY"};

struct TimerStepCase {
    std::int32_t state, count, fade;
    std::vector<std::string> stores;
};
const std::vector<TimerStepCase> kTimerStepCases{{1, 20, 400, {"kTimerStepCount", "kTimerStepFading"}},
                                                 {1, 50, 400, {"kTimerStepCount"}},
                                                 {2, 19, 5, {"kTimerStepFade", "kTimerStepHidden"}},
                                                 {2, 19, 300, {"kTimerStepFade"}}};
const std::vector<std::string> kTimerShowStores{"kTimerShowState", "kTimerShowCount", "kTimerShowFade"};

const std::vector<std::string> kStreamDropStores{"kStreamDropFlag", "kStreamDropState"};
const std::vector<std::string> kStreamLoadStores{"kStreamLoadFlag",      "kStreamLoadState",     "kStreamLoadAsset",
                                                 "kStreamLoadX",         "kStreamLoadY",         "kStreamLoadZ",
                                                 "kStreamLoadRotationX", "kStreamLoadRotationY", "kStreamLoadRotationZ",
                                                 "kStreamLoadScaleX",    "kStreamLoadScaleY",    "kStreamLoadScaleZ"};

struct PauseStoreCase {
    const char* name;
    std::array<std::int32_t, 6> state;  // paused, player, option, quit option, result, cursor tick
    std::uint16_t pressed;
    std::uint16_t stick;
    std::vector<std::string> stores;
};

const std::vector<PauseStoreCase> kPauseCases{
    PauseStoreCase{
        "Pausing", {0, 3, 1, 1, 0, 4}, kStart, 0, {"kPauseCheckPaused", "kPauseCheckPlayer", "kPauseCheckOption"}},
    PauseStoreCase{
        "ResumingByStart", {1, 2, 1, 1, 0, 4}, kStart, 0, {"kPauseCheckResumed", "kPauseCheckResumedPlayer"}},
    PauseStoreCase{
        "MenuContinue", {1, 2, 0, 1, 0, 4}, kA, 0, {"kMenuContinuePaused", "kMenuContinuePlayer", "kMenuCursorTick"}},
    PauseStoreCase{"MenuQuit", {1, 2, 1, 1, 0, 4}, kA, 0, {"kMenuQuitResult", "kMenuCursorTick"}},
    PauseStoreCase{"MenuBack", {1, 2, 1, 1, 0, 4}, kB, 0, {"kMenuBackPaused", "kMenuBackPlayer", "kMenuCursorTick"}},
    PauseStoreCase{"MenuUp", {1, 2, 0, 1, 0, 4}, 0, kUp, {"kMenuOptionUp", "kMenuCursorTick"}},
    PauseStoreCase{"MenuDownWrappingTheTick", {1, 2, 1, 1, 0, 17}, 0, kDown, {"kMenuOptionDown", "kMenuCursorTick"}},
    PauseStoreCase{"QuitConfirmed", {1, 2, 1, 0, 1, 4}, kA, 0, {"kQuitConfirmedResult", "kQuitCursorTick"}},
    PauseStoreCase{"QuitBack", {1, 2, 1, 1, 1, 4}, kA, 0, {"kQuitBackResult", "kQuitCursorTick"}},
    PauseStoreCase{"QuitCancelled", {1, 2, 1, 1, 1, 4}, kB, 0, {"kQuitCancelResult", "kQuitCursorTick"}},
    PauseStoreCase{"QuitRight", {1, 2, 1, 1, 1, 4}, 0, kRight, {"kQuitOptionRight", "kQuitCursorTick"}},
    PauseStoreCase{"QuitLeft", {1, 2, 1, 1, 1, 4}, 0, kLeft, {"kQuitOptionLeft", "kQuitCursorTick"}}};

std::ostream& operator<<(std::ostream& out, const PauseStoreCase& c) { return out << c.name; }

class PauseStores : public RecordingSites, public ::testing::WithParamInterface<PauseStoreCase> {};

// Controller 2 is the pausing player throughout.
TEST_P(PauseStores, EachPathHandsItsOwnStoresBeforeMakingThem) {
    const PauseStoreCase& c = GetParam();
    pause_state(c.state[0], c.state[1], c.state[2], c.state[3], c.state[4], c.state[5]);
    press(2, c.pressed, c.stick);
    expect_stores([&] { pause_check(2); }, c.stores);
}

INSTANTIATE_TEST_SUITE_P(Paths, PauseStores, ::testing::ValuesIn(kPauseCases),
                         [](const ::testing::TestParamInfo<PauseStoreCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RecordingSites, TheMessageShowHandsItsNumberPlaceFadeAndTimeWithTheFloatsFromAFloatRegister) {
    // Entry 4: fade 310, time 46, x 12, y 90; shown higher, at y 30.
    constexpr std::uint32_t kEntry = 0x801C1E90 + 16 * 4;
    mem.set_s32(kEntry, 310);
    mem.set_s32(kEntry + 4, 46);
    mem.set_s32(kEntry + 8, 12);
    mem.set_s32(kEntry + 12, 90);
    expect_stores([&] { call(velm_minigame_message_show, {4, 1}); }, kMessageShowStores);
    EXPECT_EQ(mem.f32(kMessageY), 30.0f);
}

TEST_F(RecordingSites, TheCountdownHandsEachOfItsSteps) {
    for (const TimerStepCase& c : kTimerStepCases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", count " << c.count << ", fade " << c.fade);
        seen().clear();
        mem.set_s32(kTimerState, c.state);
        mem.set_s32(kTimerCount, c.count);
        mem.set_s32(kTimerFade, c.fade);
        expect_stores([&] { call(velm_minigame_timer_step); }, c.stores);
    }
    seen().clear();
    mem.set_s32(kTimerState, 0);
    expect_stores([&] { call(velm_minigame_timer_show, {600, 1}); }, kTimerShowStores);
    EXPECT_EQ(mem.s32(kTimerCount), 620);
}

TEST_F(RecordingSites, TheStreamingHandsTheDropOfARecordAndLeavesItsBaseRegister) {
    scene(100, 101, {{5, 20000.0f, 0.0f, 0.0f}});
    hold(100, 0, 20000.0f, 0.0f, 0.0f);
    ctx.r[reg::s0] = 0x5EC0DE;
    expect_stores([&] { call(velm_minigame_stream_scene_objects); }, kStreamDropStores);
    EXPECT_EQ(ctx.r[reg::s0], 0x5EC0DEu);
}

TEST_F(RecordingSites, TheStreamingHandsEachFieldOfALoadedRecord) {
    scene(100, 102, {{5, 20000.0f, 0.0f, 0.0f}, {6, 10.0f, 20.0f, 30.0f}});
    const velm_object_record loaded = record(100);
    loaded.asset = 77;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        loaded.scale(axis) = 0.5f;
    }
    ctx.r[reg::s0] = 0x5EC0DE;
    expect_stores([&] { call(velm_minigame_stream_scene_objects); }, kStreamLoadStores);
    EXPECT_EQ(ctx.r[reg::s0], 0x5EC0DEu);
    EXPECT_EQ(loaded.state, 2);
}

// A store added to the list needs a case above that meets it.
TEST(RecordingSiteList, TheCasesMeetEveryListedStore) {
    std::set<std::string> met(kMessageShowStores.begin(), kMessageShowStores.end());
    met.insert(kTimerShowStores.begin(), kTimerShowStores.end());
    met.insert(kStreamDropStores.begin(), kStreamDropStores.end());
    met.insert(kStreamLoadStores.begin(), kStreamLoadStores.end());
    for (const TimerStepCase& c : kTimerStepCases) {
        met.insert(c.stores.begin(), c.stores.end());
    }
    for (const PauseStoreCase& c : kPauseCases) {
        met.insert(c.stores.begin(), c.stores.end());
    }
    for (const ListedStore& store : kListedStores) {
        EXPECT_TRUE(met.contains(store.name)) << store.name;
    }
}

}  // namespace recording_sites_test
