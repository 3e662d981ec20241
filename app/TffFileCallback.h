#pragma once
// The "Load Transferfunction" (id 0) and "Save Transferfunction" (id 1) buttons.
#include <string>

void TransferFunktionFileCallback(int id);

// The name to save under: ".tff" appended when the chosen name has no extension.
std::string tffSaveName(const std::string& chosen);
