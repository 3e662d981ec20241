#pragma once
// Pointer state of the main window.

struct TransferFunktionPunkt;

// The transfer-function point being dragged in the editor strip; not owned, null for none.
extern TransferFunktionPunkt* draggedPunkt;
