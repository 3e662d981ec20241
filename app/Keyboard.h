#pragma once
// Keyboard callback of the main window.

void KeyboardHandler(unsigned char key, int x, int y);
