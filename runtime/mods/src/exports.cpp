#include "runtime/mods/exports.h"

#include "osemu/errors.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/heap.h"
#include "runtime/mods/mod_context.h"
#include "runtime/runtime.h"
#include "runtime/save.h"
#include "runtime/sections.h"

#include <cstdio>
#include <filesystem>

namespace runtime::mods {

namespace {

std::string mod_name_for_message(std::size_t mod_index) {
    auto& context = mod_context();
    return mod_index < context.opened_mod_count() ? "Mod " + context.id_of(mod_index) : "A mod";
}

// The string argument in a0; a bad address is the mod's fault and is reported.
std::optional<std::string> string_argument(std::uint8_t* rdram, const guest_context* ctx, const char* export_name,
                                           std::size_t mod_index) {
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    auto text = read_guest_string(rdram, address);
    if (!text) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", address);
        osemu::report_error(mod_name_for_message(mod_index) + " passed " + export_name + " an invalid string address " +
                            hex);
    }
    return text;
}

void return_path(std::uint8_t* rdram, guest_context* ctx, const std::filesystem::path& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    guest_return(ctx, return_guest_string(rdram, path_utf8(ec ? path : absolute)));
}

ConfigValue config_argument(std::uint8_t* rdram, const guest_context* ctx, const char* export_name,
                            std::size_t mod_index) {
    const auto option_id = string_argument(rdram, ctx, export_name, mod_index);
    return option_id ? mod_context().config_value(mod_index, *option_id) : ConfigValue{};
}

}  // namespace

std::optional<std::string> read_guest_string(std::uint8_t* rdram, std::uint32_t address) {
    if (!guest_range_in_window(address, 1)) {
        return std::nullopt;
    }
    const GuestMemory mem{rdram};
    std::string text;
    for (std::uint64_t a = address; a < kGuestRamEnd; ++a) {
        const std::uint8_t byte = mem.u8(static_cast<std::uint32_t>(a));
        if (byte == 0) {
            return text;
        }
        text.push_back(static_cast<char>(byte));
    }
    return std::nullopt;
}

std::uint32_t return_guest_string(std::uint8_t* rdram, std::string_view text) {
    const std::uint64_t size = (std::uint64_t{text.size()} + 16) & ~std::uint64_t{15};
    if (size > kGuestRamWindow) {
        return 0;
    }
    auto* block = static_cast<std::uint8_t*>(guest_heap_alloc(rdram, static_cast<std::uint32_t>(size)));
    if (block == nullptr) {
        return 0;
    }
    const auto address = static_cast<std::uint32_t>(block - rdram) + kGuestRamBase;
    const GuestMemory mem{rdram};
    for (std::size_t i = 0; i < text.size(); ++i) {
        mem.set_u8(address + static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(text[i]));
    }
    mem.set_u8(address + static_cast<std::uint32_t>(text.size()), 0);
    return address;
}

void runtime_get_config_u32(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index) {
    const ConfigValue value = config_argument(rdram, ctx, "runtime_get_config_u32", mod_index);
    std::uint32_t result = 0;
    if (const auto* choice = std::get_if<std::uint32_t>(&value)) {
        result = *choice;
    } else if (const auto* number = std::get_if<double>(&value)) {
        result = static_cast<std::uint32_t>(guest_trunc_w(*number));
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        result = *flag ? 1 : 0;
    }
    guest_return(ctx, result);
}

void runtime_get_config_double(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index) {
    const ConfigValue value = config_argument(rdram, ctx, "runtime_get_config_double", mod_index);
    double result = 0.0;
    if (const auto* choice = std::get_if<std::uint32_t>(&value)) {
        result = static_cast<double>(*choice);
    } else if (const auto* number = std::get_if<double>(&value)) {
        result = *number;
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        result = *flag ? 1.0 : 0.0;
    }
    guest_return_f64(ctx, result);
}

void runtime_get_config_string(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index) {
    const ConfigValue value = config_argument(rdram, ctx, "runtime_get_config_string", mod_index);
    const auto* text = std::get_if<std::string>(&value);
    guest_return(ctx, text != nullptr ? return_guest_string(rdram, *text) : 0);
}

void runtime_free_config_string(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    if (address == 0) {
        return;
    }
    if (!guest_range_in_window(address, 1)) {
        osemu::report_error("A mod passed runtime_free_config_string an address outside guest RAM");
        return;
    }
    guest_heap_free(rdram, GuestMemory{rdram}.host(address));
}

void runtime_get_mod_version(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t addresses[3] = {args.u32(0), args.u32(1), args.u32(2)};
    for (const std::uint32_t address : addresses) {
        if ((address & 3) != 0 || !guest_range_in_window(address, 4)) {
            osemu::report_error(mod_name_for_message(mod_index) +
                                " passed runtime_get_mod_version an address that is no word of guest RAM");
            return;
        }
    }
    const Version version = mod_context().version_of(mod_index);
    const GuestMemory mem{rdram};
    mem.set_u32(addresses[0], version.major);
    mem.set_u32(addresses[1], version.minor);
    mem.set_u32(addresses[2], version.patch);
}

void runtime_change_save_file(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index) {
    const auto name = string_argument(rdram, ctx, "runtime_change_save_file", mod_index);
    if (!name) {
        return;
    }
    if (!is_plain_file_name(*name)) {
        osemu::report_error(mod_name_for_message(mod_index) + " asked for the save file \"" + *name +
                            "\", which is not a plain file name; the save file stays as it is");
        return;
    }
    switch_save_file(std::filesystem::u8path(mod_context().id_of(mod_index)), *name);
}

void runtime_get_save_file_path(std::uint8_t* rdram, guest_context* ctx) {
    return_path(rdram, ctx, get_save_file_path());
}

void runtime_get_mod_folder_path(std::uint8_t* rdram, guest_context* ctx) {
    return_path(rdram, ctx, get_mods_folder());
}

void runtime_get_mod_file_path(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index) {
    return_path(rdram, ctx, mod_context().path_of(mod_index));
}

void runtime_is_dependency_met(std::uint8_t* rdram, guest_context* ctx, std::size_t mod_index) {
    const auto id = string_argument(rdram, ctx, "runtime_is_dependency_met", mod_index);
    const auto status = id ? mod_context().dependency_status(mod_index, *id) : DependencyStatus::NotDeclared;
    guest_return(ctx, static_cast<std::uint32_t>(status));
}

void register_mod_interface_exports() {
    register_base_export_with_mod_index("runtime_get_config_u32", runtime_get_config_u32);
    register_base_export_with_mod_index("runtime_get_config_double", runtime_get_config_double);
    register_base_export_with_mod_index("runtime_get_config_string", runtime_get_config_string);
    register_base_export("runtime_free_config_string", runtime_free_config_string);
    register_base_export_with_mod_index("runtime_get_mod_version", runtime_get_mod_version);
    register_base_export_with_mod_index("runtime_change_save_file", runtime_change_save_file);
    register_base_export("runtime_get_save_file_path", runtime_get_save_file_path);
    register_base_export("runtime_get_mod_folder_path", runtime_get_mod_folder_path);
    register_base_export_with_mod_index("runtime_get_mod_file_path", runtime_get_mod_file_path);
    register_base_export_with_mod_index("runtime_is_dependency_met", runtime_is_dependency_met);
}

}  // namespace runtime::mods
