// The lookup table's texture; see LookupTexture.h.
#include "LookupTexture.h"

#include "../transfer/TransferFunktion.h"
#include "EmptySpace.h"
#include "GpuResources.h"
#include "ShaderProgram.h"

#include <GL/glew.h>

namespace {

const int LUT_ENTRIES = 4096;      // entries of the table that are uploaded
std::uint64_t uploadedVersion = 0; // of the table lutTexture holds; 0 for none
int uploads = 0;

} // namespace

void useLookupTable(TransferFunktion& transferFunction)
{
    useShaderMode(LookupMode);
    glEnable(GL_TEXTURE_1D);
    glActiveTexture(GL_TEXTURE0 + LUT_UNIT);
    const std::vector<float>& table = transferFunction.buildLookupTable();
    const std::uint64_t version = transferFunction.getLookupTableVersion();
    if (version != uploadedVersion) {
        glBindTexture(GL_TEXTURE_1D, lutTexture);
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, LUT_ENTRIES, 0, GL_RGBA, GL_FLOAT, table.data());
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        uploadedVersion = version;
        ++uploads;
    }
    refreshEmptySpace(table.data(), version);
}

int lookupTableUploads()
{
    return uploads;
}

void forgetUploadedLookupTable()
{
    uploadedVersion = 0;
}
