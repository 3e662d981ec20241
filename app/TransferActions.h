#pragma once
// What the keys and the panel do to the transfer function as a whole: undo and redo, the
// default ramp, the fit of the contrast to the data, a preset. Each ends a running drag of the
// density window first, is one step of the history (undo and redo aside) and asks for the 3D
// view to be cast anew.
#include "../transfer/Preset.h"

#include <cstdint>
#include <string>
#include <vector>

void undoTransferFunction();
void redoTransferFunction();
// The default ramp.
void resetTransferFunction();
// The density window of the data's 0.5th to 99.5th percentile, without its background peak;
// false when the data have no such window (a constant volume) and nothing changed.
bool fitTransferFunction();

// The presets of the panel's list: one instance, Application::presets.
struct PresetState {
    std::string folder;               // where they are read from; loadPresets()
    std::vector<Preset> presets;      // in the order of their files' names; loadPresets(),
                                      //   reloadPresets()
    std::string appliedName;          // the preset applied last; applyPreset()
    std::uint64_t appliedVersion = 0; // the function's version it left; applyPreset()
    // No presets, none applied.
    void reset() { *this = PresetState(); }
};

// The presets read from `folder` at start-up, in the order of their files' names.
void loadPresets(const std::string& folder);
// The folder read again, whenever the list opens: a preset dropped into it meanwhile appears.
void reloadPresets();
// Those of them that suit the data set shown: Hounsfield presets only for Hounsfield data.
std::vector<const Preset*> offeredPresets();
// The preset through the data set's value scale becomes the function; a preset that names a
// projection selects it too.
void applyPreset(const Preset& preset);
// The panel's callback: applies offeredPresets()[index]; nothing for an index beyond them.
void applyOfferedPreset(int index);
// The name of the preset that made the function as it is, or "" when it was changed since.
std::string presetShown();
