#pragma once
// The keys of the settings files and how they map onto PcSettings.

#include "app/pc_settings.h"

#include <nlohmann/json.hpp>

namespace app {

constexpr int kPcFileVersion = 19;
constexpr int kInputFileVersion = 4;

// Takes the keys of port_pc_settings.json; true when the file holds a value the program writes
// differently now and must be rewritten.
bool take_pc_keys(const nlohmann::json& document, PcSettings& settings);
// Writes every field into the document; keys the program does not know stay.
void put_pc_keys(nlohmann::json& document, const PcSettings& settings);

void take_input_keys(const nlohmann::json& document, PcSettings& settings);
void put_input_keys(nlohmann::json& document, const PcSettings& settings);

// The older single file, read only while one of the two new files is missing.
void take_earlier_pc_keys(const nlohmann::json& document, PcSettings& settings);
void take_earlier_input_keys(const nlohmann::json& document, PcSettings& settings);

}  // namespace app
