#version 120
// The benchmark's reference: the fragment shader as it stood when every pass cast into a fixed
// 1024 x 1024 target, whatever the 3D view's size.
// Fragment stage. The program picks one of four modes with useLUT and rayCast:
//   plain     (0, 0): current colour times the 2D texture on unit 2
//   lookup    (1, 0): density of the volume at the 3D texture coordinate, classified
//   back-face (0, 1): interpolated colour, the ray's exit point
//   ray-cast  (1, 1): a ray from the entry point (the colour) to the exit point (unit 5)
// The program builds one program per mode by defining PLAIN_MODE, LOOKUP_MODE, BACK_FACE_MODE
// or RAY_CAST_MODE, and for ray casting ADDITIVE_PROJECTION or MAXIMUM_INTENSITY_PROJECTION,
// so that no fragment runs another mode's code; without them the mode uniforms choose.
// Defining NO_ACCELERATION takes every sample of every ray: no empty-space skipping and no
// early termination (a reference for tests and the benchmark).

// ---- Inputs: names fixed by the program --------------------------------------------------
uniform sampler1D trasferfunktion; // unit 1: lookup table, 4096 entries over density 0..1
uniform sampler2D normal2DTex;     // unit 2: checkerboard pattern, or the 3D view's image
uniform sampler3D normal3DTex;     // unit 3: the samples, sample / 65535
uniform sampler3D occupancy3DTex;  // unit 4: per block: r 1 where the table makes anything
                                   //   visible, g for an empty block its reach / 255: how
                                   //   many rings of blocks around it are empty too, b the
                                   //   largest density of the block and the ring around it,
                                   //   a the block's largest density (b, a rounded up)
uniform sampler2D back2DTex;       // unit 5: exit points, 1024 x 1024
uniform int useLUT;                // 1: classify through the lookup table
uniform int rayCast;               // 1: the volume cube's faces are drawn
uniform int mode;                  // 0 additive, 1 maximum intensity
uniform float sampleRate;          // distance between samples, texture units
uniform float baseSampleRate;      // distance whose opacity the table gives, texture units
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

#if defined(ADDITIVE_PROJECTION)
#define ADDITIVE true
#elif defined(MAXIMUM_INTENSITY_PROJECTION)
#define ADDITIVE false
#else
#define ADDITIVE (mode == 0)
#endif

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

// The part [start, end) of the ray entry + t * dir, t in [0, len), that the clipping plane
// leaves: the samples on vecB's side are left out, lengths in the data's true proportions
// (texture coordinates scaled by the box). The side is linear in t, so the part is one span.
vec2 unclippedSpan(vec3 entry, vec3 dir, float len)
{
    if (clipping != 1)
        return vec2(0.0, len);
    vec3 normal = (vecB - vecA) * boxScale * boxScale;
    float side = dot(entry - vecA, normal); // above 0: on vecB's side
    float rate = dot(dir, normal);          // its change per unit of t
    if (abs(rate) < 1e-12)
        return side > 0.0 ? vec2(len) : vec2(0.0, len);
    float crossing = -side / rate;
    return rate > 0.0 ? vec2(0.0, min(len, crossing)) : vec2(max(0.0, crossing), len);
}

// ---- Empty space -------------------------------------------------------------------------
// Ray parameter at which the ray start + t * dir leaves the block `cell` and the `reach` rings
// of blocks around it; toFace is step(0, dir) / blockCount, away sign(dir) / blockCount and
// inverse 1 / dir, each per axis along the ray's way.
float regionExit(vec3 start, vec3 inverse, vec3 toFace, vec3 away, vec3 cell, float reach)
{
    vec3 exits = (cell / blockCount + toFace + reach * away - start) * inverse;
    return min(exits.x, min(exits.y, exits.z));
}

// ---- The ray ---------------------------------------------------------------------------
// A fraction 0..1 of a step, fixed per pixel: where the pixel's ray takes its first sample.
// Rays of neighbouring pixels sample at different depths, so smooth surfaces show fine noise
// instead of rings; every pass of the same distance samples the same positions.
float firstSampleOffset()
{
    return fract(sin(dot(floor(gl_FragCoord.xy), vec2(12.9898, 78.233))) * 43758.5453);
}

// Samples at (k + offset) * step along the ray, k = 0, 1, ...; the occupancy is looked up once
// per block the ray enters, and an empty block is left with the empty rings around it in one
// step. Skipped samples are exactly those that could not change the result.
vec4 castRay(vec3 entry, vec3 exitPoint)
{
    vec3 ray = exitPoint - entry;
    float len = length(ray);
    if (len < 1e-6)
        return vec4(0.0);
    vec3 dir = ray / len;
    float stepLength = max(sampleRate, MIN_STEP);
    float offset = firstSampleOffset();
    vec2 span = unclippedSpan(entry, dir, len);
    // Axes the ray hardly moves along count as crossed in the positive direction, never soon.
    vec3 blockDir = mix(dir, vec3(1e-9), step(abs(dir), vec3(1e-9)));
    vec3 inverse = 1.0 / blockDir;
    vec3 toFace = step(0.0, blockDir) / blockCount;
    vec3 away = sign(blockDir) / blockCount;
    vec4 sum = vec4(0.0);
    float best = 0.0;
    float k = max(0.0, ceil(span.x / stepLength - offset));
    float blockEnd = -1.0; // ray parameter where the block of the last lookup ends
    for (int i = 0; i < MAX_STEPS; ++i) {
        float t = (k + offset) * stepLength;
        if (t >= span.y)
            break;
        vec3 p = entry + t * dir;
#ifndef NO_ACCELERATION
        if (t >= blockEnd) {
            // The block is read at its centre, so that its texel and its faces agree.
            vec3 cell = floor(p * blockCount);
            vec4 block = texture3D(occupancy3DTex, (cell + 0.5) / blockCount);
            // Rings around the block that are empty as well; below 0 when the block is not.
            float reach = ADDITIVE ? (block.r < 0.5 ? floor(block.g * 255.0 + 0.5) : -1.0)
                                   : (block.a <= best ? (block.b <= best ? 1.0 : 0.0) : -1.0);
            blockEnd = regionExit(entry, inverse, toFace, away, cell, max(reach, 0.0));
            if (reach >= 0.0) {
                k = max(k + 1.0, floor(blockEnd / stepLength - offset) + 1.0);
                continue;
            }
        }
#endif
        k += 1.0;
        float density = densityAt(p);
        if (ADDITIVE) {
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
    return ADDITIVE ? sum : classify(best);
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

vec4 rayColour()
{
    return castRay(gl_Color.rgb, texture2D(back2DTex, gl_FragCoord.xy / TARGET_SIZE).rgb);
}

void main()
{
#if defined(PLAIN_MODE)
    gl_FragColor = plainColour();
#elif defined(LOOKUP_MODE)
    gl_FragColor = sliceColour();
#elif defined(BACK_FACE_MODE)
    gl_FragColor = gl_Color;
#elif defined(RAY_CAST_MODE)
    gl_FragColor = rayColour();
#else
    if (rayCast == 1 && useLUT == 1)
        gl_FragColor = rayColour();
    else if (rayCast == 1)
        gl_FragColor = gl_Color;
    else if (useLUT == 1)
        gl_FragColor = sliceColour();
    else
        gl_FragColor = plainColour();
#endif
}
