#pragma once
// Application-wide objects of the start-up sequence and the two handlers that belong to no
// view.
#include <string>

class TransferFunktion;
class Volume;

extern int mainWindow;                      // GLUT window id of the main window
extern Volume* currentVolume;               // the one data set; 1 x 1 x 1 until one is opened
extern TransferFunktion* transferFunction;  // the one transfer function, made at start-up

// Idle callback: keeps the main window redrawing.
void IdleHandler();

// Close callback of the main window: releases the volume.
void CloseHandler();

// The path given with "-datafile <path>" on the command line, or empty.
std::string dataFileArgument(int argc, char** argv);

// Draws "Initializing (see console for details) ..." centred in the main window and shows it.
void drawStartUpMessage();
