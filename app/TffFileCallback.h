#pragma once
// Loading and saving the transfer function through the file dialogs.
#include <string>

// "Load Transferfunction": a chosen file is loaded; the 3D view is cast anew, even when cancelled.
void loadTransferFunction();
// "Save Transferfunction": the function saved under the chosen name.
void saveTransferFunction();

// The name to save under: ".tff" appended when the chosen name has no extension.
std::string tffSaveName(const std::string& chosen);
