#pragma once
// The main window's title.
#include <string>

const std::size_t TITLE_BUFFER_SIZE = 128; // characters, terminator included

// "Volume Visualisation - " + fileTitle, cut to fit the title buffer without splitting a
// UTF-8 character.
std::string dataSetWindowTitle(const std::string& fileTitle);

// Shows "Volume Visualisation - " + fileTitle as the title of the GLUT window.
void setDataSetWindowTitle(int window, const std::string& fileTitle);
