#pragma once
// Texts on the screen of the real program: the pixels a GLUT bitmap font sets for a text, drawn
// in this process, and whether a region of the program's window shows them in white.
#include <string>
#include <vector>

// Which pixels of a text drawn with a GLUT bitmap font are set, row by row from the top,
// trimmed to the text's extent; drawn in a small window of this process of its own.
struct TextMask {
    int width = 0, height = 0;
    std::vector<bool> set;
};
TextMask textMask(void* font, const std::string& text);

// Whether the white pixels of a screen region `width` wide are exactly the text's, at some
// place.
bool showsText(const std::vector<unsigned long>& region, int width, const TextMask& text);

// Whether the white text of a screen region begins with the text: its pixels are the text's
// from the leftmost white column on, as far as the text reaches.
bool startsWithText(const std::vector<unsigned long>& region, int width, const TextMask& text);
