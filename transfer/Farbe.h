#pragma once
// An RGBA colour of four bytes; opacity 255 is opaque. No GL here.
#include <algorithm>
#include <cstdint>

struct Farbe {
    Farbe() : red(0), green(0), blue(0), alfa(0) {}
    // From integers, each clamped to 0..255.
    Farbe(int r, int g, int b, int a)
        : red(clamp(r)), green(clamp(g)), blue(clamp(b)), alfa(clamp(a))
    {
    }
    // From bytes, stored as they are.
    Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : red(r), green(g), blue(b), alfa(a)
    {
    }

    // Channels as 0..1: the byte divided by 255 in double, then rounded to float.
    float redFloat() const { return toFloat(red); }
    float greenFloat() const { return toFloat(green); }
    float blueFloat() const { return toFloat(blue); }
    float alfaFloat() const { return toFloat(alfa); }

    bool operator==(const Farbe& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alfa == o.alfa;
    }
    bool operator!=(const Farbe& o) const { return !(*this == o); }

    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alfa; // opacity

private:
    static std::uint8_t clamp(int value) { return std::uint8_t(std::clamp(value, 0, 255)); }
    static float toFloat(std::uint8_t value) { return float(value / 255.0); }
};
