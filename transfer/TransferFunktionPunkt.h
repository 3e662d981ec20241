#pragma once
// A control point of the transfer function: a colour with opacity at a density position.
#include "Farbe.h"

#include <cstdint>

struct TransferFunktionPunkt {
    TransferFunktionPunkt() : dichte(0) {}
    TransferFunktionPunkt(const Farbe& farbe, std::int32_t dichte) : farbe(farbe), dichte(dichte) {}
    // The point at density d between prev and next (prev.dichte <= d < next.dichte): the
    // colour of the straight line between them at d, with opacity alfa.
    TransferFunktionPunkt(const TransferFunktionPunkt& prev, const TransferFunktionPunkt& next,
                          std::int32_t d, int alfa)
        : dichte(d)
    {
        const float dA = float(d - prev.dichte);
        const float dB = float(next.dichte - d);
        const float s = dA + dB;
        const float wA = dA / s;
        const float wB = dB / s;
        const auto mix = [wA, wB](std::uint8_t a, std::uint8_t b) {
            return int(float(a) * wB + float(b) * wA);
        };
        farbe = Farbe(mix(prev.farbe.red, next.farbe.red), mix(prev.farbe.green, next.farbe.green),
                      mix(prev.farbe.blue, next.farbe.blue), alfa);
    }

    bool operator==(const TransferFunktionPunkt& o) const
    {
        return farbe == o.farbe && dichte == o.dichte;
    }

    Farbe farbe;         // colour and opacity
    std::int32_t dichte; // density position, 0..maxDichte
};
