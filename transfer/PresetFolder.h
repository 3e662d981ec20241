#pragma once
// The presets of a folder: every "*.preset" file in it, read in the order of the file names.
// A file that is not a preset is reported on the console and left out. No GL here.
#include "Preset.h"

#include <string>
#include <vector>

std::vector<Preset> readPresetFolder(const std::string& folder);
