#pragma once
// The lookup table's texture: lutTexture on LUT_UNIT holds the first 4096 entries of the
// transfer function's table, uploaded only when the table's version changed (the frame's
// derive step, DerivedData.h).
class TransferFunktion;

// Uploads the first 4096 entries of the transfer function's table when it is not the one last
// uploaded. The active unit and the bindings stay.
void updateLookupTable(TransferFunktion& transferFunction);

// Lets the additive ray cast's table follow the transfer function's and a pass's samples,
// `exponent` times the distance apart that the table's opacities are for: respecifies
// passLutTexture when either changed. The active unit and the bindings stay.
void updatePassLookupTable(TransferFunktion& transferFunction, float exponent);

// Tables uploaded so far: the transfer function's, and the ray cast's.
int lookupTableUploads();
int passLookupTableUploads();

// The textures were written by someone else: the next updateLookupTable and
// updatePassLookupTable upload their tables again.
void forgetUploadedLookupTable();
