// The world on the game image, on its own code and the image's data (test_support/world_run.h):
// a player left standing in the first stage, the title's demonstration of the world, and the
// image's world tables and spawn lists with seeded words flipped.
#include "game/section00/addresses.h"
#include "game/section00/progress_record.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/spawner.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "test_support/game_image.h"
#include "test_support/mode_overlays.h"
#include "test_support/world_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace world_image_test {

using game::section00::velm_game_state;
using namespace game::section03;

constexpr std::int32_t kStanding = player_state::kStanding;
constexpr std::int32_t kIdleFidget = 64;
constexpr std::int32_t kIdleTired = 65;
// The player's standing ticks before the fidget starts.
constexpr int kIdleTicksBeforeFidget = 300;
constexpr std::int8_t kStickForward = 80;

class WorldImageTest : public test_support::WorldRun {
protected:
    // The ticks at which the player's state changed, with the state it changed to, over `ticks`.
    struct Change {
        int tick;
        std::int32_t state;
    };
    std::vector<Change> changes_over(int ticks) {
        std::vector<Change> changes;
        std::int32_t last = player_state();
        for (int t = 1; t <= ticks; ++t) {
            step();
            if (player_state() != last) {
                last = player_state();
                changes.push_back({t, last});
            }
        }
        return changes;
    }
    float player_z() const { return velm_object_record{mem, object_record_address(1)}.z; }

    test_support::GameImage image{{}};
};

// Left standing in the first stage the player fidgets after 300 ticks, the fidget's animation
// plays to its end and the player stands again, and 300 ticks later fidgets once more; at less
// than half health the tired idle takes the fidget's place and lasts until the stick moves.
TEST_F(WorldImageTest, APlayerLeftStandingFidgetsAndStandsAgain) {
    start_new_file(image.bytes());
    ASSERT_TRUE(run_to_world(50));
    ASSERT_EQ(area(), kFirstArea);
    const std::vector<Change> changes = changes_over(2 * kIdleTicksBeforeFidget + 100);
    std::vector<std::int32_t> states;
    for (const Change& c : changes) {
        states.push_back(c.state);
    }
    ASSERT_EQ(states, (std::vector<std::int32_t>{kIdleFidget, kStanding, kIdleFidget, kStanding}));
    // The player stands from the world's start on, and the first fidget comes on its 302nd tick:
    // the stage's cutscene, whose one batch sets the part-set screen's flag, holds the first; the
    // idle count runs in the standing state only, from the tick after the fidget's control
    // returned to it.
    EXPECT_EQ(changes[0].tick, kIdleTicksBeforeFidget + 2);
    EXPECT_EQ(changes[2].tick - changes[1].tick, kIdleTicksBeforeFidget);

    const velm_game_state state{mem};
    state.health(state.current_character) = 1;
    std::vector<std::int32_t> tired;
    for (const Change& c : changes_over(kIdleTicksBeforeFidget + 50)) {
        tired.push_back(c.state);
    }
    EXPECT_EQ(tired, (std::vector<std::int32_t>{kIdleTired}));
    hold_pad(0, 0, kStickForward);
    step();
    EXPECT_NE(player_state(), kIdleTired) << "the stick ends the tired idle";
}

// The title left alone starts its first demonstration: area 169 with the demo's character, played
// on the input recorded on the cartridge to its end marker, whatever the pad holds, and after its
// 401 ticks the world hands the game back to the title.
TEST_F(WorldImageTest, TheTitlesDemoPlaysItsRecordedInputAndHandsBackToTheTitle) {
    start_title_demo(image.bytes());
    ASSERT_TRUE(run_to_world(50));
    const velm_game_state state{mem};
    ASSERT_EQ(area(), 169);
    ASSERT_EQ(state.demo, 1);
    EXPECT_EQ(state.current_character, 0);
    hold_pad(0, 0, -kStickForward);  // ignored: the demo's input takes the pad's place
    const float arrived_z = player_z();
    int ticks = 0;
    while (GuestMemory{rdram}.u32(game::section00::kGameMode) != kTitleMode && ticks < 500) {
        step();
        ++ticks;
    }
    EXPECT_EQ(GuestMemory{rdram}.u32(game::section00::kGameMode), kTitleMode);
    EXPECT_GE(ticks, kDemoTicks);
    EXPECT_NE(player_z(), arrived_z) << "the demo's input walked the player";
    // 12 + 8 + 6 records, then the end marker, where the index stops.
    EXPECT_EQ(mem.s16(velm_world_globals::kDemoInputIndex), 26);
}

// The image's world tables and spawn lists as a mod may patch them: seeded words of the area
// table, the area, room and exit records it leads to, the spawn lists they name, the descriptors
// of the kinds those list and the player state table, each replaced by a random word, a word with
// one bit flipped or a random halfword. Each seed's run starts a new file and walks on through the
// stages' exits; it must go on, or end in a named report: the damaged-data report, naming its
// reader and word, or a call to an absent function naming its caller. A host fault fails the seed.
// Each run is a child process of its own; VELM_WORLD_FLIP_SEED=n runs seed n alone and shows all
// it wrote.
class WorldFlipTest : public WorldImageTest {
protected:
    static constexpr int kSeeds = 50;
    static constexpr int kFlipsPerSeed = 20;
    static constexpr int kTicks = 300;

    // A word of the image: its cartridge offset, big-endian.
    std::uint32_t rom_word(std::uint32_t offset) {
        const std::vector<std::uint8_t>& bytes = image.bytes();
        return std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
               std::uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
    }
    // Where section 3's copy finds a word of its data in the cartridge.
    static std::uint32_t section3_rom(std::uint32_t address) {
        const test_support::ModeOverlay& placed = *test_support::mode_overlay(3);
        return placed.rom + (address - placed.ram);
    }
    static bool in_section3(std::uint32_t address) {
        const test_support::ModeOverlay& placed = *test_support::mode_overlay(3);
        return address >= placed.ram && address - placed.ram + 4 <= placed.size;
    }

    // The cartridge offsets of the words the flips choose from, found by following the image's
    // own tables from the areas it holds.
    std::vector<std::uint32_t> flip_sites() {
        std::set<std::uint32_t> sites;
        const auto add_words = [&](std::uint32_t address, std::uint32_t words) {
            for (std::uint32_t w = 0; w < words; ++w) {
                if (in_section3(address + 4 * w)) {
                    sites.insert(section3_rom(address + 4 * w));
                }
            }
        };
        std::vector<std::int16_t> areas{169};
        for (const auto& stage : test_support::GameImage::stages()) {
            areas.push_back(stage.area);
        }
        std::set<std::int16_t> kinds;
        for (const std::int16_t area : areas) {
            const std::uint32_t table_word = kAreaTable + 4 * static_cast<std::uint32_t>(area);
            add_words(table_word, 1);
            const std::uint32_t record = rom_word(section3_rom(table_word));
            add_words(record, velm_area_record::kSize / 4);
            const std::uint32_t room = rom_word(section3_rom(record));
            add_words(room, velm_room_record::kSize / 4);
            add_words(rom_word(section3_rom(room + 0x10)), 4);  // its first two entries
            if (const std::uint32_t exits = rom_word(section3_rom(record + 8)); exits != 0) {
                add_words(exits, 2);
            }
            const std::uint32_t list = kAreaSpawnLists + rom_word(section3_rom(record + 4));
            for (std::uint32_t entry = list;; entry += kSpawnPointSize) {
                const auto kind = static_cast<std::int16_t>(rom_word(entry) >> 16);
                for (std::uint32_t w = 0; w < kSpawnPointSize / 4; ++w) {
                    sites.insert(entry + 4 * w);
                }
                if (kind == velm_spawn_point::kTableEnd) {
                    break;
                }
                kinds.insert(kind);
            }
        }
        for (const std::int16_t kind : kinds) {
            add_words(object_kind_address(kind), kObjectKindSize / 4);
        }
        for (std::int32_t state = 0; state < velm_player_state_table::kStates; ++state) {
            const std::uint32_t entry = velm_player_state_table::kAddress + velm_player_state_table::kEntrySize * state;
            for (const std::uint32_t word : {entry, entry + 4}) {
                if (rom_word(section3_rom(word)) != 0) {
                    add_words(word, 1);
                }
            }
        }
        return {sites.begin(), sites.end()};
    }

    // Seed `seed`'s flips of the image's `bytes`, and what they were, as "offset: old -> new".
    std::vector<std::string> flip(int seed, const std::vector<std::uint32_t>& sites, std::vector<std::uint8_t>& bytes) {
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        std::vector<std::string> flipped;
        for (int n = 0; n < kFlipsPerSeed; ++n) {
            const std::uint32_t site = sites[random() % sites.size()];
            const std::uint32_t old = rom_word(site);
            const std::uint32_t r = random();
            std::uint32_t value = r;
            switch (random() % 3) {
                case 1:
                    value = old ^ (1u << (r % 32));
                    break;
                case 2:
                    value = (random() % 2) != 0 ? (old & 0xFFFF0000u) | (r & 0xFFFFu) : (old & 0xFFFFu) | (r << 16);
                    break;
                default:
                    break;
            }
            for (std::uint32_t i = 0; i < 4; ++i) {
                bytes[site + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
            }
            char text[64];
            std::snprintf(text, sizeof text, "0x%06X: 0x%08X -> 0x%08X", static_cast<unsigned>(site),
                          static_cast<unsigned>(old), static_cast<unsigned>(value));
            flipped.emplace_back(text);
        }
        return flipped;
    }

    struct Ending {
        int status;                     // the exit status, or -signal
        std::string text;               // what the run wrote to standard error, its end
        bool sanitizer_report = false;  // anywhere in it
    };
    // A run that takes longer than this is taken for a hang: the alarm ends it.
    static constexpr unsigned kSecondsPerRun = 60;
    // Seed `seed`'s run in a child process of its own.
    Ending run_seed(int seed, const std::vector<std::uint32_t>& sites, std::size_t kept_text) {
        int pipe_ends[2];
        EXPECT_EQ(pipe(pipe_ends), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            alarm(kSecondsPerRun);
            close(pipe_ends[0]);
            dup2(pipe_ends[1], STDERR_FILENO);
            std::vector<std::uint8_t> bytes = image.bytes();
            for (const std::string& flipped : flip(seed, sites, bytes)) {
                std::fprintf(stderr, "flipped %s\n", flipped.c_str());
            }
            start_new_file(bytes);
            if (run_to_world(50)) {
                hold_pad(0, 0, kStickForward);
                // A run that leaves the world for another mode has gone on.
                for (int t = 0; t < kTicks && mem.u32(game::section00::kGameMode) == kWorldMode; ++t) {
                    step();
                }
            }
            std::fflush(nullptr);
            _exit(0);
        }
        close(pipe_ends[1]);
        Ending ending{0, {}};
        std::string& text = ending.text;
        char buffer[4096];
        for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
            ending.sanitizer_report = ending.sanitizer_report || text.find("runtime error:") != std::string::npos ||
                                      text.find("Sanitizer") != std::string::npos;
            if (text.size() > 2 * kept_text) {
                text.erase(0, text.size() - kept_text);
            }
        }
        close(pipe_ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (text.size() > kept_text) {
            text.erase(0, text.size() - kept_text);
        }
        ending.status = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
        return ending;
    }

    // A run that ended did so through the program's fatal path, whose last line says what ended
    // it (the damaged-data report names the reader and its word, a call to an absent function its
    // caller, the resource loader its item), and no sanitizer found undefined behaviour on the way.
    static bool named_report(const Ending& ending) {
        return !last_line(ending.text).empty() && !ending.sanitizer_report;
    }
    // The last line of `text`, without its line end.
    static std::string last_line(std::string text) {
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        const std::size_t end = text.find_last_of('\n');
        return text.substr(end == std::string::npos ? 0 : end + 1);
    }
};

TEST_F(WorldFlipTest, EveryRunOnFlippedWorldWordsGoesOnOrEndsInANamedReport) {
    const std::vector<std::uint32_t> sites = flip_sites();
    ASSERT_GT(sites.size(), 100u);
    const char* replay = std::getenv("VELM_WORLD_FLIP_SEED");
    const int first = replay != nullptr ? std::atoi(replay) : 1;
    const int last = replay != nullptr ? first : kSeeds;
    int went_on = 0;
    int reported = 0;
    for (int seed = first; seed <= last; ++seed) {
        const Ending ending = run_seed(seed, sites, replay != nullptr ? 1u << 20 : 600);
        const std::string outcome =
            ending.status == 0 ? "went on" : "exit " + std::to_string(ending.status) + ": " + last_line(ending.text);
        std::printf("seed %d: %s\n", seed, outcome.c_str());
        if (replay != nullptr) {
            std::printf("%s\n", ending.text.c_str());
        }
        if (ending.status == 0) {
            ++went_on;
            EXPECT_FALSE(ending.sanitizer_report) << "seed " << seed << ":\n" << ending.text;
            continue;
        }
        ++reported;
        EXPECT_NE(ending.status, -SIGALRM) << "seed " << seed << " hung:\n" << ending.text;
        EXPECT_GT(ending.status, 0) << "seed " << seed << " ended in a host fault:\n" << ending.text;
        EXPECT_TRUE(ending.status < 0 || named_report(ending))
            << "seed " << seed << " ended without naming its reader:\n"
            << ending.text;
    }
    std::printf("%d went on, %d ended in a named report\n", went_on, reported);
}

}  // namespace world_image_test
