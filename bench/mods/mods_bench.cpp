// The two costs a player notices: start-up with many mods installed, and every call of a hooked
// game function; and what the largest code a load accepts costs to recompile.
#include "recompiler/encoder.h"
#include "recompiler/live_generator.h"
#include "runtime/mods/bounded_input.h"
#include "runtime/mods/hooks.h"
#include "runtime/mods/manifest.h"
#include "runtime/mods/mod_context.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <sstream>

namespace {

constexpr int kModCount = 200;

std::string manifest_text(int i) {
    return nlohmann::json{{"game_id", "bench.game"},
                          {"id", "mod_" + std::to_string(i)},
                          {"display_name", "Mod " + std::to_string(i)},
                          {"description", std::string(200, 'd')},
                          {"version", "1.2.3"},
                          {"authors", {"a", "b"}},
                          {"minimum_runtime_version", "0.1.0"},
                          {"dependencies", {"mod_" + std::to_string((i + 1) % kModCount)}},
                          {"config_schema",
                           {{"options",
                             {{{"id", "level"}, {"name", "Level"}, {"type", "Enum"}, {"options", {"Low", "High"}}},
                              {{"id", "speed"}, {"name", "Speed"}, {"type", "Number"}, {"default", 1.5}}}}}}}
        .dump(4);
}

// Half the mods are folders, half zip archives, each with a manifest and a thumbnail.
std::filesystem::path make_mods_folder() {
    const auto root = std::filesystem::temp_directory_path() / ("velm-mods-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const auto mods = root / "mods";
    std::filesystem::create_directories(mods);
    const std::string thumbnail(4096, 't');
    for (int i = 0; i < kModCount; ++i) {
        const std::string manifest = manifest_text(i);
        const std::string name = "mod_" + std::to_string(i);
        if (i % 2 == 0) {
            std::filesystem::create_directories(mods / name);
            std::ofstream(mods / name / "mod.json") << manifest;
            std::ofstream(mods / name / "thumb.png") << thumbnail;
            continue;
        }
        int error = 0;
        zip_t* zip = zip_open((mods / (name + ".nrm")).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_file_add(zip, "mod.json", zip_source_buffer(zip, manifest.data(), manifest.size(), 0), 0);
        zip_file_add(zip, "thumb.png", zip_source_buffer(zip, thumbnail.data(), thumbnail.size(), 0), 0);
        zip_close(zip);
    }
    return root;
}

// The scan prints a line per mod; the benchmark's own report must stay readable.
class QuietStdout {
public:
    QuietStdout() : saved_(::dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }

private:
    int saved_;
};

void BM_ScanTwoHundredMods(benchmark::State& state) {
    const auto root = make_mods_folder();
    runtime::mods::ModContext context;
    context.register_mod_game_id("bench.game");
    context.set_config_folder(root / "mod_config");
    context.set_mod_list_path(root / "mods.json");
    for (auto _ : state) {
        QuietStdout quiet;
        const auto failures = context.scan_mods_folder(root / "mods");
        context.load_mods_config();
        benchmark::DoNotOptimize(failures);
    }
    if (context.opened_mod_count() != kModCount) {
        state.SkipWithError("not every mod opened");
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ScanTwoHundredMods)->Unit(benchmark::kMillisecond);

// A hostile manifest near the size cap: one enum with many choices, and many options each hidden
// by a choice of it. Checking it must grow with its length, not with its square.
std::string large_schema_manifest(int choices) {
    nlohmann::json options = nlohmann::json::array();
    nlohmann::json keys = nlohmann::json::array();
    for (int i = 0; i < choices; ++i) {
        keys.push_back("c" + std::to_string(i));
    }
    options.push_back({{"id", "pick"}, {"name", "Pick"}, {"type", "Enum"}, {"options", keys}});
    for (int i = 0; i < choices / 4; ++i) {
        options.push_back({{"id", "o" + std::to_string(i)},
                           {"name", "O"},
                           {"type", "Bool"},
                           {"hidden_from", {{"id", "pick"}, {"matches", {"c" + std::to_string(choices - 1 - i)}}}}});
    }
    return nlohmann::json{{"game_id", "bench.game"},
                          {"id", "big"},
                          {"display_name", "Big"},
                          {"version", "1.0.0"},
                          {"authors", {"a"}},
                          {"minimum_runtime_version", "0.1.0"},
                          {"config_schema", {{"options", options}}}}
        .dump();
}

void BM_ManifestWithLargeSchema(benchmark::State& state) {
    const std::string text = large_schema_manifest(static_cast<int>(state.range(0)));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (auto _ : state) {
        runtime::mods::ModManifest manifest;
        runtime::config::Config config;
        std::string error_text;
        const auto result = runtime::mods::parse_manifest({bytes, text.size()}, manifest, error_text, config);
        if (result != runtime::mods::ModOpenError::Good) {
            state.SkipWithError("the manifest did not parse");
        }
        benchmark::DoNotOptimize(config);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManifestWithLargeSchema)->Range(1 << 10, 1 << 14)->Complexity()->Unit(benchmark::kMillisecond);

void hooked_body(std::uint8_t*, guest_context* ctx) { ctx->r[reg::v0] = ctx->r[reg::a0] + 1; }
void hook(std::uint8_t*, guest_context* ctx) { benchmark::DoNotOptimize(ctx->r[reg::a0]); }

// What a regenerated hooked function does: its entry slot, its body, its return slot.
void hooked_function(std::uint8_t* rdram, guest_context* ctx) {
    run_hook(rdram, ctx, 0);
    hooked_body(rdram, ctx);
    run_hook(rdram, ctx, 1);
}

void BM_FunctionWithoutHooks(benchmark::State& state) {
    guest_context ctx;
    guest_context_clear(&ctx);
    for (auto _ : state) {
        hooked_body(nullptr, &ctx);
        benchmark::DoNotOptimize(ctx.r[reg::v0]);
    }
}
BENCHMARK(BM_FunctionWithoutHooks);

void BM_FunctionWithThreeEntryAndThreeReturnHooks(benchmark::State& state) {
    runtime::mods::resize_hook_slot_table(2);
    runtime::mods::set_hook_slot_at_return(1, true);
    for (std::uint64_t mod = 0; mod < 3; ++mod) {
        runtime::mods::add_hook(0, mod, hook);
        runtime::mods::add_hook(1, mod, hook);
    }
    const std::size_t positions[] = {0, 1, 2};
    runtime::mods::sort_hooks(positions);
    guest_context ctx;
    guest_context_clear(&ctx);
    for (auto _ : state) {
        hooked_function(nullptr, &ctx);
        benchmark::DoNotOptimize(ctx.r[reg::v0]);
    }
    runtime::mods::clear_hooks();
}
BENCHMARK(BM_FunctionWithThreeEntryAndThreeReturnHooks);

// The hostile case the load's instruction limit holds: one function of a single repeated word
// (an unaligned doubleword store, among the words with the most host code), exactly as long as
// a load accepts. Reports the host code's size and the process's peak resident size, which the
// first iteration sets.
void BM_RecompileOneWordAtTheLoadLimit(benchmark::State& state) {
    mipsgen::RecompilerContext context;
    mipsgen::ModSection section;
    section.vram = 0x80800000;
    section.size = static_cast<std::uint32_t>(4 * runtime::mods::kMaxRecompiledInstructions);
    section.relocatable = true;
    context.sections.push_back(section);
    mipsgen::FunctionRecord function;
    function.vram = section.vram;
    function.name = "huge";
    const std::uint32_t sdl = mipsgen::encode(mipsgen::InstrId::Sdl, {.rs = 4, .rt = 5, .immediate = 3});
    function.words.assign(runtime::mods::kMaxRecompiledInstructions, __builtin_bswap32(sdl));
    context.functions_by_vram[function.vram].push_back(0);
    context.functions.push_back(std::move(function));
    std::size_t code_bytes = 0;
    for (auto _ : state) {
        mipsgen::LiveGenerator generator(1, mipsgen::LiveRuntimeLinks{});
        std::ostringstream text;
        generator.translate_function(context, 0, text, {}, true);
        const mipsgen::LiveCodeBundle bundle = generator.finish();
        if (!bundle.good) {
            state.SkipWithError("the function was refused");
            break;
        }
        code_bytes = bundle.code.size();
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["host_code_MiB"] = static_cast<double>(code_bytes) / (1 << 20);
    state.counters["peak_resident_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_RecompileOneWordAtTheLoadLimit)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
