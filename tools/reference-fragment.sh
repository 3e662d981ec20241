#version 120
// The benchmark's reference: the fragment shader as it stood when one program served every
// mode, changed only to read the 16-bit samples as densities.
// Fragment stage. The program picks one of four modes with useLUT and rayCast:
//   plain     (0, 0): current colour times the 2D texture on unit 2
//   lookup    (1, 0): density of the volume at the 3D texture coordinate, classified
//   back-face (0, 1): interpolated colour, the ray's exit point
//   ray-cast  (1, 1): a ray from the entry point (the colour) to the exit point (unit 5)
// Defining NO_ACCELERATION takes every sample of every ray: no empty-space skipping and no
// early termination (a reference for tests and the benchmark).

// ---- Inputs: names fixed by the program --------------------------------------------------
uniform sampler1D trasferfunktion; // unit 1: lookup table, 4096 entries over density 0..1
uniform sampler2D normal2DTex;     // unit 2: checkerboard pattern, or the 3D view's image
uniform sampler3D normal3DTex;     // unit 3: the samples, sample / 65535
uniform sampler3D occupancy3DTex;  // unit 4: per block: r 1 where the table makes anything
                                   //   visible, a the block's largest density (rounded up)
uniform sampler2D back2DTex;       // unit 5: exit points, 1024 x 1024
uniform int useLUT;                // 1: classify through the lookup table
uniform int rayCast;               // 1: the volume cube's faces are drawn
uniform int mode;                  // 0 additive, 1 maximum intensity
uniform float sampleRate;          // distance between samples, texture units
uniform float baseSampleRate;      // distance whose opacity the table gives (1 / samples per unit)
uniform float maxDensity;          // largest density of the volume
uniform vec3 blockCount;           // blocks of occupancy3DTex along s, t, r
uniform int clipping;              // 1: leave out the samples on vecB's side of the plane
uniform vec3 vecA;                 // clipping plane's point, texture coordinates
uniform vec3 vecB;                 // the plane's normal points from vecA to vecB

varying vec3 boxScale;

const int MAX_STEPS = 4096;          // bounds every ray, even for a sampleRate of 0
const float MIN_STEP = 1.0 / 4096.0; // texture units
const float OPAQUE = 0.99;           // nothing behind shows any more
// The table's texture repeats: keep density 1.0 on its last entry instead of wrapping to 0.
const float LAST_ENTRY = 4095.5 / 4096.0;
const float TARGET_SIZE = 1024.0;    // pixels of the back-face target

// The volume texture holds the 12-bit samples as 16-bit texels (sample / 65535); a density is
// sample / 4095.
const float DENSITY_SCALE = 65535.0 / 4095.0;

float densityAt(vec3 p)
{
    return texture3D(normal3DTex, p).r * DENSITY_SCALE;
}

// ---- Classification and compositing --------------------------------------------------------
vec4 classify(float density)
{
    return texture1D(trasferfunktion, min(density, LAST_ENTRY));
}

// Front to back; the sample's opacity is corrected from the base distance to this one, so a
// coarse pass is as bright as a fine one.
vec4 addSample(vec4 sum, vec4 s, float stepLength)
{
    float alpha = 1.0 - pow(1.0 - s.a, stepLength / baseSampleRate);
    return sum + (1.0 - sum.a) * vec4(s.rgb * alpha, alpha);
}

// Lengths in the data's true proportions: texture coordinates scaled by the box.
bool clipped(vec3 p)
{
    return clipping == 1 && dot((p - vecA) * boxScale, (vecB - vecA) * boxScale) > 0.0;
}

// ---- Empty space -------------------------------------------------------------------------
// Ray parameter at which the ray start + t * dir leaves the block that holds its point at t.
float axisExit(float start, float dir, float bound)
{
    return abs(dir) > 1e-9 ? (bound - start) / dir : 1e9;
}

float blockExit(vec3 start, vec3 dir, float t)
{
    vec3 cell = floor((start + t * dir) * blockCount);
    vec3 bound = (cell + step(0.0, dir)) / blockCount; // the block's far face on each axis
    return min(axisExit(start.x, dir.x, bound.x),
               min(axisExit(start.y, dir.y, bound.y), axisExit(start.z, dir.z, bound.z)));
}

// ---- The ray ---------------------------------------------------------------------------
// Samples at (k + 0.5) * step along the ray, k = 0, 1, ...; skipped samples are exactly those
// that could not change the result.
vec4 castRay(vec3 entry, vec3 exitPoint)
{
    vec3 ray = exitPoint - entry;
    float len = length(ray);
    if (len < 1e-6)
        return vec4(0.0);
    vec3 dir = ray / len;
    float stepLength = max(sampleRate, MIN_STEP);
    vec4 sum = vec4(0.0);
    float best = 0.0;
    float k = 0.0;
    for (int i = 0; i < MAX_STEPS; ++i) {
        float t = (k + 0.5) * stepLength;
        if (t >= len)
            break;
        vec3 p = entry + t * dir;
#ifndef NO_ACCELERATION
        vec4 block = texture3D(occupancy3DTex, p);
        bool empty = mode == 0 ? block.r < 0.5 : block.a <= best;
        if (empty) {
            k = max(k + 1.0, floor(blockExit(entry, dir, t) / stepLength - 0.5) + 1.0);
            continue;
        }
#endif
        k += 1.0;
        if (clipped(p))
            continue;
        float density = densityAt(p);
        if (mode == 0) {
            sum = addSample(sum, classify(density), stepLength);
#ifndef NO_ACCELERATION
            if (sum.a > OPAQUE)
                break;
#endif
        } else {
            best = max(best, density);
#ifndef NO_ACCELERATION
            if (best >= maxDensity - 1e-5)
                break;
#endif
        }
    }
    return mode == 0 ? sum : classify(best);
}

// ---- Modes ---------------------------------------------------------------------------------
vec4 plainColour()
{
    return gl_Color * texture2D(normal2DTex, gl_TexCoord[0].st);
}

vec4 sliceColour()
{
    return classify(densityAt(gl_TexCoord[0].stp));
}

void main()
{
    if (rayCast == 1 && useLUT == 1)
        gl_FragColor = castRay(gl_Color.rgb, texture2D(back2DTex, gl_FragCoord.xy / TARGET_SIZE).rgb);
    else if (rayCast == 1)
        gl_FragColor = gl_Color;
    else if (useLUT == 1)
        gl_FragColor = sliceColour();
    else
        gl_FragColor = plainColour();
}
