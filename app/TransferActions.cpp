// Undo, redo, the default ramp, the fit and the presets; see TransferActions.h.
#include "TransferActions.h"

#include "../core/AppState.h"
#include "../render/RayCastPass.h"
#include "../transfer/PresetFolder.h"
#include "../view/Pointer.h"
#include "../view/RayCast.h"
#include "../view/WindowLevel.h"
#include "PointerHandlers.h"
#include "Application.h"

namespace {

// Runs an action on the transfer function; the 3D view and the panel follow when it changed
// something.
template <typename Action> void act(Action action)
{
    // A running density-window drag is ended before the action, so the drag cannot keep writing
    // over the result.
    endWindowDrag();
    TransferFunktion& transferFunktion = *app.transfer;
    // A change is detected by the lookup-table version: an undo with nothing to undo leaves the
    // version alone, so no render or panel redraw follows.
    const std::uint64_t before = transferFunktion.getLookupTableVersion();
    action(transferFunktion);
    if (transferFunktion.getLookupTableVersion() != before) {
        requestRender(app.viewer.rayCast, REFINE_ONCE);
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

bool fitTransferFunction()
{
    bool fitted = false;
    // The lambda captures by reference, so fitWindow's result reaches the caller through `fitted`.
    act([&](TransferFunktion& t) { fitted = fitWindow(app.viewer.contrast, t, *app.volume); });
    return fitted;
}

void loadPresets(const std::string& folder)
{
    app.presets.folder = folder;
    reloadPresets();
}

void reloadPresets()
{
    app.presets.presets = readPresetFolder(app.presets.folder);
}

std::vector<const Preset*> offeredPresets()
{
    const ValueScale scale = valueScaleOf(*app.volume);
    std::vector<const Preset*> offered;
    for (const Preset& preset : app.presets.presets)
        if (presetOffered(preset, scale))
            offered.push_back(&preset);
    return offered;
}

void applyPreset(const Preset& preset)
{
    act([&](TransferFunktion& t) {
        t.setPunkte(presetPunkte(preset, valueScaleOf(*app.volume), t.getMaxDichte()));
        app.presets.appliedName = preset.name;
        // Recorded inside the action, after setPunkte, so presetShown names this preset until the
        // next change moves the version.
        app.presets.appliedVersion = t.getLookupTableVersion();
    });
    // The projection is handled outside act, because act redraws only on a change of the function;
    // a preset naming the current projection changes nothing here.
    if (preset.projection && *preset.projection != app.viewer.rayCast.projectionMode) {
        app.viewer.rayCast.projectionMode = *preset.projection;
        applyRayCastSettings(app.viewer.rayCast);
        requestRender(app.viewer.rayCast, REFINE_ONCE);
        requestPanelRedraw();
    }
}

void applyOfferedPreset(int index)
{
    const std::vector<const Preset*> offered = offeredPresets();
    // A negative index or one past the offered list is ignored.
    if (index >= 0 && std::size_t(index) < offered.size())
        applyPreset(*offered[std::size_t(index)]);
}

std::string presetShown()
{
    const PresetState& p = app.presets;
    // Any later edit, undo or load bumps the version away from appliedVersion, and the name then
    // reads as empty.
    return p.appliedVersion == app.transfer->getLookupTableVersion() ? p.appliedName
                                                                     : std::string();
}
