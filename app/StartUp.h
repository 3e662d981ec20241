#pragma once
// Helpers of the start-up sequence and the two handlers that belong to no view. The objects
// start-up makes are in core/AppState.h.
#include <string>

// Idle callback: keeps the main window redrawing.
void IdleHandler();

// Close callback of the main window: releases the volume.
void CloseHandler();

// The path given with "-<option> <path>" on the command line ("-datafile", "-overlay",
// "-session"), or empty.
std::string pathArgument(int argc, char** argv, const char* option);

// The series given with "-series <N>" (from 1), or 0 when none is given; a value that is no
// such number is reported and counts as none.
int seriesArgument(int argc, char** argv);

// The editor's colour dialog, belonging to the main window.
struct Farbe;
bool chooseFarbeOverMainWindow(Farbe& farbe);

// Draws "Initializing (see console for details) ..." centred in the main window and shows it.
void drawStartUpMessage();

// The window while a data set is read: the progress line centred on black, shown at once.
void drawProgressFrame(const std::string& line);
