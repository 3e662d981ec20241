// Pointer state; see Pointer.h.
#include "Pointer.h"

TransferFunktionPunkt* draggedPunkt = nullptr;
