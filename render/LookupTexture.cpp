// The lookup table's texture; see LookupTexture.h.
#include "LookupTexture.h"

#include "../transfer/LookupTable.h"
#include "../transfer/TransferFunktion.h"
#include "GlScopes.h"
#include "GpuResources.h"
#include "ShaderProgram.h"

#include <GL/glew.h>

namespace {

const int LUT_ENTRIES = 4096;      // entries of the table that are uploaded
std::uint64_t uploadedVersion = 0; // of the table lutTexture holds; 0 for none
int uploads = 0;
std::uint64_t passVersion = 0; // of the table passLutTexture was made from; 0 for none
float passExponent = 0.0f;     // the step it was made for
int passUploads = 0;

} // namespace

void updateLookupTable(TransferFunktion& transferFunction)
{
    const std::vector<float>& table = transferFunction.buildLookupTable();
    const std::uint64_t version = transferFunction.getLookupTableVersion();
    if (version == uploadedVersion)
        return;
    const TextureUnitScope unit(LUT_UNIT, GL_TEXTURE_1D, gpu.lutTexture);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, LUT_ENTRIES, 0, GL_RGBA, GL_FLOAT, table.data());
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    uploadedVersion = version;
    ++uploads;
}

void updatePassLookupTable(TransferFunktion& transferFunction, float exponent)
{
    const std::vector<float>& table = transferFunction.buildLookupTable();
    const std::uint64_t version = transferFunction.getLookupTableVersion();
    if (version != passVersion || exponent != passExponent) {
        // 16 bits a channel: the opacities of fine steps are small.
        const std::vector<float> corrected = opacityCorrected(table, LUT_ENTRIES, exponent);
        const TextureUnitScope unit(PASS_LUT_UNIT, GL_TEXTURE_1D, gpu.passLutTexture);
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA16, LUT_ENTRIES, 0, GL_RGBA, GL_FLOAT,
                     corrected.data());
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        passVersion = version;
        passExponent = exponent;
        ++passUploads;
    }
}

int lookupTableUploads()
{
    return uploads;
}

int passLookupTableUploads()
{
    return passUploads;
}

void forgetUploadedLookupTable()
{
    uploadedVersion = 0;
    passVersion = 0;
}
