// Phantom generator and ".dat" writer.
#include "Phantom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One term of the phantom's sum: a point takes the intensities of every ellipsoid it lies in, so
// negative intensities carve softer regions out of denser ones (inside both skull and brain, 1.0 -
// 0.8 leaves 0.2).
struct Ellipsoid {
    double intensity;  // added inside, on a 0..1 scale
    double a, b, c;    // semi-axes along x, y, z (the phantom spans -1..1)
    double x0, y0, z0; // centre
    double phiDegrees; // rotation about z
};

// Skull, brain, ventricles and small lesions.
const Ellipsoid ELLIPSOIDS[] = {
    {1.0, 0.6900, 0.920, 0.810, 0.0, 0.0, 0.0, 0.0},
    {-0.8, 0.6624, 0.874, 0.780, 0.0, -0.0184, 0.0, 0.0},
    {-0.2, 0.1100, 0.310, 0.220, 0.22, 0.0, 0.0, -18.0},
    {-0.2, 0.1600, 0.410, 0.280, -0.22, 0.0, 0.0, 18.0},
    {0.1, 0.2100, 0.250, 0.410, 0.0, 0.35, -0.15, 0.0},
    {0.1, 0.0460, 0.046, 0.050, 0.0, 0.1, 0.25, 0.0},
    {0.1, 0.0460, 0.046, 0.050, 0.0, -0.1, 0.25, 0.0},
    {0.1, 0.0460, 0.023, 0.050, -0.08, -0.605, 0.0, 0.0},
    {0.1, 0.0230, 0.023, 0.020, 0.0, -0.606, 0.0, 0.0},
    {0.1, 0.0230, 0.046, 0.020, 0.06, -0.605, 0.0, 0.0},
};

// Tests the point against each ellipsoid in that ellipsoid's own frame and adds the intensity of
// each ellipsoid that contains it, so overlaps add up.
double phantomValue(double x, double y, double z)
{
    double value = 0.0;
    for (const Ellipsoid& e : ELLIPSOIDS) {
        const double phi = e.phiDegrees * M_PI / 180.0;
        const double dx = x - e.x0, dy = y - e.y0, dz = z - e.z0;
        // Moves the point to the ellipsoid's centre, turns it by -phi about z and divides by the
        // semi-axes, so the ellipsoid becomes the unit sphere.
        const double u = (dx * std::cos(phi) + dy * std::sin(phi)) / e.a;
        const double v = (-dx * std::sin(phi) + dy * std::cos(phi)) / e.b;
        const double w = dz / e.c;
        // A point exactly on the surface counts as inside.
        if (u * u + v * v + w * w <= 1.0)
            value += e.intensity;
    }
    return value;
}

} // namespace

std::vector<std::uint16_t> makePhantom(int size)
{
    // The count is taken as size_t before multiplying, so 1024^3 does not overflow int.
    std::vector<std::uint16_t> samples(std::size_t(size) * size * size);
    std::size_t i = 0;
    // z outermost and x innermost, so sample i is x + size * (y + size * z).
    for (int z = 0; z < size; ++z)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Grid point centres spread over -1..1.
                const double px = (2.0 * x + 1.0) / size - 1.0;
                // Voxel centres, never the edges: with size 4, x = 0 gives -0.75 and x = 3 gives
                // 0.75.
                const double py = (2.0 * y + 1.0) / size - 1.0;
                const double pz = (2.0 * z + 1.0) / size - 1.0;
                // Sums can leave 0..1, so they are clamped and then scaled to 12 bits: brain at
                // 0.2 becomes 819, outside the skull stays 0.
                const double value = std::clamp(phantomValue(px, py, pz), 0.0, 1.0);
                samples[i++] = static_cast<std::uint16_t>(std::lround(value * 4095.0));
            }
    return samples;
}

bool writeDatFile(const std::string& path, int width, int height, int depth,
                  const std::vector<std::uint16_t>& samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    // Six header bytes plus two per sample, so the buffer is never regrown.
    bytes.reserve(6 + 2 * samples.size());
    // Little-endian, low byte first: 300 is written as 0x2C then 0x01.
    const auto put16 = [&bytes](unsigned value) {
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        bytes.push_back(static_cast<unsigned char>(value >> 8));
    };
    put16(unsigned(width));
    put16(unsigned(height));
    put16(unsigned(depth));
    for (std::uint16_t sample : samples)
        put16(sample);
    // The whole file is built in memory and written in one call; the file is closed even after a
    // short write, and either failure gives false.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
