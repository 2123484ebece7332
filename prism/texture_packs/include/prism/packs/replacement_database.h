#pragma once
// A pack's "prism.json": the replacement textures it lists by the hash of the game texture they
// replace, the pack-wide defaults, and the wildcard filters that pick load operation and shift by
// path. Resolving turns the list into the images the pack really holds.

#include "prism/packs/file_system.h"
#include "prism/packs/wildcard_pattern.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Prism {

enum class ReplacementOperation : std::uint32_t { Preload = 0, Stream = 1, Stall = 2, Auto = 3 };
enum class ReplacementShift : std::uint32_t { None = 0, Half = 1, Auto = 2 };
enum class ReplacementAutoPath : std::uint32_t { Prism = 0, Rice = 1 };

inline constexpr const char* ReplacementKnownExtensions[] = {".dds", ".png"};

struct ReplacementConfiguration {
    ReplacementAutoPath autoPath = ReplacementAutoPath::Prism;
    ReplacementOperation defaultOperation = ReplacementOperation::Stream;
    ReplacementShift defaultShift = ReplacementShift::Half;
    bool forceNearestFiltering = false;
    std::uint32_t configurationVersion = 3;
    std::uint32_t hashVersion = 5;
};

struct ReplacementHashes {
    std::string prism;
    std::string rice;
};

struct ReplacementTexture {
    std::string path;
    ReplacementHashes hashes;
    ReplacementOperation operation = ReplacementOperation::Auto;
    ReplacementShift shift = ReplacementShift::Auto;
};

struct ReplacementOperationFilter {
    std::string wildcard;
    ReplacementOperation operation = ReplacementOperation::Stream;
};

struct ReplacementShiftFilter {
    std::string wildcard;
    ReplacementShift shift = ReplacementShift::Half;
};

struct ReplacementResolvedPath {
    std::uint32_t directoryIndex = 0;
    std::uint64_t hash = 0;
    std::string relativePath;
    ReplacementOperation resolvedOperation = ReplacementOperation::Auto;
    ReplacementOperation textureOperation = ReplacementOperation::Auto;
    ReplacementShift resolvedShift = ReplacementShift::Auto;
    ReplacementShift textureShift = ReplacementShift::Auto;
    bool forceNearestFiltering = false;
};

using ReplacementResolvedMap = std::unordered_map<std::uint64_t, ReplacementResolvedPath>;

// The most matching steps (WildcardPattern::matchSteps) a pack's filters may take over all the
// paths one resolve call hands them: some tenths of a second. Real packs have a handful of short
// filters and stay far below; a pack whose filters would take more has its filters ignored, with a
// message, and its textures take the pack's defaults.
inline constexpr std::uint64_t kMaxFilterStepsPerPack = 1ull << 26;

class ReplacementDatabase {
public:
    ReplacementConfiguration configuration;
    std::vector<ReplacementTexture> textures;
    std::vector<ReplacementOperationFilter> operationFilters;
    std::vector<ReplacementShiftFilter> shiftFilters;
    std::vector<std::string> extraFiles;

    // The index the texture now stands at; a texture whose prism hash is listed replaces that record.
    std::uint32_t addReplacement(const ReplacementTexture& texture);
    void buildHashMap();
    ReplacementTexture getReplacement(std::uint64_t hash) const;
    // Each call's filter work is held to kMaxFilterStepsPerPack.
    ReplacementOperation resolveOperation(const std::string& relativePath, ReplacementOperation operation) const;
    ReplacementShift resolveShift(const std::string& relativePath, ReplacementShift shift) const;
    void resolveOperations(ReplacementResolvedMap& resolved) const;
    void resolveShifts(ReplacementResolvedMap& resolved) const;
    // Finds each listed texture's image in the pack; the first texture of a hash wins. Paths whose
    // resolved operation is preload go into `preloadPaths` when given. A failed walk of a folder pack
    // throws std::filesystem::filesystem_error.
    void resolvePaths(FileSystem& fileSystem, std::uint32_t directoryIndex, ReplacementResolvedMap& resolved,
                      std::unordered_set<std::string>* preloadPaths) const;

private:
    std::unordered_map<std::uint64_t, std::uint32_t> hashMap_;
};

// Throw nlohmann::json's errors on a root or value of the wrong type.
void from_json(const nlohmann::json& json, ReplacementDatabase& database);
void to_json(nlohmann::json& json, const ReplacementDatabase& database);

// What a database may take before it is parsed. A texture's record is at most eleven values and,
// as the editor writes it with a path of 40 characters, 195 to 267 bytes: 120,000 textures stay
// within both, where the largest packs have tens of thousands. Beyond them a database is damaged
// or made to stall the loader, and it is refused before the parse builds anything of it.
inline constexpr std::uint64_t kMaxDatabaseBytes = 32ull << 20;
// No database nests deeper than four levels.
inline constexpr std::size_t kMaxDatabaseDepth = 16;
// A path beyond kMaxMatchedPathLength is no pack file; written with an escape for every byte of
// its text, it still fits.
inline constexpr std::size_t kMaxDatabaseStringBytes = 32u << 10;
inline constexpr std::size_t kMaxDatabaseValues = 1u << 21;

// Parses the bytes of a "prism.json"; false with "JSON parsing error: %s\n" on the error stream
// when they are not a database (malformed, wrong types) or exceed a bound above, which the message
// names.
bool parseReplacementDatabase(const std::uint8_t* bytes, std::size_t size, ReplacementDatabase& database);
// The pack's database file at `path`, parsed: false, quietly when the pack has none, and with the
// parse's message when it is refused; a file above kMaxDatabaseBytes is refused unread.
bool readReplacementDatabase(FileSystem& fileSystem, const std::string& path, ReplacementDatabase& database);
// Pretty-printed with 4 spaces and a line end; false with "JSON writing error: %s\n" on failure or
// when the stream ends in a bad state.
bool writeReplacementDatabase(const ReplacementDatabase& database, std::ostream& stream);

std::string hashToString(std::uint64_t hash);
std::uint64_t stringToHash(const std::string& text);
std::string removeKnownExtension(const std::string& path);
std::string toLower(std::string text);

}  // namespace Prism
