// Loading and saving transfer functions through the file dialogs.
#include "TffFileCallback.h"

#include "../core/AppState.h"
#include "../platform/FileDialogs.h"
#include "../view/RayCast.h"
#include "Scene.h"

#include <filesystem>

namespace {
const std::vector<FileFilter> TFF_FILTERS = {{"Transferfunction", "*.tff"}, {"All", "*.*"}};
}

std::string tffSaveName(const std::string& chosen)
{
    return std::filesystem::path(chosen).has_extension() ? chosen : chosen + ".tff";
}

void TransferFunktionFileCallback(int id)
{
    std::string fileName;
    if (id == 0) {
        if (chooseFileToOpen(TFF_FILTERS, fileName, mainWindow))
            scene.transferFunction->load(fileName);
        requestRender(REFINE_ONCE);
    } else if (chooseFileToSave(TFF_FILTERS, fileName, mainWindow)) {
        scene.transferFunction->save(tffSaveName(fileName));
    }
}
