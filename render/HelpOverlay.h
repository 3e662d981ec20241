#pragma once
// The help over the four-view area: every key and mouse action of the main window, shown and
// hidden with the key 'h' (ViewState::helpShown).

// One row of the help: a heading (input only), or an input and what it does.
struct HelpRow {
    const char* input;
    const char* action; // null for a heading
};

// The rows in the order shown.
extern const HelpRow HELP_ROWS[];
extern const int HELP_ROW_COUNT;

// GL side: the help over the four-view area of a W x H drawing area, on a dark translucent
// backdrop, with the slice lines' colours below. Leaves the GL state it found.
void drawHelpOverlay(int W, int H);
