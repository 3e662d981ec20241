// Label tables; see LabelTable.h.
#include "LabelTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Red, green and blue of a hue (0..1), saturation and value.
LabelLook fromHsv(double h, double s, double v)
{
    // The hue picks one of six sectors i, and f is how far into it; for example h = 0.5 gives i =
    // 3 and f = 0, so q = v and the row {p, q, v} yields (p, v, v).
    const double i = std::floor(h * 6.0), f = h * 6.0 - i;
    const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    // The modulo folds h = 1.0, where i is 6, back onto the first sector.
    const double* c = rgb[int(i) % 6];
    LabelLook look;
    look.r = float(c[0]);
    look.g = float(c[1]);
    look.b = float(c[2]);
    look.a = 1.0f;
    return look;
}

// A whole number within 0..most from the whole of a field; false otherwise.
bool wholeNumber(const std::string& field, unsigned most, unsigned& out)
{
    // One to six digits and nothing else, so std::stoul always gets a valid number that fits and
    // cannot throw; signs, blanks and empty fields are refused here.
    if (field.empty() || field.size() > 6 ||
        field.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(field);
    if (value > most)
        return false;
    out = unsigned(value);
    return true;
}

} // namespace

LabelLook builtInLook(unsigned value)
{
    if (value == 0)
        return {0.0f, 0.0f, 0.0f, 0.0f, "0"};
    const double GOLDEN = 0.6180339887498949;
    // Multiples of the golden ratio taken modulo 1 spread neighbouring values far apart on the hue
    // circle: value 1 gives 0.618, value 2 gives 0.236.
    const double hue = std::fmod(value * GOLDEN, 1.0);
    const double shades[3][2] = {{0.75, 1.0}, {0.5, 0.9}, {0.9, 0.7}}; // saturation, value
    // The shade changes every seven values and cycles through the three pairs: values 1 to 6 use
    // the first, 7 to 13 the second, 14 to 20 the third, and 21 the first again.
    const double* shade = shades[(value / 7) % 3];
    LabelLook look = fromHsv(hue, shade[0], shade[1]);
    look.name = std::to_string(value);
    return look;
}

LabelLook lookOf(const LabelTable& table, unsigned value)
{
    const auto found = table.looks.find(value);
    return found != table.looks.end() ? found->second : builtInLook(value);
}

std::string readLabelTable(const std::string& text, LabelTable& table)
{
    // Lines go into this local table, and it replaces the caller's only after the last line, so an
    // error on any line leaves the caller's table as it was.
    LabelTable read;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A trailing carriage return is dropped so that text with CRLF line ends does not carry it
        // into the name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        std::istringstream fields(line);
        std::string value, red, green, blue, opacity;
        // Only the first five words are taken here; whatever follows stays in the stream for the
        // name.
        if (!(fields >> value >> red >> green >> blue >> opacity))
            return where + "a label needs a value, red, green, blue and an opacity";
        unsigned v = 0, c[3] = {0, 0, 0};
        if (!wholeNumber(value, MAX_LABEL, v))
            return where + "the value \"" + value + "\" is not a whole number 0..65535";
        const std::string* colours[3] = {&red, &green, &blue};
        for (int n = 0; n < 3; ++n)
            if (!wholeNumber(*colours[n], 255, c[n]))
                return where + "the colour \"" + *colours[n] + "\" is not a whole number 0..255";
        char* end = nullptr;
        // The opacity must be the whole word as one number; the negated range test also refuses
        // NaN, which fails every comparison.
        const double a = std::strtod(opacity.c_str(), &end);
        if (end != opacity.c_str() + opacity.size() || !(a >= 0.0 && a <= 1.0))
            return where + "the opacity \"" + opacity + "\" is not a number 0..1";
        // Duplicates are detected only among the lines read so far from this text.
        if (read.looks.count(v))
            return where + "the label " + value + " is given twice";
        std::string rest;
        std::getline(fields, rest);
        // Everything between the first and the last double quote is the name, so that in a rest
        // such as 1 1 "Left lung" the columns before the quote are skipped. Without a pair of
        // quotes, the rest is trimmed of blanks and tabs.
        const std::size_t open = rest.find('"'), close = rest.rfind('"');
        std::string name;
        if (open != std::string::npos && close > open) {
            name = rest.substr(open + 1, close - open - 1);
        } else {
            const std::size_t from = rest.find_first_not_of(" \t");
            const std::size_t to = rest.find_last_not_of(" \t");
            name = from == std::string::npos ? "" : rest.substr(from, to - from + 1);
        }
        read.looks[v] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, float(a), name};
    }
    table = std::move(read);
    return "";
}

std::vector<std::uint8_t> labelColourBytes(const LabelTable& table)
{
    std::vector<std::uint8_t> bytes;
    // This reserves 256 * 256 labels of four bytes each, 262144 bytes in all.
    bytes.reserve(std::size_t(LABEL_COLOUR_SIDE) * LABEL_COLOUR_SIDE * 4);
    const auto byte = [](float channel) {
        // Each channel is clamped to 0..1 and rounded to the nearest byte, so 0.5 becomes 127.5
        // and then 128.
        return std::uint8_t(std::lround(std::min(std::max(channel, 0.0f), 1.0f) * 255.0f));
    };
    // Each value 0..65535 is visited once in order, so label n lands at byte offset n * 4, which
    // is row n / 256, column n % 256.
    for (unsigned value = 0; value < unsigned(LABEL_COLOUR_SIDE * LABEL_COLOUR_SIDE); ++value) {
        const LabelLook look = lookOf(table, value);
        for (float channel : {look.r, look.g, look.b, look.a})
            bytes.push_back(byte(channel));
    }
    return bytes;
}
