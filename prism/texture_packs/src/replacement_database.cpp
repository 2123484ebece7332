#include "prism/packs/replacement_database.h"

#include "platform/json_bounds.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace Prism {

namespace {

using nlohmann::json;

constexpr const char* kOperationNames[] = {"preload", "stream", "stall", "auto"};
constexpr const char* kShiftNames[] = {"none", "half", "auto"};
constexpr const char* kAutoPathNames[] = {"prism", "rice"};
std::string sizeRefusal(std::uint64_t size) {
    return size > kMaxDatabaseBytes
               ? "the pack's database is larger than " + std::to_string(kMaxDatabaseBytes) + " bytes"
               : std::string{};
}

// Why the database text is refused before its parse, empty when it is not.
std::string databaseRefusal(std::string_view text) {
    if (std::string refusal = sizeRefusal(text.size()); !refusal.empty()) {
        return refusal;
    }
    const std::string bound =
        platform::exceeded_json_bound(text, {kMaxDatabaseDepth, kMaxDatabaseStringBytes, kMaxDatabaseValues});
    return bound.empty() ? bound : "the pack's database " + bound;
}

template <typename Enum, std::size_t N>
Enum enumFromJson(const json& value, const char* const (&names)[N]) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i) {
            if (text == names[i]) {
                return static_cast<Enum>(i);
            }
        }
    }
    return static_cast<Enum>(0);
}

template <typename Enum, std::size_t N>
std::string enumToJson(Enum value, const char* const (&names)[N]) {
    const auto index = static_cast<std::size_t>(value);
    return names[index < N ? index : 0];
}

template <typename Enum, std::size_t N>
Enum enumOr(const json& object, const char* key, Enum fallback, const char* const (&names)[N]) {
    const auto found = object.find(key);
    return found == object.end() ? fallback : enumFromJson<Enum>(*found, names);
}

template <typename T>
T valueOr(const json& object, const char* key, T fallback) {
    const auto found = object.find(key);
    return found == object.end() ? fallback : found->get<T>();
}

std::string slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Versions are whole numbers: a fraction, a negative or an oversized number is damage, and converting
// such a double to an integer would be undefined.
std::uint32_t unsignedOr(const json& object, const char* key, std::uint32_t fallback) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    if (!found->is_number_unsigned() || found->get<std::uint64_t>() > UINT32_MAX) {
        throw json::type_error::create(302, std::string{"\""} + key + "\" must be an unsigned 32-bit number", &*found);
    }
    return static_cast<std::uint32_t>(found->get<std::uint64_t>());
}

const json& arrayOf(const json& root, const char* key) {
    static const json kEmpty = json::array();
    const auto found = root.find(key);
    if (found == root.end()) {
        return kEmpty;
    }
    if (!found->is_array()) {
        throw json::type_error::create(302, std::string{"\""} + key + "\" must be an array", &*found);
    }
    return *found;
}

const json& objectElement(const json& element) {
    if (!element.is_object()) {
        throw json::type_error::create(302, "type must be object, but is " + std::string{element.type_name()},
                                       &element);
    }
    return element;
}

ReplacementConfiguration readConfiguration(const json& object) {
    objectElement(object);
    ReplacementConfiguration configuration;
    configuration.configurationVersion = unsignedOr(object, "configurationVersion", 1);
    configuration.autoPath = enumOr(object, "autoPath", ReplacementAutoPath::Prism, kAutoPathNames);
    configuration.defaultOperation = enumOr(object, "defaultOperation", ReplacementOperation::Stream, kOperationNames);
    const auto shiftDefault = configuration.configurationVersion >= 3 ? ReplacementShift::Half : ReplacementShift::None;
    configuration.defaultShift = enumOr(object, "defaultShift", shiftDefault, kShiftNames);
    configuration.forceNearestFiltering = valueOr<bool>(object, "forceNearestFiltering", false);
    configuration.hashVersion = unsignedOr(object, "hashVersion", 1);
    return configuration;
}

ReplacementTexture readTexture(const json& object) {
    objectElement(object);
    ReplacementTexture texture;
    texture.path = valueOr<std::string>(object, "path", "");
    if (const auto hashes = object.find("hashes"); hashes != object.end()) {
        objectElement(*hashes);
        texture.hashes.prism = valueOr<std::string>(*hashes, "prism", valueOr<std::string>(*hashes, "prismv1", ""));
        texture.hashes.rice = valueOr<std::string>(*hashes, "rice", "");
    }
    texture.operation = enumOr(object, "operation", ReplacementOperation::Auto, kOperationNames);
    texture.shift = enumOr(object, "shift", ReplacementShift::Auto, kShiftNames);
    return texture;
}

// The automatic-name key of a pack file, empty when it has none.
std::string automaticKey(const std::string& fileName, ReplacementAutoPath autoPath) {
    if (autoPath == ReplacementAutoPath::Prism) {
        const auto dot = fileName.find('.');
        return dot == std::string::npos ? std::string{} : toLower(fileName.substr(0, dot));
    }
    const auto hash = fileName.find('#');
    const auto underscore = fileName.rfind('_');
    if (hash == std::string::npos || underscore == std::string::npos || hash >= underscore) {
        return {};
    }
    return toLower(fileName.substr(hash + 1, underscore - hash - 1));
}

bool isKnownExtension(const std::string& extension) {
    return std::any_of(std::begin(ReplacementKnownExtensions), std::end(ReplacementKnownExtensions),
                       [&](const char* known) { return extension == known; });
}

// One path of a resolve call with the record's own operation and shift; resolving replaces each
// auto value by the last matching filter's, or by the pack's default.
struct FilterUse {
    const std::string* path;
    ReplacementOperation operation;
    ReplacementShift shift;
};

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

template <typename Filter>
std::uint64_t filterSteps(const std::vector<Filter>& filters, std::size_t pathLength) {
    std::uint64_t steps = 0;
    for (const Filter& filter : filters) {
        steps = saturatingAdd(steps, WildcardPattern::matchSteps(filter.wildcard.size(), pathLength));
        if (steps > kMaxFilterStepsPerPack) {
            break;
        }
    }
    return steps;
}

// The work the filters would take over the call's paths, counted up to just past the bound.
std::uint64_t filterSteps(const ReplacementDatabase& database, const std::vector<FilterUse>& uses) {
    // Compiling a filter is linear in its wildcard and done once per call.
    std::uint64_t steps = 0;
    for (const auto& filter : database.operationFilters) {
        steps = saturatingAdd(steps, filter.wildcard.size());
    }
    for (const auto& filter : database.shiftFilters) {
        steps = saturatingAdd(steps, filter.wildcard.size());
    }
    for (const FilterUse& use : uses) {
        if (steps > kMaxFilterStepsPerPack) {
            break;
        }
        if (use.operation == ReplacementOperation::Auto) {
            steps = saturatingAdd(steps, filterSteps(database.operationFilters, use.path->size()));
        }
        if (use.shift == ReplacementShift::Auto) {
            steps = saturatingAdd(steps, filterSteps(database.shiftFilters, use.path->size()));
        }
    }
    return steps;
}

ReplacementOperation filterValue(const ReplacementOperationFilter& filter) { return filter.operation; }
ReplacementShift filterValue(const ReplacementShiftFilter& filter) { return filter.shift; }

// Filter by filter, each compiled once and dropped again, so only one compiled pattern lives at a
// time; the last matching filter of a list wins.
template <typename Filter, typename Value, typename Member>
void applyFilters(const std::vector<Filter>& filters, Member member, Value fallback, Value autoValue,
                  std::vector<FilterUse>& uses) {
    std::vector<FilterUse*> open;
    for (FilterUse& use : uses) {
        if (use.*member == autoValue) {
            use.*member = fallback;
            open.push_back(&use);
        }
    }
    if (open.empty()) {
        return;
    }
    for (const Filter& filter : filters) {
        const WildcardPattern pattern{filter.wildcard};
        for (FilterUse* use : open) {
            if (pattern.matches(*use->path)) {
                use->*member = filterValue(filter);
            }
        }
    }
}

void resolveByFilters(const ReplacementDatabase& database, std::vector<FilterUse>& uses) {
    const bool withinBound = filterSteps(database, uses) <= kMaxFilterStepsPerPack;
    if (!withinBound) {
        std::fprintf(stderr,
                     "Texture pack filters ignored: matching them would take more than %llu steps; textures "
                     "without an operation or shift of their own take the pack's defaults.\n",
                     static_cast<unsigned long long>(kMaxFilterStepsPerPack));
    }
    static const std::vector<ReplacementOperationFilter> kNoOperationFilters;
    static const std::vector<ReplacementShiftFilter> kNoShiftFilters;
    const auto& configuration = database.configuration;
    applyFilters(withinBound ? database.operationFilters : kNoOperationFilters, &FilterUse::operation,
                 configuration.defaultOperation, ReplacementOperation::Auto, uses);
    applyFilters(withinBound ? database.shiftFilters : kNoShiftFilters, &FilterUse::shift, configuration.defaultShift,
                 ReplacementShift::Auto, uses);
}

}  // namespace

std::uint32_t ReplacementDatabase::addReplacement(const ReplacementTexture& texture) {
    const std::uint64_t hash = stringToHash(texture.hashes.prism);
    if (const auto found = hashMap_.find(hash); found != hashMap_.end()) {
        textures[found->second] = texture;
        return found->second;
    }
    const auto index = static_cast<std::uint32_t>(textures.size());
    textures.push_back(texture);
    hashMap_[hash] = index;
    return index;
}

void ReplacementDatabase::buildHashMap() {
    hashMap_.clear();
    for (std::uint32_t i = 0; i < textures.size(); ++i) {
        if (!textures[i].hashes.prism.empty()) {
            hashMap_[stringToHash(textures[i].hashes.prism)] = i;
        }
    }
}

ReplacementTexture ReplacementDatabase::getReplacement(std::uint64_t hash) const {
    const auto found = hashMap_.find(hash);
    return found == hashMap_.end() ? ReplacementTexture{} : textures[found->second];
}

ReplacementOperation ReplacementDatabase::resolveOperation(const std::string& relativePath,
                                                           ReplacementOperation operation) const {
    std::vector<FilterUse> uses{{&relativePath, operation, ReplacementShift::None}};
    resolveByFilters(*this, uses);
    return uses[0].operation;
}

ReplacementShift ReplacementDatabase::resolveShift(const std::string& relativePath, ReplacementShift shift) const {
    std::vector<FilterUse> uses{{&relativePath, ReplacementOperation::Preload, shift}};
    resolveByFilters(*this, uses);
    return uses[0].shift;
}

void ReplacementDatabase::resolveOperations(ReplacementResolvedMap& resolved) const {
    std::vector<FilterUse> uses;
    for (const auto& [hash, entry] : resolved) {
        uses.push_back({&entry.relativePath, entry.textureOperation, ReplacementShift::None});
    }
    resolveByFilters(*this, uses);
    auto use = uses.begin();
    for (auto& [hash, entry] : resolved) {
        entry.resolvedOperation = (use++)->operation;
    }
}

void ReplacementDatabase::resolveShifts(ReplacementResolvedMap& resolved) const {
    std::vector<FilterUse> uses;
    for (const auto& [hash, entry] : resolved) {
        uses.push_back({&entry.relativePath, ReplacementOperation::Preload, entry.textureShift});
    }
    resolveByFilters(*this, uses);
    auto use = uses.begin();
    for (auto& [hash, entry] : resolved) {
        entry.resolvedShift = (use++)->shift;
    }
}

void ReplacementDatabase::resolvePaths(FileSystem& fileSystem, std::uint32_t directoryIndex,
                                       ReplacementResolvedMap& resolved,
                                       std::unordered_set<std::string>* preloadPaths) const {
    std::unordered_map<std::string, std::string> automaticPaths;
    std::vector<ReplacementResolvedPath*> added;
    const auto end = fileSystem.end();
    for (auto it = fileSystem.begin(); !it->equals(*end); it->advance()) {
        const std::string relative = slashes(it->path());
        const std::filesystem::path name = std::filesystem::path{relative}.filename();
        if (!isKnownExtension(toLower(name.extension().string()))) {
            continue;
        }
        if (auto key = automaticKey(name.string(), configuration.autoPath); !key.empty()) {
            automaticPaths[std::move(key)] = relative;
        }
    }

    for (const auto& texture : textures) {
        const std::uint64_t hash = stringToHash(texture.hashes.prism);
        std::string relativePath;
        if (!texture.path.empty()) {
            const std::string base = removeKnownExtension(slashes(texture.path));
            for (const char* extension : ReplacementKnownExtensions) {
                const std::string canonical = fileSystem.canonicalPath(base + extension);
                if (!canonical.empty() && fileSystem.exists(canonical)) {
                    relativePath = slashes(canonical);
                    break;
                }
            }
        } else {
            const std::string& key =
                configuration.autoPath == ReplacementAutoPath::Prism ? texture.hashes.prism : texture.hashes.rice;
            if (const auto found = automaticPaths.find(key); found != automaticPaths.end()) {
                relativePath = found->second;
            }
        }
        if (relativePath.empty() || resolved.count(hash) != 0) {
            continue;
        }
        ReplacementResolvedPath entry{
            directoryIndex,    hash,          std::move(relativePath), texture.operation,
            texture.operation, texture.shift, texture.shift,           configuration.forceNearestFiltering};
        added.push_back(&resolved.emplace(hash, std::move(entry)).first->second);
    }

    // The filters' work is known once every path is: all of it is allowed or none.
    std::vector<FilterUse> uses;
    for (const ReplacementResolvedPath* entry : added) {
        uses.push_back({&entry->relativePath, entry->textureOperation, entry->textureShift});
    }
    resolveByFilters(*this, uses);
    for (std::size_t i = 0; i < added.size(); ++i) {
        added[i]->resolvedOperation = uses[i].operation;
        added[i]->resolvedShift = uses[i].shift;
        if (added[i]->resolvedOperation == ReplacementOperation::Preload && preloadPaths != nullptr) {
            preloadPaths->insert(added[i]->relativePath);
        }
    }
}

void from_json(const json& root, ReplacementDatabase& database) {
    objectElement(root);
    database = ReplacementDatabase{};
    if (const auto configuration = root.find("configuration"); configuration != root.end()) {
        database.configuration = readConfiguration(*configuration);
    }
    for (const auto& element : arrayOf(root, "textures")) {
        database.textures.push_back(readTexture(element));
    }
    for (const auto& element : arrayOf(root, "operationFilters")) {
        objectElement(element);
        database.operationFilters.push_back(
            {slashes(valueOr<std::string>(element, "wildcard", "")),
             enumOr(element, "operation", ReplacementOperation::Stream, kOperationNames)});
    }
    for (const auto& element : arrayOf(root, "shiftFilters")) {
        objectElement(element);
        database.shiftFilters.push_back({slashes(valueOr<std::string>(element, "wildcard", "")),
                                         enumOr(element, "shift", ReplacementShift::Half, kShiftNames)});
    }
    for (const auto& element : arrayOf(root, "extraFiles")) {
        database.extraFiles.push_back(element.get<std::string>());
    }
    database.buildHashMap();
    database.configuration.configurationVersion = 3;
}

void to_json(json& root, const ReplacementDatabase& database) {
    const auto& configuration = database.configuration;
    root = json::object();
    root["configuration"] = {{"configurationVersion", 3},
                             {"autoPath", enumToJson(configuration.autoPath, kAutoPathNames)},
                             {"defaultOperation", enumToJson(configuration.defaultOperation, kOperationNames)},
                             {"defaultShift", enumToJson(configuration.defaultShift, kShiftNames)},
                             {"forceNearestFiltering", configuration.forceNearestFiltering},
                             {"hashVersion", configuration.hashVersion}};
    json textures = json::array();
    for (const auto& texture : database.textures) {
        json object = {{"path", texture.path},
                       {"hashes", {{"prism", texture.hashes.prism}, {"rice", texture.hashes.rice}}}};
        if (texture.operation != ReplacementOperation::Auto) {
            object["operation"] = enumToJson(texture.operation, kOperationNames);
        }
        if (texture.shift != ReplacementShift::Auto) {
            object["shift"] = enumToJson(texture.shift, kShiftNames);
        }
        textures.push_back(std::move(object));
    }
    root["textures"] = std::move(textures);
    json operationFilters = json::array();
    for (const auto& filter : database.operationFilters) {
        operationFilters.push_back(
            {{"wildcard", filter.wildcard}, {"operation", enumToJson(filter.operation, kOperationNames)}});
    }
    root["operationFilters"] = std::move(operationFilters);
    json shiftFilters = json::array();
    for (const auto& filter : database.shiftFilters) {
        shiftFilters.push_back({{"wildcard", filter.wildcard}, {"shift", enumToJson(filter.shift, kShiftNames)}});
    }
    root["shiftFilters"] = std::move(shiftFilters);
    root["extraFiles"] = database.extraFiles;
}

bool parseReplacementDatabase(const std::uint8_t* bytes, std::size_t size, ReplacementDatabase& database) {
    if (const std::string refusal = databaseRefusal({reinterpret_cast<const char*>(bytes), size}); !refusal.empty()) {
        std::fprintf(stderr, "JSON parsing error: %s\n", refusal.c_str());
        return false;
    }
    try {
        database = json::parse(bytes, bytes + size).get<ReplacementDatabase>();
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "JSON parsing error: %s\n", error.what());
        return false;
    }
}

bool readReplacementDatabase(FileSystem& fileSystem, const std::string& path, ReplacementDatabase& database) {
    const std::uint64_t size = fileSystem.fileSize(path);
    if (size == 0) {
        return false;
    }
    // Stated sizes are judged before a byte is read or inflated.
    if (const std::string refusal = sizeRefusal(size); !refusal.empty()) {
        std::fprintf(stderr, "JSON parsing error: %s\n", refusal.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes(size);
    return fileSystem.readFile(path, bytes.data(), bytes.size()) &&
           parseReplacementDatabase(bytes.data(), bytes.size(), database);
}

bool writeReplacementDatabase(const ReplacementDatabase& database, std::ostream& stream) {
    try {
        stream << json(database).dump(4) << std::endl;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "JSON writing error: %s\n", error.what());
        return false;
    }
    return !stream.bad() && !stream.fail();
}

std::string hashToString(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

std::uint64_t stringToHash(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 16); }

std::string removeKnownExtension(const std::string& path) {
    const std::string lower = toLower(path);
    for (const std::string extension : ReplacementKnownExtensions) {
        if (lower.size() >= extension.size() &&
            lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0) {
            return path.substr(0, path.size() - extension.size());
        }
    }
    return path;
}

std::string toLower(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace Prism
