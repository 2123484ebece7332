#include "runtime/mods/exports.h"
#include "mod_fixtures.h"
#include "runtime/guest_call.h"
#include "runtime/heap.h"
#include "runtime/mods/mod_context.h"
#include "runtime/save.h"
#include "runtime/sections.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

namespace {

using namespace runtime::mods;
using nlohmann::json;

constexpr std::uint32_t kHeapStart = 0x80400000;
constexpr std::uint32_t kStrings = 0x80200000;

// One mod opened into the program's mod context, with one option of each kind.
class Exports : public testing::Test {
protected:
    Exports() {
        runtime::set_program_folder(folder_.path());
        auto& context = mod_context();
        context.register_mod_game_id("test.game");
        context.set_config_folder(folder_ / "mod_config");
        const json options = json::parse(R"([
            {"id":"quality","name":"n","type":"Enum","options":["Low","Mid","High"],"default":"High"},
            {"id":"neg","name":"n","type":"Number","default":-3.7},
            {"id":"huge","name":"n","type":"Number","default":5e9},
            {"id":"flag","name":"n","type":"Bool","default":true},
            {"id":"s15","name":"n","type":"String","default":"fifteen chars.."},
            {"id":"s16","name":"n","type":"String","default":"sixteen chars..."}])");
        mods_test::add_manifest_mod(
            folder_ / "mods",
            mods_test::manifest(
                "m", "test.game",
                {{"version", "2.3.4-x"}, {"dependencies", {"dep:1.0.0"}}, {"config_schema", {{"options", options}}}}),
            true);
        EXPECT_TRUE(context.scan_mods_folder(folder_ / "mods").empty());
        runtime::init_guest_heap(ram_.rdram(), kHeapStart);
        guest_context_clear(&ctx_);
    }

    std::uint32_t string_arg(const std::string& text) {
        ram_.write_bytes(kStrings, std::vector<std::uint8_t>(text.begin(), text.end() + 1));
        return kStrings;
    }
    // Calls an export with the string argument in a0 and returns v0.
    template <typename Export>
    std::uint64_t call(Export function, std::uint32_t a0) {
        ctx_.r[reg::a0] = guest_sext32(a0);
        if constexpr (std::is_invocable_v<Export, std::uint8_t*, guest_context*, std::size_t>) {
            function(ram_.rdram(), &ctx_, 0);
        } else {
            function(ram_.rdram(), &ctx_);
        }
        return ctx_.r[reg::v0];
    }
    std::string guest_string(std::uint32_t address) {
        return read_guest_string(ram_.rdram(), address).value_or("<none>");
    }

    mods_test::TempFolder folder_;
    test_support::GuestRam ram_;
    guest_context ctx_;
};

TEST_F(Exports, ConfigAsU32) {
    EXPECT_EQ(call(runtime_get_config_u32, string_arg("quality")), 2u);
    EXPECT_EQ(call(runtime_get_config_u32, string_arg("neg")), guest_sext32(static_cast<std::uint32_t>(-3)));
    EXPECT_EQ(call(runtime_get_config_u32, string_arg("huge")), 0xFFFFFFFF80000000ull);
    EXPECT_EQ(call(runtime_get_config_u32, string_arg("flag")), 1u);
    EXPECT_EQ(call(runtime_get_config_u32, string_arg("s15")), 0u);
    EXPECT_EQ(call(runtime_get_config_u32, string_arg("nothing")), 0u);
}

TEST_F(Exports, ConfigAsDouble) {
    const auto as_double = [&](const char* id) {
        ctx_.f[0].u64 = ~std::uint64_t{0};
        call(runtime_get_config_double, string_arg(id));
        return ctx_.f[0].d;
    };
    EXPECT_EQ(as_double("flag"), 1.0);
    EXPECT_EQ(as_double("quality"), 2.0);
    EXPECT_EQ(as_double("neg"), -3.7);
    EXPECT_EQ(as_double("s16"), 0.0);
    EXPECT_EQ(as_double("nothing"), 0.0);
}

TEST_F(Exports, ConfigStringsAreHeapBlocksTheModFrees) {
    const auto used_before = runtime::guest_heap_stats(ram_.rdram()).used;
    const auto s15 = static_cast<std::uint32_t>(call(runtime_get_config_string, string_arg("s15")));
    EXPECT_EQ(guest_string(s15), "fifteen chars..");
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).largest_request, 16u);
    const auto s16 = static_cast<std::uint32_t>(call(runtime_get_config_string, string_arg("s16")));
    EXPECT_EQ(guest_string(s16), "sixteen chars...");
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).largest_request, 32u);
    call(runtime_free_config_string, s15);
    call(runtime_free_config_string, s16);
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).used, used_before);
    EXPECT_EQ(call(runtime_get_config_string, string_arg("neg")), 0u);
    call(runtime_free_config_string, 0);
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).used, used_before);
}

TEST_F(Exports, BadStringAddressesAreReportedAndReadNothing) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(call(runtime_get_config_u32, 0), 0u);
    EXPECT_EQ(call(runtime_is_dependency_met, 0x7FFFFFF0), 1u);
    // A string that runs to the end of guest RAM without its terminator.
    const std::uint32_t last = static_cast<std::uint32_t>(kGuestRamBase + kGuestRamWindow - 8);
    ram_.mem().fill(last, 'x', 8);
    EXPECT_EQ(call(runtime_get_config_u32, last), 0u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Mod m passed runtime_get_config_u32 an invalid string address 0x00000000"), std::string::npos);
    EXPECT_NE(err.find("runtime_is_dependency_met an invalid string address 0x7FFFFFF0"), std::string::npos);
    EXPECT_FALSE(read_guest_string(ram_.rdram(), last));
}

TEST_F(Exports, ModVersionWords) {
    ctx_.r[reg::a1] = guest_sext32(0x80300004);
    ctx_.r[reg::a2] = guest_sext32(0x80300008);
    call(runtime_get_mod_version, 0x80300000);
    EXPECT_EQ(ram_.read_words(0x80300000, 3), (std::vector<std::uint32_t>{2, 3, 4}));
    testing::internal::CaptureStderr();
    ram_.clear(0x80300000, 12);
    ctx_.r[reg::a1] = 0;
    call(runtime_get_mod_version, 0x80300000);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("runtime_get_mod_version"), std::string::npos);
    EXPECT_EQ(ram_.read_words(0x80300000, 3), (std::vector<std::uint32_t>{0, 0, 0}));
}

TEST_F(Exports, DependencyStatusBeforeLoading) {
    EXPECT_EQ(call(runtime_is_dependency_met, string_arg("dep")), 2u);
    EXPECT_EQ(call(runtime_is_dependency_met, string_arg("stranger")), 1u);
}

TEST_F(Exports, Paths) {
    EXPECT_EQ(guest_string(static_cast<std::uint32_t>(call(runtime_get_mod_folder_path, 0))),
              std::filesystem::absolute(folder_ / "mods").string());
    EXPECT_EQ(guest_string(static_cast<std::uint32_t>(call(runtime_get_mod_file_path, 0))),
              std::filesystem::absolute(folder_ / "mods" / "m.nrm").string());
}

TEST_F(Exports, SaveFileChangesOnlyToAPlainName) {
    call(runtime_change_save_file, string_arg("slot2"));
    const auto expected = folder_ / "saves" / "m" / "slot2.bin";
    EXPECT_EQ(runtime::get_save_file_path(), expected);
    EXPECT_EQ(guest_string(static_cast<std::uint32_t>(call(runtime_get_save_file_path, 0))),
              std::filesystem::absolute(expected).string());
    testing::internal::CaptureStderr();
    for (const char* bad : {"../other", "a/b", "..", ""}) {
        call(runtime_change_save_file, string_arg(bad));
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a plain file name"), std::string::npos);
    EXPECT_EQ(runtime::get_save_file_path(), expected);
}

TEST(ExportRegistration, EveryExportIsFoundByName) {
    register_mod_interface_exports();
    EXPECT_EQ(runtime::find_base_export_with_mod_index("runtime_get_config_u32"), &runtime_get_config_u32);
    EXPECT_EQ(runtime::find_base_export_with_mod_index("runtime_is_dependency_met"), &runtime_is_dependency_met);
    EXPECT_EQ(runtime::find_base_export("runtime_free_config_string"), &runtime_free_config_string);
    EXPECT_EQ(runtime::find_base_export("runtime_get_save_file_path"), &runtime_get_save_file_path);
}

}  // namespace
