// Loading and saving transfer functions through the file dialogs.
#include "TffFileCallback.h"

#include "../core/AppState.h"
#include "../platform/FileDialogs.h"
#include "../view/RayCast.h"
#include "Application.h"

namespace {
const std::vector<FileFilter> TFF_FILTERS = {{"Transferfunction", "*.tff"}, {"All", "*.*"}};
}

void loadTransferFunction()
{
    std::string fileName;
    // A cancelled dialog loads nothing, but the render below is requested either way.
    if (chooseFileToOpen(TFF_FILTERS, fileName, mainWindow))
        app.transfer->load(fileName);
    requestRender(app.viewer.rayCast, REFINE_ONCE);
}

void saveTransferFunction()
{
    std::string fileName;
    // The chosen name goes through savedFileName with ".tff" before saving; cancelling saves
    // nothing.
    if (chooseFileToSave(TFF_FILTERS, fileName, mainWindow))
        app.transfer->save(savedFileName(fileName, ".tff"));
}
