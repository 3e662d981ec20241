#pragma once
// The modal colour dialog (GTK 3) with 16 custom colours kept for the whole run.
#include "../transfer/Farbe.h"

// Starts at the colour's red, green and blue; on confirm stores the chosen ones (opacity
// untouched) and returns true. A confirmed colour joins the custom colours. The dialog belongs
// to the GLUT window `owner`.
bool chooseFarbe(Farbe& farbe, int owner);
