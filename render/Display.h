#pragma once
// The display callback of the main window: one frame per call.

void display();
