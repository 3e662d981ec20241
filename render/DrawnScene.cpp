// The drawn scene's pointers; see DrawnScene.h.
#include "DrawnScene.h"

Volume* currentVolume = nullptr;
TransferFunktion* transferFunction = nullptr;
