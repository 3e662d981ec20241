#pragma once
// The lookup table's texture: lutTexture on LUT_UNIT holds the first 4096 entries of the
// transfer function's table, uploaded only when the table's version changed.
class TransferFunktion;

// Leaves lookup mode, GL_TEXTURE_1D enabled and LUT_UNIT active, as the frame's drawing
// steps expect; uploads the table first when it is not the one last uploaded, and lets the
// empty-space grid follow the table and the volume.
void useLookupTable(TransferFunktion& transferFunction);

// Tables uploaded so far.
int lookupTableUploads();

// The texture was written by someone else: the next useLookupTable uploads the table again.
void forgetUploadedLookupTable();
