// The rotation research files that more than one command reads; each refusal is a sentence
// naming what the file was meant to hold.
#pragma once

#include <map>
#include <string>

#include "clanboss/rotation_experiment.hpp"
#include "clanboss/rotation_records.hpp"

namespace vqtool {

// A JSON object from copy instance id to that copy's rotation preset.
std::map<std::string, raid::ClanBossRotation::Preset> readPresetsFile(const std::string& path);

// A rotation experiment within its size limit.
raid::ClanBossRotationExperiment readExperimentFile(const std::string& path);

}  // namespace vqtool
