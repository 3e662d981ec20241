// Opening a data set.
#include "OpenDataSet.h"

#include "../core/AppState.h"
#include "../platform/FileDialogs.h"
#include "../platform/WindowTitle.h"
#include "../render/EmptySpace.h"
#include "../render/RayCast.h"
#include "../render/Rotation.h"
#include "../render/VolumeGeometry.h"
#include "../render/VolumeTexture.h"
#include "../transfer/TransferFunktion.h"
#include "../volume/Volume.h"

#include <GL/glew.h>

#include <array>
#include <filesystem>
#include <iostream>

namespace {

// Every kind of file the program opens; DICOM files often have no extension at all.
const char* const DATA_SET_PATTERNS =
    "*.DAT;*.NII;*.NII.GZ;*.NRRD;*.NHDR;*.MHA;*.MHD;*.HDR;*.IMG;*.DCM;*.IMA";

} // namespace

std::string dataSetName(const std::string& path)
{
    const std::filesystem::path name = std::filesystem::path(path).lexically_normal();
    return name.has_filename() ? name.filename().string() : name.parent_path().filename().string();
}

void openDataSet(int)
{
    std::string path;
    if (chooseFileToOpen({{"Data", DATA_SET_PATTERNS}, {"All", "*.*"}}, path, mainWindow))
        openDataFile(path);
}

void openDataFile(const std::string& path)
{
    // Only errors of this upload are to be reported.
    while (glGetError() != GL_NO_ERROR) {
    }
    resetVolumeOrientation();

    // Release the old volume first, so that two are never held in memory at once.
    delete currentVolume;
    currentVolume = new Volume();
    currentVolume->load(path);

    int W = currentVolume->getWidth();
    int H = currentVolume->getHeight();
    int D = currentVolume->getDepth();
    if (W == 0 || H == 0 || D == 0) {
        std::cerr << "Could not upload 3D texture: size equals zero" << std::endl;
        // The old histogram is gone with its volume.
        transferFunction->setHistogram(currentVolume->getHistogram());
        return;
    }
    if (!GLEW_ARB_texture_non_power_of_two) {
        W = nextPowerOfTwo(W);
        H = nextPowerOfTwo(H);
        D = nextPowerOfTwo(D);
    }
    const std::array<double, 3>& spacing = currentVolume->getSpacing();
    fitViewsToVolume(W * spacing[0], H * spacing[1], D * spacing[2]);
    uploadVolumeTexture(*currentVolume, W, H, D);
    fitEmptySpaceToVolume(*currentVolume, W, H, D);
    setDataSetWindowTitle(mainWindow, dataSetName(path));
    transferFunction->setHistogram(currentVolume->getHistogram());
    requestRender(REFINE_ONCE);
}
