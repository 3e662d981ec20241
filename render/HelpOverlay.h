#pragma once
// The help over the four-view area: every key and mouse action of the main window, shown and
// hidden with the key 'h' (ViewState::helpShown).

#include "../view/HelpRows.h"

#include <vector>

// The help's rows over the four-view area of a W x H drawing area, on a dark translucent
// backdrop, with the slice lines' colours below. Leaves the GL state it found.
void drawHelpOverlay(const std::vector<HelpRow>& rows, int W, int H);
