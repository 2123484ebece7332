#pragma once
// The mod system reports every problem as a code with a detail string, never by throwing.

#include <cstdint>
#include <string>

namespace runtime::mods {

enum class ModOpenError : std::int32_t {
    Good,
    DoesNotExist,
    NotAFileOrFolder,
    FileReadError,
    InvalidZip,
    ManifestMissing,
    ManifestParseFailed,
    ManifestSchemaInvalid,
    ManifestFieldWrongType,
    ConfigSchemaFieldMissing,
    ConfigSchemaFieldWrongType,
    ConfigSchemaDefaultInvalid,
    VersionStringInvalid,
    MinimumVersionStringInvalid,
    DependencyStringInvalid,
    ManifestFieldMissing,
    DuplicateMod,
    DifferentGame,
    DisableOptionDependencyInvalid,
    HiddenOptionDependencyInvalid,
    DuplicateEnumStrings,
    // The id becomes a folder and file name (mod_config/<id>.json, saves/<id>/), so it must be one.
    InvalidModId,
    // Libraries are looked up beside the mod: a name with a folder part could load any file.
    InvalidNativeLibraryName,
    // An archive with two entries named "mod.json".
    DuplicateManifest,
    // A file of the mod is larger than any real mod's file of its kind.
    FileTooLarge,
    OutOfMemory,
};

enum class ModLoadError : std::int32_t {
    Good,
    InvalidGame,
    RequiresNewerProjectVersion,
    MissingDependency,
    WrongDependencyVersion,
    CodeLoadFailed,
    RomPatchConflict,
    InvalidRomPatch,
};

enum class CodeModLoadError : std::int32_t {
    Good,
    InternalError,
    SymbolFileWithoutCodeFile,
    CodeFileWithoutSymbolFile,
    SymbolFileParseFailed,
    DependencyNotInManifest,
    OfflineLibraryLoadFailed,
    LibraryLoadFailed,
    NativeExportNotFound,
    RecompileFailed,
    MissingReferenceSymbol,
    ImportNotFound,
    CallbackEventNotFound,
    ReplacedFunctionMissing,
    HooksUnavailable,
    HookedFunctionMissing,
    NotHookable,
    ReplacementNotFound,
    ReplacesBasePatchedFunction,
    ConflictsWithOtherMod,
    DuplicateExports,
    OfflineModFunctionHooked,
    MissingApiVersion,
    UnsupportedApiVersion,
    // mod_binary.bin larger than any mod's code: refused unread, and not as a symbol-file fault.
    CodeFileTooLarge,
};

struct ModLoadErrorDetails {
    std::string mod_id;
    ModLoadError error;
    std::string detail;
};

std::string error_to_string(ModOpenError error);
std::string error_to_string(ModLoadError error);
std::string error_to_string(CodeModLoadError error);

}  // namespace runtime::mods
