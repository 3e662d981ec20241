// The application's state; see Application.h.
#include "Application.h"

#include "Actions.h"

Application app;

void Application::reset()
{
    // The old data set and its overlay go first; viewer.transfer is repointed before
    // viewer.reset() so the viewer never keeps the destroyed function.
    replaceDataSet();
    transfer = std::make_unique<TransferFunktion>();
    viewer.transfer = transfer.get();
    viewer.reset();
    viewer.help = helpRows();
    presets.reset();
}

Volume& Application::replaceDataSet()
{
    return replaceDataSet(std::make_unique<Volume>());
}

Volume& Application::replaceDataSet(std::unique_ptr<Volume> replacement)
{
    // This also clears dataSetPath and dataSetSeries, so a caller sets them after the call.
    releaseDataSet();
    volume = std::move(replacement);
    viewer.volume = volume.get();
    return *volume;
}

void Application::releaseDataSet()
{
    closeOverlay();
    // The viewer's pointer is cleared before the volume is freed.
    viewer.volume = nullptr;
    volume.reset();
    dataSetPath.clear();
    dataSetSeries = 0;
}

void Application::replaceOverlay(std::unique_ptr<Volume> replacement, const LabelTable& table)
{
    closeOverlay();
    overlay = std::move(replacement);
    // The viewer points at this copy, not at the caller's table; kind stays None from
    // closeOverlay.
    labels = table;
    viewer.overlay.data = overlay.get();
    viewer.overlay.labels = &labels;
}

void Application::closeOverlay()
{
    viewer.overlay.kind = OverlayKind::None;
    viewer.overlay.data = nullptr;
    viewer.overlay.labels = nullptr;
    viewer.overlay.selected = false;
    overlay.reset();
    labels = LabelTable();
    overlayPath.clear();
    overlaySeries = 0;
    labelTablePath.clear();
}
