// The enemy layer's start: the sections' own store lists reach the layer bound to their sections,
// and the program log records at start the kinds and store rows still missing when a developer
// asks for it, and only then.
#include "app/enemy_motion.h"
#include "app_test_files.h"
#include "native/enemies/enemy_store_sites.h"
#include "osemu/errors.h"
#include "runtime/runtime.h"
#include "test_support/scoped_environment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr std::uint32_t kSection4 = 0xCEC60;
constexpr std::uint32_t kSection10 = 0xEBAC0;
constexpr std::uint32_t kSection7 = 0xEDDB0;

class EnemyMotionStart : public ::testing::Test {
protected:
    EnemyMotionStart() { runtime::set_program_folder(folder.path()); }
    ~EnemyMotionStart() override {
        app::uninstall_enemy_motion();
        runtime::set_program_folder({});
    }

    app_test::TempFolder folder;
};

TEST_F(EnemyMotionStart, SectionStoreRowsAreFoundUnderTheirOwnSectionOnly) {
    app::install_enemy_motion();
    const velm::native_enemy::EnemyStoreSite* shot =
        velm::native_enemy::native_enemy_find_store_site(kSection10, 0x8021F6EC);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->base, 1u);
    EXPECT_EQ(shot->offset, 12);
    EXPECT_EQ(shot->kind, 19u);
    // Section 4 shares the load slot and its guest addresses; its rows are not section 10's.
    EXPECT_EQ(velm::native_enemy::native_enemy_find_store_site(kSection4, 0x8021F6EC), nullptr);
    // One pc, two sections' stores: kind 341's back-off speed and kind 359's bank.
    const velm::native_enemy::EnemyStoreSite* back_off =
        velm::native_enemy::native_enemy_find_store_site(kSection4, 0x8021E030);
    const velm::native_enemy::EnemyStoreSite* bank =
        velm::native_enemy::native_enemy_find_store_site(kSection7, 0x8021E030);
    ASSERT_NE(back_off, nullptr);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(back_off->base, 1u);
    EXPECT_EQ(back_off->kind, 18u);
    EXPECT_EQ(bank->base, 0u);
    EXPECT_EQ(bank->offset, 20);
    EXPECT_EQ(bank->kind, 19u);
    app::uninstall_enemy_motion();
    EXPECT_EQ(velm::native_enemy::native_enemy_find_store_site(kSection10, 0x8021F6EC), nullptr);
}

TEST_F(EnemyMotionStart, TheProgramLogRecordsTheRowsStillMissingForADeveloperOnly) {
    test_support::ScopedEnvironment environment;
    environment.unset(osemu::kDeveloperLogVariable);
    app::install_enemy_motion();
    app::uninstall_enemy_motion();
    EXPECT_FALSE(std::filesystem::exists(folder.path() / osemu::kFatalLogName))
        << app_test::read_text(folder.path() / osemu::kFatalLogName);
    environment.set(osemu::kDeveloperLogVariable, "1");
    app::install_enemy_motion();
    const std::string log = app_test::read_text(folder.path() / osemu::kFatalLogName);
    EXPECT_NE(log.find("Native enemy kinds still without their section's routines:"), std::string::npos) << log;
    EXPECT_NE(log.find("section 0x70A50: 136 137 138"), std::string::npos) << log;
    for (const char* built :
         {"section 4 (", "section 5 (", "section 7 (", "section 10 (", "section 11 (", "section 13 (", "section 15 (",
          "section 35 (", "section 36 (", "section 37 (", "section 42 ("}) {
        EXPECT_EQ(log.find(built), std::string::npos) << built << "\n" << log;
    }
    for (const char* built : {"section 0xEBAC0:", "section 0x12FD90:", "section 0x142670:", "section 0x14FD20:",
                              "section 0x125180:", "section 0x126BA0:", "section 0x104AE0:", "section 0x108730:"}) {
        EXPECT_EQ(log.find(built), std::string::npos) << built << "\n" << log;
    }
}

}  // namespace
