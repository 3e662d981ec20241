// Undo, redo, the default ramp, the fit and the presets; see TransferActions.h.
#include "TransferActions.h"

#include "../core/AppState.h"
#include "../render/RayCastPass.h"
#include "../transfer/PresetFolder.h"
#include "../view/Pointer.h"
#include "../view/RayCast.h"
#include "../view/WindowLevel.h"
#include "PointerHandlers.h"
#include "Scene.h"

PresetState presetState;

namespace {

// Runs an action on the transfer function; the 3D view and the panel follow when it changed
// something.
template <typename Action> void act(Action action)
{
    endWindowDrag();
    TransferFunktion& transferFunktion = *scene.transferFunction;
    const std::uint64_t before = transferFunktion.getLookupTableVersion();
    action(transferFunktion);
    if (transferFunktion.getLookupTableVersion() != before) {
        requestRender(REFINE_ONCE);
        requestPanelRedraw(); // the preset list names the preset only while it holds
    }
}

} // namespace

void undoTransferFunction()
{
    act([](TransferFunktion& t) { t.undo(); });
}

void redoTransferFunction()
{
    act([](TransferFunktion& t) { t.redo(); });
}

void resetTransferFunction()
{
    act([](TransferFunktion& t) { t.resetPunkte(); });
}

void fitTransferFunction()
{
    act([](TransferFunktion& t) { fitWindow(t, *scene.currentVolume); });
}

void loadPresets(const std::string& folder)
{
    presetState.folder = folder;
    reloadPresets();
}

void reloadPresets()
{
    presetState.presets = readPresetFolder(presetState.folder);
}

std::vector<const Preset*> offeredPresets()
{
    const ValueScale scale = valueScaleOf(*scene.currentVolume);
    std::vector<const Preset*> offered;
    for (const Preset& preset : presetState.presets)
        if (presetOffered(preset, scale))
            offered.push_back(&preset);
    return offered;
}

void applyPreset(const Preset& preset)
{
    act([&](TransferFunktion& t) {
        t.setPunkte(presetPunkte(preset, valueScaleOf(*scene.currentVolume), t.getMaxDichte()));
        presetState.appliedName = preset.name;
        presetState.appliedVersion = t.getLookupTableVersion();
    });
    if (preset.projection && *preset.projection != rayCastState.projectionMode) {
        rayCastState.projectionMode = *preset.projection;
        applyRayCastSettings();
        requestRender(REFINE_ONCE);
        requestPanelRedraw();
    }
}

void applyOfferedPreset(int index)
{
    const std::vector<const Preset*> offered = offeredPresets();
    if (index >= 0 && std::size_t(index) < offered.size())
        applyPreset(*offered[std::size_t(index)]);
}

std::string presetShown()
{
    const PresetState& p = presetState;
    return p.appliedVersion == scene.transferFunction->getLookupTableVersion() ? p.appliedName
                                                                               : std::string();
}
