#pragma once
// The application's state, owned here and reset in one place: the data set and the transfer
// function, everything the views show (Viewer), and the presets. Drawing and view functions get
// what they need of it as arguments; the GLUT callbacks and the actions reach it as `app`.
#include "../transfer/TransferFunktion.h"
#include "../view/Viewer.h"
#include "../volume/Volume.h"
#include "TransferActions.h"

#include <memory>
#include <string>

struct Application {
    std::unique_ptr<Volume> volume;             // replaced by openDataFile, released by the
                                                //   close handler
    std::unique_ptr<TransferFunktion> transfer; // made by reset(); edited by the pointer, the
                                                //   keys, the panel and the ".tff" files
    // The overlay shown over the data set and its label table; replaced by openOverlayFile,
    // released with the data set it was shown over.
    std::unique_ptr<Volume> overlay;
    LabelTable labels;
    // Where they were read from, absolute (the series of a DICOM folder; the label table's path
    // only where one was chosen); openOverlayFile and openLabelTableFile, cleared with them.
    std::string overlayPath;
    int overlaySeries = 0;
    std::string labelTablePath;
    Viewer viewer;       // points at the ones above; see Viewer.h for its writers
    PresetState presets; // see TransferActions.h
    // Where the data set shown was read from: its absolute path and the series of a DICOM folder
    // (1-based, 0: the reader's choice); set by openDataFile, cleared with the data set.
    std::string dataSetPath;
    int dataSetSeries = 0;

    // The start state: an empty 1 x 1 x 1 data set, the default transfer function (without its
    // colour dialog), the views' start values and no presets.
    void reset();
    // Releases the data set and puts an empty one in its place.
    Volume& replaceDataSet();
    // Shows `volume`, read while the one it replaces was still shown, in its place.
    Volume& replaceDataSet(std::unique_ptr<Volume> volume);
    // Releases the data set for good (the window closes), and its overlay.
    void releaseDataSet();
    // Shows `replacement` as the overlay, with its label table; the view's settings of it
    // (OverlayView) are the caller's to fill in.
    void replaceOverlay(std::unique_ptr<Volume> replacement, const LabelTable& table);
    // Closes the overlay.
    void closeOverlay();
};

extern Application app; // reset() by main before anything else
