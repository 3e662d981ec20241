// The application's state; see Application.h.
#include "Application.h"

#include "Actions.h"

Application app;

void Application::reset()
{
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
    releaseDataSet();
    volume = std::move(replacement);
    viewer.volume = volume.get();
    return *volume;
}

void Application::releaseDataSet()
{
    viewer.volume = nullptr;
    volume.reset();
    dataSetPath.clear();
    dataSetSeries = 0;
}
