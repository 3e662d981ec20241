// Opening a data set.
#include "OpenDataSet.h"

#include "../app/StartUp.h"
#include "Volume.h"

void openDataFile(const std::string& path)
{
    // Release the old volume first, so that two are never held in memory at once.
    delete currentVolume;
    currentVolume = new Volume();
    currentVolume->load(path);
}
