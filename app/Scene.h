#pragma once
// The scene: the one data set and the one transfer function, owned here. render/ reaches both
// through its non-owning pointers currentVolume and transferFunction (render/DrawnScene.h),
// which every function below that makes or releases an owner points again.
#include "../transfer/TransferFunktion.h"
#include "../volume/Volume.h"

#include <memory>

struct Scene {
    // An empty 1 x 1 x 1 data set and the default transfer function, without its colour
    // dialog.
    void reset();
    // Releases the data set and puts an empty one in its place.
    Volume& replaceDataSet();
    // Shows `volume`, read while the one it replaces was still shown, in its place.
    Volume& replaceDataSet(std::unique_ptr<Volume> volume);
    // Releases the data set for good (the window closes).
    void releaseDataSet();

    std::unique_ptr<Volume> currentVolume;              // replaced by openDataFile, released
                                                        //   by the close handler
    std::unique_ptr<TransferFunktion> transferFunction; // made by reset() at start-up; edited
                                                        //   through render/'s pointer
};

extern Scene scene; // reset() by main before anything else
