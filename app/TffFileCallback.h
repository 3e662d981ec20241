#pragma once
// Loading and saving the transfer function through the file dialogs.
// "Load Transferfunction": a chosen file is loaded; the 3D view is cast anew, even when cancelled.
void loadTransferFunction();
// "Save Transferfunction": the function saved under the chosen name.
void saveTransferFunction();
