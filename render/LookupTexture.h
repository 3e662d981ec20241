#pragma once
// The lookup table's texture: lutTexture on LUT_UNIT holds the first 4096 entries of the
// transfer function's table, uploaded only when the table's version changed.
class TransferFunktion;

// Leaves lookup mode; uploads the table when it is not the one last uploaded, and lets the
// empty-space grid follow the table and the volume. The active unit and the bindings stay.
void useLookupTable(TransferFunktion& transferFunction);

// Lets the additive ray cast's table follow the transfer function's and a pass's samples,
// `exponent` times the distance apart that the table's opacities are for: respecifies
// passLutTexture when either changed. The active unit and the bindings stay.
void usePassLookupTable(TransferFunktion& transferFunction, float exponent);

// Tables uploaded so far: the transfer function's, and the ray cast's.
int lookupTableUploads();
int passLookupTableUploads();

// The textures were written by someone else: the next useLookupTable and usePassLookupTable
// upload their tables again.
void forgetUploadedLookupTable();
