#pragma once
// Keyboard callback of the main window: keys run the named actions (Actions.h).
#include "../view/ViewLayout.h"
#include "Actions.h"

#include <optional>

void KeyboardHandler(unsigned char key, int x, int y);

// The action a key runs, as GLUT delivers it (CTRL+letter as 1..26) with the modifiers held and
// the slice view under the pointer (NoView for none: 'r' resets the 3D view then, else that
// slice view's zoom); none for a key that runs nothing. Escape, which closes the help or the
// panel's open list before it quits, is Quit here.
std::optional<ActionId> actionForKey(unsigned char key, bool ctrl, bool shift,
                                     ViewId sliceView = NoView);
