// The frame's derive step; see DerivedData.h.
#include "DerivedData.h"

#include "../transfer/TransferFunktion.h"
#include "../view/Viewer.h"
#include "../volume/Volume.h"
#include "EditorLists.h"
#include "EmptySpaceTexture.h"
#include "LookupTexture.h"

void updateDerivedData(const Viewer& v, bool passDue)
{
    TransferFunktion& transfer = *v.transfer;
    updateLookupTable(transfer);
    // refreshEmptySpace gets the built table together with its version, so it can tell whether the
    // table changed since its last run.
    refreshEmptySpace(transfer.buildLookupTable().data(), transfer.getLookupTableVersion());
    if (passDue)
        updatePassLookupTable(transfer, nextPassStep(v.rayCast, v.rayCast.samplesPerUnit) *
                                            float(REFERENCE_SAMPLES_PER_UNIT));
    updateEditorLists(transfer, v.volume->getHistogramCounts());
}
