// Every way a code mod can fail to load, each with its error text: damaged files, code the
// recompiler refuses, symbols nothing provides, clashes with other mods, libraries that do not
// load or do not fit, hooks on game functions that cannot be hooked, and files made to crash the
// loader or to cost it unbounded memory and time.
#include "code_mod_fixture.h"
#include "recompiler/encoder.h"
#include "runtime/mods/bounded_input.h"
#include "runtime/mods/bps_patch.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace code_mods_test {
namespace {

using namespace mips;
using runtime::mods::ModLoadError;

const std::vector<std::uint32_t> kReturn = {jr(kRa), nop()};
// A function whose jal at offset 8 names what its relocation says.
const std::vector<std::uint32_t> kFramedCall = {
    addiu(kSp, kSp, -24), sw(kRa, 20, kSp), jal(0), nop(), lw(kRa, 20, kSp), jr(kRa), addiu(kSp, kSp, 24)};

SymbolFileBuilder one_function(const std::vector<std::uint32_t>& words = kReturn) {
    SymbolFileBuilder symbols;
    symbols.section(code_section(kModVram, words, {{0, static_cast<std::uint32_t>(4 * words.size())}}));
    return symbols;
}

// One function the offline test library provides.
SymbolFileBuilder offline_function() {
    auto symbols = one_function();
    symbols.export_(0, "gamma_square");
    return symbols;
}

SymbolFileBuilder calling(std::array<std::uint32_t, 4> relocation) {
    auto section = code_section(kModVram, kFramedCall, {{0, 28}});
    section.relocations = {relocation};
    SymbolFileBuilder symbols;
    symbols.section(section);
    return symbols;
}

class CodeModFailures : public CodeModTest {
public:
    // The mod under test, id "broken", in a folder unless named otherwise.
    void broken(SymbolFileBuilder symbols, nlohmann::json extra = nlohmann::json::object(),
                const std::string& file_name = "broken", const std::string& image = "") {
        const auto built = symbols.build();
        add_code_mod(file_name, "broken", std::move(extra), built, image.empty() ? big_endian(kFramedCall) : image,
                     file_name.ends_with(".nrm"));
    }
    // A well-formed mod "first" loading before it.
    void first(SymbolFileBuilder symbols, const std::string& image = big_endian(kReturn)) {
        add_code_mod("a_first", "first", {}, symbols.build(), image, false);
    }
    void library(const std::string& built, const std::string& name) { add_library(built, name); }
    void compressed_without_routine() { game_.is_compressed = true; }
    // Makes the file `name` of the mod folder "broken" `size` bytes long (a sparse file).
    void oversized(const std::string& name, std::uint64_t size) {
        const auto path = mods() / "broken" / name;
        std::ofstream{path, std::ios::app}.close();
        std::filesystem::resize_file(path, size);
    }
    std::string mods_path() const { return mods().string(); }
};

struct Failure {
    const char* name;
    std::function<void(CodeModFailures&)> make;
    const char* mod_id;
    std::function<std::string(const CodeModFailures&)> detail;
    ModLoadError error = ModLoadError::CodeLoadFailed;
};

std::function<std::string(const CodeModFailures&)> text(std::string detail) {
    return [detail](const CodeModFailures&) { return detail; };
}

const Failure kFailures[] = {
    {"SymbolsWithoutCode",
     [](CodeModFailures& t) {
         mods_test::make_mod_folder(t.mods_path() + "/broken",
                                    {{"mod.json", mods_test::manifest("broken", "test.game", loadable()).dump()},
                                     {"mod_syms.bin", "N64RSYMS"}});
     },
     "broken", text("Mod has a symbol file but no binary file")},
    {"DamagedSymbolFile",
     [](CodeModFailures& t) {
         auto symbols = one_function();
         symbols.version(2);
         t.broken(symbols);
     },
     "broken", text("Failed to parse mod symbol file: mod_syms.bin has an unsupported version")},
    {"SectionDataPastTheImage",
     [](CodeModFailures& t) {
         // The function's one word lies in the image, the rest of its section does not.
         SymbolFileBuilder symbols;
         symbols.section(code_section(kModVram, kReturn, {{0, 4}}));
         t.broken(symbols, {}, "broken", big_endian({jr(kRa)}));
     },
     "broken", text("Failed to parse mod symbol file: section 0 lies outside mod_binary.bin")},
    {"HookOfAFunctionTheModLacks",
     [](CodeModFailures& t) {
         auto symbols = one_function();
         symbols.hook(5, kGameRom, kAdd5, 0);
         t.broken(symbols);
     },
     "broken", text("Failed to parse mod symbol file: hook 0 names function 5, which the mod lacks")},
    {"ReplacementByAFunctionTheModLacks",
     [](CodeModFailures& t) {
         auto symbols = one_function();
         symbols.replacement(1, kGameRom, kDouble, 0);
         t.broken(symbols);
     },
     "broken", text("Failed to parse mod symbol file: replacement 0 names function 1, which the mod lacks")},
    {"DependencyNotInTheManifest",
     [](CodeModFailures& t) {
         auto symbols = one_function();
         symbols.dependency("ghost");
         t.broken(symbols);
     },
     "broken", text("Dependency is present in mod symbols but not in the manifest")},
    {"HooksWithoutTheGamesCode",
     [](CodeModFailures& t) {
         t.compressed_without_routine();
         auto symbols = one_function();
         symbols.hook(0, kGameRom, kAdd5, 0);
         t.broken(symbols);
     },
     "broken", text("Function hooks are currently unavailable in this project")},
    {"CallOfAnAddressNoFunctionHas", [](CodeModFailures& t) { t.broken(one_function(kFramedCall)); }, "broken",
     text("Failed to recompile mod: No function found for jal target: 0x80000000")},
    {"CallOfAGameFunctionTheProgramLacks",
     [](CodeModFailures& t) {
         t.broken(calling({8, kJumpTarget, 0x60, kGameRom}));
     },
     "broken", text("Reference symbol does not exist: section: 1 func offset: 0x60")},
    {"ImportTheProgramLacks",
     [](CodeModFailures& t) {
         auto symbols = calling({8, kJumpTarget, 0, kImport});
         symbols.dependency("*").import("nope", 0);
         t.broken(symbols);
     },
     "broken", text("Imported function not found: *:nope")},
    {"ImportTheDependencyLacks",
     [](CodeModFailures& t) {
         t.first(one_function());
         auto symbols = calling({8, kJumpTarget, 0, kImport});
         symbols.dependency("first").import("nope", 0);
         t.broken(symbols, {{"dependencies", {"first"}}});
     },
     "broken", text("Imported function not found: first:nope")},
    {"CallbackOnAProgramEvent",
     [](CodeModFailures& t) {
         auto symbols = one_function();
         symbols.dependency("*").dependency_event("boot", 0).callback(0, 0);
         t.broken(symbols);
     },
     "broken", text("Event for callback not found: *:boot")},
    {"CallbackOnAnEventTheDependencyLacks",
     [](CodeModFailures& t) {
         t.first(one_function());
         auto symbols = one_function();
         symbols.dependency("first").dependency_event("tick", 0).callback(0, 0);
         t.broken(symbols, {{"dependencies", {"first"}}});
     },
     "broken", text("Event for callback not found: first:tick")},
    {"ReplacementOfAMissingGameFunction",
     [](CodeModFailures& t) {
         auto symbols = one_function();
         symbols.replacement(0, kGameRom, kGameRam + 0x90, 0);
         t.broken(symbols);
     },
     "broken", text("Function to be replaced does not exist: section: 0x2000 func: 0x80300090")},
    {"ReplacementOfAFunctionAnotherModReplaced",
     [](CodeModFailures& t) {
         auto earlier = one_function();
         earlier.replacement(0, kGameRom, kDouble, 0);
         t.first(earlier);
         auto symbols = one_function();
         symbols.replacement(0, kGameRom, kDouble, 0);
         t.broken(symbols);
     },
     "broken", text("Conflicts with other mod: first")},
    {"OfflineModReplacingAHookedFunction",
     [](CodeModFailures& t) {
         auto hooking = one_function();
         hooking.hook(0, kGameRom, kDouble, 0);
         t.first(hooking);
         auto symbols = offline_function();
         symbols.replacement(0, kGameRom, kDouble, 0);
         t.library(VELM_OFFLINE_MOD_V1, "broken.offline.so");
         t.broken(symbols, {}, "broken.offline.nrm");
     },
     "broken", text("Offline recompiled mod has a function hooked by another mod")},
    {"OfflineModWithoutItsLibrary", [](CodeModFailures& t) { t.broken(one_function(), {}, "broken.offline.nrm"); },
     "broken",
     [](const CodeModFailures& t) {
         return "Failed to load offline mod library: " + t.mods_path() + "/broken.offline.so";
     }},
    {"OfflineLibraryLackingAFunction",
     [](CodeModFailures& t) {
         t.library(VELM_OFFLINE_MOD_V1, "broken.offline.so");
         auto symbols = one_function();
         symbols.export_(0, "not_in_the_library");
         t.broken(symbols, {}, "broken.offline.nrm");
     },
     "broken",
     [](const CodeModFailures& t) {
         return "Failed to load offline mod library: " + t.mods_path() + "/broken.offline.so";
     }},
    {"OfflineLibraryOfAnotherApiVersion",
     [](CodeModFailures& t) {
         t.library(VELM_OFFLINE_MOD_V2, "broken.offline.so");
         t.broken(offline_function(), {}, "broken.offline.nrm");
     },
     "broken", text("Mod DLL has an unsupported API version: broken.offline.so:2")},
    {"OfflineLibraryWithoutAnApiVersion",
     [](CodeModFailures& t) {
         t.library(VELM_OFFLINE_MOD_UNVERSIONED, "broken.offline.so");
         t.broken(offline_function(), {}, "broken.offline.nrm");
     },
     "broken", text("Mod DLL does not specify an API version: broken.offline.so")},
    {"NativeLibraryMissing",
     [](CodeModFailures& t) {
         t.broken(one_function(), {{"native_libraries", {{"helpers", {"gamma_square"}}}}});
     },
     "broken", text("Failed to load mod library: helpers.so")},
    {"NativeLibraryOfAnotherApiVersion",
     [](CodeModFailures& t) {
         t.library(VELM_OFFLINE_MOD_V2, "helpers.so");
         t.broken(one_function(), {{"native_libraries", {{"helpers", {"gamma_square"}}}}});
     },
     "broken", text("Mod DLL has an unsupported API version: helpers.so:2")},
    {"NativeExportMissing",
     [](CodeModFailures& t) {
         t.library(VELM_OFFLINE_MOD_V1, "helpers.so");
         t.broken(one_function(), {{"native_libraries", {{"helpers", {"gamma_square", "absent_fn"}}}}});
     },
     "broken", text("Failed to find native export: helpers:absent_fn")},
    {"NativeExportListedTwice",
     [](CodeModFailures& t) {
         t.library(VELM_OFFLINE_MOD_V1, "helpers.so");
         t.broken(one_function(), {{"native_libraries", {{"helpers", {"gamma_square", "gamma_square"}}}}});
     },
     "broken", text("Duplicate exports in mod: gamma_square")},
    {"HookOnANonFunction",
     [](CodeModFailures& t) {
         auto symbols = one_function();
         symbols.hook(0, kGameRom, kGameRam + 0x90, 0);
         t.broken(symbols);
     },
     "", text("Function to be hooked does not exist: section: 0x2000 func: 0x80300090")},
    {"HookInASectionTheGameLacks",
     [](CodeModFailures& t) {
         auto symbols = one_function();
         symbols.hook(0, 0x9000, kAdd5, 1);
         t.broken(symbols);
     },
     "", text("Function to be hooked does not exist: section: 0x9000 func: 0x80300000")},
    {"HookOnAFunctionWithoutMipsCode",
     [](CodeModFailures& t) {
         auto symbols = one_function();
         symbols.hook(0, kGameRom, kOsStub, 0);
         t.broken(symbols);
     },
     "", text("Function is not hookable: section: 0x2000 func: 0x80300040")},
    // A branch back out of its function to no function at all, refused as one forward out of it is
    // (rather than looping at the function's start when taken).
    {"BranchBackOutOfItsFunction",
     [](CodeModFailures& t) {
         const std::vector<std::uint32_t> words = {
             mipsgen::encode_branch(mipsgen::InstrId::Beq, kA0, 0, kModVram, kModVram - 0x100), nop(), jr(kRa), nop()};
         t.broken(one_function(words), {}, "broken", big_endian(words));
     },
     "broken",
     text("Failed to recompile mod: the function at 0x80800000 branches to L_807FFF00, which it does not hold")},
    // The console would run the word behind the function as the transfer's delay slot.
    {"ReturnWithItsDelaySlotPastTheEnd",
     [](CodeModFailures& t) {
         const std::vector<std::uint32_t> words = {addiu(kV0, kA0, 1), jr(kRa)};
         t.broken(one_function(words), {}, "broken", big_endian(words));
     },
     "broken",
     text("Failed to recompile mod: Delay slot of the transfer at 0x80800004 lies past the end of its function")},
    {"BranchWithItsDelaySlotPastTheEnd",
     [](CodeModFailures& t) {
         const std::vector<std::uint32_t> words = {
             addiu(kV0, kA0, 1), mipsgen::encode_branch(mipsgen::InstrId::Bne, kA0, 0, kModVram + 4, kModVram)};
         t.broken(one_function(words), {}, "broken", big_endian(words));
     },
     "broken",
     text("Failed to recompile mod: Delay slot of the transfer at 0x80800004 lies past the end of its function")},
    // Function 1 has no words, at an address where a call may reach such a function.
    {"CallOfAFunctionWithoutWords",
     [](CodeModFailures& t) {
         constexpr std::uint32_t kVram = 0x8F000000;
         const auto words = at(kFramedCall, 8, {jal(kVram + 28)});
         SymbolFileBuilder symbols;
         symbols.section(code_section(kVram, words, {{0, 28}, {28, 0}}));
         t.broken(symbols, {}, "broken", big_endian(words));
     },
     "broken", text("Failed to recompile mod: Call at 0x8F000008 to 0x8F00001C, a function without words")},
    {"ExportOfAFunctionWithoutWords",
     [](CodeModFailures& t) {
         SymbolFileBuilder symbols;
         symbols.section(code_section(kModVram, kReturn, {{0, 8}, {8, 0}}));
         symbols.export_(1, "empty");
         t.broken(symbols, {}, "broken", big_endian(kReturn));
     },
     "broken", text("Failed to parse mod symbol file: export 0 names function 1, which has no words")},
    {"HookByAFunctionWithoutWords",
     [](CodeModFailures& t) {
         SymbolFileBuilder symbols;
         symbols.section(code_section(kModVram, kReturn, {{0, 8}, {8, 0}}));
         symbols.hook(1, kGameRom, kAdd5, 0);
         t.broken(symbols, {}, "broken", big_endian(kReturn));
     },
     "broken", text("Failed to parse mod symbol file: hook 0 names function 1, which has no words")},
    // A small archive of one repeated word that expands to more code than a load recompiles: it is
    // refused before any of it is translated.
    {"CodeOverTheLoadsLimit",
     [](CodeModFailures& t) {
         const std::vector<std::uint32_t> words(runtime::mods::kMaxRecompiledInstructions + 1, addiu(kV0, kV0, 1));
         t.broken(one_function(words), {}, "broken.nrm", big_endian(words));
     },
     "broken", text("Failed to recompile mod: 1048577 instructions of code take the load past its limit of 1048576")},
    // The limit holds for the load, not for each mod: two halves and a little more are refused.
    {"CodeTakingTheLoadOverItsLimit",
     [](CodeModFailures& t) {
         const auto returning = [](std::size_t size) {
             std::vector<std::uint32_t> words(size, nop());
             words[size - 2] = jr(kRa);
             return words;
         };
         const auto half = returning(runtime::mods::kMaxRecompiledInstructions / 2);
         t.first(one_function(half), big_endian(half));
         const auto rest = returning(runtime::mods::kMaxRecompiledInstructions / 2 + 2);
         t.broken(one_function(rest), {}, "broken", big_endian(rest));
     },
     "broken", text("Failed to recompile mod: 524290 instructions of code take the load past its limit of 1048576")},
    // A mod refused for its size recompiles nothing, so a small one after it is not held to what
    // the refused one would have taken: the refused mod alone is named.
    {"SmallCodeAfterCodeRefusedForItsSize",
     [](CodeModFailures& t) {
         std::vector<std::uint32_t> words(runtime::mods::kMaxRecompiledInstructions + 1, nop());
         words[words.size() - 2] = jr(kRa);
         t.first(one_function(words), big_endian(words));
         const std::vector<std::uint32_t> small = {addiu(kV0, kA0, 1), jr(kRa), nop()};
         t.broken(one_function(small), {}, "broken", big_endian(small));
     },
     "first", text("Failed to recompile mod: 1048577 instructions of code take the load past its limit of 1048576")},
    // A fixed section's relocated word is written where the section says it lies.
    {"FixedSectionOutsideGuestRam",
     [](CodeModFailures& t) {
         SymbolFileBuilder symbols;
         symbols.section(SymbolFileBuilder::Section{3, 0, 0x1000, 8, 0, {{0, 8}}, {{4, 2, 0, 0x80000000}}});
         t.broken(symbols, {}, "broken", big_endian(kReturn));
     },
     "broken", text("Failed to parse mod symbol file: section 0 at 0x00001000 lies outside guest RAM")},
    {"FixedSectionRunningPastGuestRam",
     [](CodeModFailures& t) {
         SymbolFileBuilder symbols;
         symbols.section(SymbolFileBuilder::Section{3, 0, 0x9FFFFFF8, 8, 4, {{0, 8}}, {{4, 2, 0, 0x80000000}}});
         t.broken(symbols, {}, "broken", big_endian(kReturn));
     },
     "broken", text("Failed to parse mod symbol file: section 0 at 0x9FFFFFF8 lies outside guest RAM")},
    // Functions sharing words: a small file would make the loader copy and recompile the same
    // code once per function.
    {"OverlappingFunctions",
     [](CodeModFailures& t) {
         const std::vector<std::uint32_t> words = {jr(kRa), nop(), jr(kRa), nop()};
         SymbolFileBuilder symbols;
         symbols.section(code_section(kModVram, words, {{0, 8}, {4, 12}}));
         t.broken(symbols, {}, "broken", big_endian(words));
     },
     "broken", text("Failed to parse mod symbol file: two functions share words of mod_binary.bin")},
    {"FunctionPastTheImage",
     [](CodeModFailures& t) {
         // The section's data fit; its one function claims a word behind them.
         SymbolFileBuilder symbols;
         symbols.section(code_section(kModVram, kReturn, {{0, 12}}));
         t.broken(symbols, {}, "broken", big_endian(kReturn));
     },
     "broken", text("Failed to parse mod symbol file: a function reaches past the end of mod_binary.bin")},
    {"SymbolFileTooLarge",
     [](CodeModFailures& t) {
         t.broken(one_function());
         t.oversized("mod_syms.bin", 100'000'000);
     },
     "broken", text("Failed to parse mod symbol file: mod_syms.bin is too large")},
    {"CodeImageTooLarge",
     [](CodeModFailures& t) {
         t.broken(one_function());
         t.oversized("mod_binary.bin", 100'000'000);
     },
     "broken", text("Mod binary file is too large")},
    // No valid patch is larger than the largest image it may make; one that is is not read.
    {"PatchLargerThanAnyTarget",
     [](CodeModFailures& t) {
         t.broken(one_function());
         t.oversized("patch.bps", runtime::mods::kBpsMaxPatchSize + 1);
     },
     "broken", text("patch.bps is too large"), ModLoadError::InvalidRomPatch},
};

class CodeModFailure : public CodeModFailures, public testing::WithParamInterface<Failure> {};

TEST_P(CodeModFailure, IsReportedWithItsText) {
    GetParam().make(*this);
    const auto errors = load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mod_id, GetParam().mod_id);
    EXPECT_EQ(errors[0].error, GetParam().error);
    EXPECT_EQ(errors[0].detail, GetParam().detail(*this));
    EXPECT_EQ(context_.active_game(), -1);
    // Whatever the failed load had patched is put back.
    EXPECT_EQ(call(kDouble, 21).r[kV0], 42u);
}

// A mod's functions have no names: the message on standard error says where the refused one lies.
TEST_F(CodeModFailures, ARefusedFunctionWithoutANameIsNamedByItsAddress) {
    const std::vector<std::uint32_t> words = {addiu(kV0, kA0, 1), jr(kRa)};
    broken(one_function(words), {}, "broken", big_endian(words));
    testing::internal::CaptureStderr();
    const auto errors = load();
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(printed.find("Error in recompiling the function at 0x80800000, clearing output file\n"),
              std::string::npos)
        << printed;
}

INSTANTIATE_TEST_SUITE_P(BrokenMods, CodeModFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<Failure>& info) { return info.param.name; });

}  // namespace
}  // namespace code_mods_test
