#pragma once
// Screenshots of the four-view area as numbered PNG files in the working directory.
#include <IL/il.h>

#include <cstdint>
#include <string>
#include <vector>

// "Nimbara%04d.png" with the first number from 0000 that no entry of the working directory
// has (a file, a folder, a link, a dangling one too); Nimbara9998.png when 0000 to 9998 are
// all taken.
std::string screenshotFileName();

// Draws the frame last shown again, off screen, and saves its four-view area (the drawing
// area's width, the upper four fifths of its height) under screenshotFileName(), reporting on
// the console; a failure is reported with its reason and leaves nothing behind that could fail
// the next one. The "Screenshot" button and CTRL+G.
void takeScreenshot();

// The bound DevIL image encoded as PNG, in memory; false with DevIL's error otherwise.
bool encodePng(std::vector<std::uint8_t>& png, ILenum& error);
