#pragma once
// The colours and names of a label map's labels: a built-in table of distinct colours, or one
// read from a text file of lines "value r g b a name". No GL here.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A label's look: red, green, blue and opacity 0..1, and its name (may be empty).
struct LabelLook {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    std::string name;
};

// The largest label value a label map may hold.
const unsigned MAX_LABEL = 65535;

// Labels by value. Values the table does not name take the built-in look.
struct LabelTable {
    std::map<unsigned, LabelLook> looks;
};

// The built-in look of a label: 0 (the background) clear, every other value opaque in a colour
// apart from its neighbours' (hues a golden angle apart, in three shades), named by its value.
LabelLook builtInLook(unsigned value);

// The look of a label under a table: its own entry, or the built-in one.
LabelLook lookOf(const LabelTable& table, unsigned value);

// Reads a label table's text. Each line holds a value (a whole number 0..65535), red, green and
// blue (whole numbers 0..255), the opacity (0..1) and the name (the rest of the line; a name in
// double quotes is taken without them, and columns before it are left out, so that files with
// visibility columns read too). Empty lines and lines beginning with '#' are skipped. Empty when
// read; otherwise "line <n>: <reason>" for the first line that cannot be used, and the table
// untouched.
std::string readLabelTable(const std::string& text, LabelTable& table);

// Every label's colour and opacity as RGBA bytes for a 256 x 256 texture: label n at column
// n % 256 of row n / 256.
const int LABEL_COLOUR_SIDE = 256;
std::vector<std::uint8_t> labelColourBytes(const LabelTable& table);
