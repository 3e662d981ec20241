#version 120
// Fragment stage. The program picks one of four modes with useLUT and rayCast:
//   plain     (0, 0): current colour times the 2D texture on unit 2
//   lookup    (1, 0): density of the volume at the 3D texture coordinate, classified
//   back-face (0, 1): interpolated colour, the ray's exit point
//   ray-cast  (1, 1): a ray from the entry point (the colour) to the exit point (unit 5)
// The program builds one program per mode by defining PLAIN_MODE, LOOKUP_MODE, BACK_FACE_MODE
// or RAY_CAST_MODE, and for ray casting ADDITIVE_PROJECTION or MAXIMUM_INTENSITY_PROJECTION,
// so that no fragment runs another mode's code; without them the mode uniforms choose (the
// benchmark's reference of one program for every mode).
// Defining SHADING as well lights the additive projection by the volume's gradient; only the
// program of that variant has the code, so the unlit ones pay nothing for it.
// Defining SLAB as well as LOOKUP_MODE combines the samples of a thick slab along the slice's
// normal before they are classified (the slab images' program); the plain slice has no such code.
// Defining OVERLAY_MODE draws an overlay's colours instead (see Overlay below), with SLAB as
// well over the slab; OVERLAY with RAY_CAST_MODE blends them into the ray's samples, with
// OVERLAY_LABELS or OVERLAY_MAP naming the overlay's kind.
// Defining SLAB_IMAGE instead classifies a slab the program combined already: an image of the
// plane's samples on unit 2, its axes picked from the slice's texture coordinate.
// Defining NO_ACCELERATION takes every sample of every ray: no empty-space skipping and no
// early termination (a reference for tests and the benchmark). Defining CENTRAL_DIFFERENCES as
// well as SHADING lights every sample by central differences of the six samples around it, the
// plain way the lit ray's own gradient is measured against.

// ---- Inputs: names fixed by the program --------------------------------------------------
uniform sampler1D trasferfunktion; // unit 1: lookup table, 4096 entries over density 0..1
uniform sampler1D passTable;       // unit 6: the same with the opacity of this pass's samples
uniform sampler2D normal2DTex;     // unit 2: checkerboard pattern, or the 3D view's image
uniform sampler3D normal3DTex;     // unit 3: the samples, sample / 65535
uniform sampler3D occupancy3DTex;  // unit 4: per block: r 1 where the table makes anything
                                   //   visible, g for an empty block its reach / 255: how
                                   //   many rings of blocks around it are empty too, b the
                                   //   largest density of the block and the ring around it,
                                   //   a the block's largest density (b, a rounded up)
uniform sampler2D back2DTex;       // unit 5: exit points, targetSize pixels
uniform vec2 targetSize;           // pixels of the back-face target; the image is cast into
                                   //   its lower-left part
uniform int useLUT;                // 1: classify through the lookup table
uniform int rayCast;               // 1: the volume cube's faces are drawn
uniform int mode;                  // 0 additive, 1 maximum intensity
uniform float sampleRate;          // distance between samples, texture units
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

// A sample of the additive projection: its table's opacity is for this pass's distance
// between samples, so a coarse pass is as bright as a fine one.
vec4 classifySample(float density)
{
    return texture1D(passTable, min(density, LAST_ENTRY));
}

// Front to back.
vec4 addSample(vec4 sum, vec4 s)
{
    return sum + (1.0 - sum.a) * vec4(s.rgb * s.a, s.a);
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

// ---- Overlay -------------------------------------------------------------------------------
// A second data set's colours: a label map's labels in their table's colours, a continuous
// map's values through a colour map within their window, each with the overlay's opacity.
// Defining OVERLAY_MODE draws them over a slice view (the overlay images' program), for
// blending over the slice.
#if defined(OVERLAY_MODE) || defined(OVERLAY)
uniform sampler3D overlay3DTex;   // unit 7: the overlay on the volume texture's texels, code /
                                  //   overlayScale: a label, or 1 + a map's sample scaled, 0
                                  //   outside
uniform float overlayScale;       // 65535, or 255 for a label map whose labels fit in 8 bits
uniform sampler2D overlayColours; // unit 8: 256 x 256: label n's colour at column n mod 256
                                  //   of row n / 256; a map's colours along the first row
uniform int overlayLabels;        // 1: a label map, 0: a continuous map
uniform float overlayOpacity;     // 0..1
uniform vec2 overlayWindow;       // a map's window, its low and high ends as codes
uniform int overlayOutlines;      // 1: only the edges of a label map's regions
uniform vec3 overlayAcross;       // texture units from one pixel to the next across the view
uniform vec3 overlayDown;         //   and down it

float overlayCode(vec3 p)
{
    return texture3D(overlay3DTex, p).r * overlayScale;
}

vec4 labelColour(float code)
{
    float label = floor(code + 0.5);
    vec2 at = (vec2(mod(label, 256.0), floor(label / 256.0)) + 0.5) / 256.0;
    vec4 c = texture2D(overlayColours, at);
    return vec4(c.rgb, c.a * overlayOpacity);
}

vec4 mapColour(float code)
{
    float t = (code - overlayWindow.x) / max(overlayWindow.y - overlayWindow.x, 1e-6);
    if (code < 0.5 || t < 0.0)
        return vec4(0.0);
    vec3 c = texture2D(overlayColours, vec2((min(t, 1.0) * 255.0 + 0.5) / 256.0, 0.5 / 256.0)).rgb;
    return vec4(c, overlayOpacity);
}

// The ray-cast programs know their overlay's kind (OVERLAY_LABELS or OVERLAY_MAP): a choice
// by the uniform costs every sample of the ray. The slice views' programs, whose images are
// kept, ask overlayLabels.
vec4 overlayColour(float code)
{
#if defined(OVERLAY_LABELS)
    return labelColour(code);
#elif defined(OVERLAY_MAP)
    return mapColour(code);
#else
    return overlayLabels == 1 ? labelColour(code) : mapColour(code);
#endif
}

#endif

// Defining OVERLAY as well as RAY_CAST_MODE blends the overlay's colour into each sample the
// ray takes, as much as its opacity says (a map's only within its window).
#ifdef OVERLAY
vec4 overlaid(vec4 s, vec3 p)
{
    vec4 c = overlayColour(overlayCode(p));
    return vec4(mix(s.rgb, c.rgb, c.a), s.a);
}
#define OVERLAID(s, p) overlaid(s, p)
#else
#define OVERLAID(s, p) (s)
#endif

// ---- Shading -------------------------------------------------------------------------------
#ifdef SHADING
uniform vec3 gradientStep; // one texel of the volume along s, t, r, texture units

// Blinn-Phong with the light at the viewer: the halfway vector is the way to the viewer itself.
const float AMBIENT = 0.3;
const float DIFFUSE = 0.7;
const float SPECULAR = 0.3;
// Below this gradient (density per length of the shortest voxel edge) a sample keeps its unlit
// colour, fully lit above twice as much: flat regions have no direction to be lit from.
const float FLAT_GRADIENT = 0.004;

// The density at p, p kept within the outermost samples' centres: at the data's faces the
// differences are one-sided, so a face of the data is no surface of its own.
float densityWithin(vec3 p)
{
    return densityAt(clamp(p, 0.5 * gradientStep, 1.0 - 0.5 * gradientStep));
}

// How a ray takes the gradient, in the data's true proportions (texture units times boxScale).
// With the light at the viewer only two things matter: the gradient's part along the ray and
// the length of its part across it. Along the ray it follows from the ray's own samples; across
// it each sample takes one forward difference, one texel away, in one of two directions across
// the ray in turn, and borrows the other from its neighbours: one fetch a sample besides its
// own density.
struct RayGradient {
    vec3 across[2];       // texture units: one texel across the ray (as far as the grid's
                          //   texels reach that way), two directions square to each other
    float acrossScale[2]; // a difference over across[i] to density per shortest voxel edge
    float alongScale;     // a difference over one step along the ray to the same
    float lag;            // steps in about one texel along the ray, at least 1
    vec3 along;           // the ray's direction, unit length
};

// One texel's reach along the direction u (true proportions), texture units: the offset that
// takes as long a step as the grid's texels allow that way.
vec3 texelAlong(vec3 u)
{
    vec3 offset = u / boxScale;
    vec3 texels = abs(offset) / gradientStep;
    return offset / max(texels.x, max(texels.y, texels.z));
}

RayGradient rayGradient(vec3 dir, float stepLength)
{
    vec3 along = normalize(dir * boxScale);
    vec3 other = abs(along.x) < 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0);
    vec3 across1 = normalize(cross(along, other));
    vec3 edges = gradientStep * boxScale;
    float edge = min(edges.x, min(edges.y, edges.z));
    RayGradient g;
    g.across[0] = texelAlong(across1);
    g.across[1] = texelAlong(cross(along, across1));
    g.acrossScale[0] = edge / length(g.across[0] * boxScale);
    g.acrossScale[1] = edge / length(g.across[1] * boxScale);
    float step = stepLength * length(dir * boxScale);
    g.alongScale = edge / step;
    g.lag = max(1.0, floor(length(texelAlong(along) * boxScale) / step + 0.5));
    g.along = along;
    return g;
}

// The sample's difference across the ray, in direction `turn` (0 or 1), density per shortest
// voxel edge; density is the sample's own at p.
float acrossDifference(vec3 p, float density, float turn, RayGradient g)
{
    bool first = turn < 0.5;
    return (densityWithin(p + (first ? g.across[0] : g.across[1])) - density) *
           (first ? g.acrossScale[0] : g.acrossScale[1]);
}

// The specular highlight for how squarely a surface faces the viewer: facing to the power of
// the shininess, 24, by squaring (cheaper than pow, which every lit sample would pay for).
float highlight(float facing)
{
    float f2 = facing * facing;
    float f8 = f2 * f2 * f2 * f2;
    return f8 * f8 * f8;
}

// The classified sample s lit from the viewer by a gradient whose part along the ray is
// `along` and whose part across it has the squared length acrossSquared. Surfaces are lit on
// both sides: a boundary shows whichever way the density falls.
vec4 lit(vec4 s, float along, float acrossSquared)
{
    float squared = along * along + acrossSquared;
    float inverse = inversesqrt(max(squared, 1e-18));
    float facing = abs(along) * inverse;
    vec3 colour = s.rgb * (AMBIENT + DIFFUSE * facing) + SPECULAR * highlight(facing);
    float strength = squared * inverse;
    return vec4(mix(s.rgb, colour, smoothstep(FLAT_GRADIENT, 2.0 * FLAT_GRADIENT, strength)), s.a);
}
#endif

// ---- Lit rays ------------------------------------------------------------------------------
// What a lit ray keeps from one sample to the next. litStart makes it before the ray's first
// sample, k + offset steps from the entry; litTake takes the sample at p, index k, and adds to
// the ray's sum what is due, lit; litFinish adds what is still due when the ray ends. Each reads
// the densities it needs itself.
#if defined(SHADING) && defined(CENTRAL_DIFFERENCES)
// Every sample is lit as it is taken, by central differences along s, t and r of the six
// samples around it, the plain way the ray's own gradient is measured against: nothing waits.
struct LitRay {
    vec3 along; // the ray's direction in the data's true proportions, unit length
    vec3 edges; // a voxel's edges along s, t and r in the same proportions
    float edge; // the shortest of them
};

LitRay litStart(vec3 entry, vec3 dir, float stepLength, float k, float offset)
{
    LitRay ray;
    ray.along = normalize(dir * boxScale);
    ray.edges = gradientStep * boxScale;
    ray.edge = min(ray.edges.x, min(ray.edges.y, ray.edges.z));
    return ray;
}

vec4 litTake(inout LitRay ray, vec4 sum, vec3 p, float k)
{
    vec4 s = classifySample(densityWithin(p));
    vec3 dx = vec3(gradientStep.x, 0.0, 0.0);
    vec3 dy = vec3(0.0, gradientStep.y, 0.0);
    vec3 dz = vec3(0.0, 0.0, gradientStep.z);
    vec3 gradient = vec3(densityWithin(p + dx) - densityWithin(p - dx),
                         densityWithin(p + dy) - densityWithin(p - dy),
                         densityWithin(p + dz) - densityWithin(p - dz)) *
                    ray.edge / (2.0 * ray.edges);
    float alongPart = dot(gradient, ray.along);
    float acrossSquared = max(dot(gradient, gradient) - alongPart * alongPart, 0.0);
    return addSample(sum, lit(s, alongPart, acrossSquared));
}

vec4 litFinish(LitRay ray, vec4 sum)
{
    return sum;
}
#elif defined(SHADING)
// A sample is added one sample late, when the next one tells its gradient: along the ray by an
// average of the run of samples before it that trails about one texel behind (at the ray's
// first sample from the density about one texel after it, at the first after a skip from the
// next sample); across it by its own difference and its neighbours'.
struct LitRay {
    RayGradient gradient;
    float follow;       // the trailing average's weight of each new density
    float firstK;       // the index of the ray's first sample
    float held;         // the sample waiting to be added; below 0: none waits
    float heldK;        // its index; -2: no sample follows on from it
    float heldAcross;   // its difference across the ray
    float beforeAcross; // the difference of the sample before it
    bool heldHasBefore; // the sample before the held one was taken
    vec3 heldP;         // where it lies
    float trail;        // the trailing average of the densities before the held sample
    bool heldTrails;    // whether it holds
};

// At the ray's start the trailing average is what it would be on the ramp through the first
// sample and the density a lag after it: the data, not what lies before the ray's start
// (outside the data or cut away), gives the first sample its gradient.
LitRay litStart(vec3 entry, vec3 dir, float stepLength, float k, float offset)
{
    LitRay ray;
    ray.gradient = rayGradient(dir, stepLength);
    ray.follow = 1.0 / ray.gradient.lag;
    ray.firstK = k;
    ray.held = -1.0;
    ray.heldK = -2.0;
    ray.heldAcross = 0.0;
    ray.heldP = entry;
    ray.beforeAcross = 0.0;
    ray.heldHasBefore = false;
    float first = densityWithin(entry + (k + offset) * stepLength * dir);
    float ahead = densityWithin(entry + (k + offset + ray.gradient.lag) * stepLength * dir);
    ray.trail = 2.0 * first - ahead;
    ray.heldTrails = false;
    return ray;
}

vec4 litTake(inout LitRay ray, vec4 sum, vec3 p, float k)
{
    float density = densityWithin(p);
    float across = acrossDifference(p, density, mod(k, 2.0), ray.gradient);
    bool follows = k == ray.heldK + 1.0;
    // The held sample: along the ray from the trailing average, or at the start of a run from
    // this sample; across it in the other direction, its neighbours' average.
    float along = ray.heldTrails ? ray.follow * (ray.held - ray.trail)
                                 : (follows ? density - ray.held : 0.0);
    float otherAcross = follows ? (ray.heldHasBefore ? 0.5 * (ray.beforeAcross + across) : across)
                                : (ray.heldHasBefore ? ray.beforeAcross : 0.0);
    vec4 s = lit(OVERLAID(classifySample(ray.held), ray.heldP), along * ray.gradient.alongScale,
                 ray.heldAcross * ray.heldAcross + otherAcross * otherAcross);
    sum = addSample(sum, ray.held >= 0.0 ? s : vec4(0.0));
    // (Before the first sample nothing is held, and the trail from the ray's start stays.)
    ray.trail = ray.heldTrails ? ray.trail + ray.follow * (ray.held - ray.trail)
                               : (ray.held >= 0.0 ? ray.held - along * (ray.gradient.lag - 1.0)
                                                  : ray.trail);
    // The trail from the ray's start holds for its first sample, unless a skip came before it.
    ray.heldTrails = follows || k == ray.firstK;
    ray.heldHasBefore = follows;
    ray.beforeAcross = ray.heldAcross;
    ray.heldAcross = across;
    ray.held = density;
    ray.heldP = p;
    ray.heldK = k;
    return sum;
}

// The last sample: along the ray from its trailing average, across from the one before.
vec4 litFinish(LitRay ray, vec4 sum)
{
    float along = ray.heldTrails ? ray.follow * (ray.held - ray.trail) : 0.0;
    float otherAcross = ray.heldHasBefore ? ray.beforeAcross : 0.0;
    vec4 s = lit(OVERLAID(classifySample(ray.held), ray.heldP), along * ray.gradient.alongScale,
                 ray.heldAcross * ray.heldAcross + otherAcross * otherAcross);
    return addSample(sum, ray.held >= 0.0 ? s : vec4(0.0));
}
#endif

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

// Samples at (k + offset) * step along the ray, k = 0, 1, ..., within the span the clipping
// plane leaves; the occupancy is looked up once per block the ray enters, and an empty block is
// left with the empty rings around it in one step. Skipped samples are exactly those that could
// not change the result. Lit, the samples go through the ray's LitRay.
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
    vec3 bestP = entry; // where the maximum lies, for its overlay
    float k = max(0.0, ceil(span.x / stepLength - offset));
    float blockEnd = -1.0; // ray parameter where the block of the last lookup ends
#ifdef SHADING
    LitRay litRay = litStart(entry, dir, stepLength, k, offset);
#endif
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
#ifdef SHADING
        sum = litTake(litRay, sum, p, k);
#else
        float density = densityAt(p);
        if (ADDITIVE) {
            sum = addSample(sum, OVERLAID(classifySample(density), p));
        } else {
#ifdef OVERLAY
            bestP = density > best ? p : bestP;
#endif
            best = max(best, density);
        }
#endif
        k += 1.0;
#ifndef NO_ACCELERATION
        // Nothing behind shows any more, or nothing behind is brighter.
        if (ADDITIVE ? sum.a > OPAQUE : best >= maxDensity - 1e-5)
            break;
#endif
    }
#ifdef SHADING
    sum = litFinish(litRay, sum);
#endif
    return ADDITIVE ? sum : OVERLAID(classify(best), bestP);
}

// ---- Modes ---------------------------------------------------------------------------------
vec4 plainColour()
{
    return gl_Color * texture2D(normal2DTex, gl_TexCoord[0].st);
}

#ifdef SLAB
uniform vec3 slabStep;   // texture units from one of the slab's samples to the next, along the
                         //   slice's normal: one texel along the axis it crosses fastest
uniform float slabFirst; // the first sample's steps from the plane (0 or below)
uniform float slabCount; // samples in the slab, at least 1
uniform int slabMode;    // 1 maximum, 2 minimum, 3 mean of their densities
uniform vec3 slabLow;    // the samples taken lie within slabLow .. slabHigh, texture
uniform vec3 slabHigh;   //   coordinates: the outermost texels' centres, or far beyond the box
                         //   where the program keeps the steps within the data itself

const int MAX_SLAB_SAMPLES = 8192;

// The steps from the plane of the slab's samples that lie within slabLow .. slabHigh: the
// first and how many. Where none do the plane's own, as the plain slice shows it.
vec2 slabSteps(vec3 plane)
{
    // Axes the slab does not move along count as crossed, never soon.
    vec3 along = mix(slabStep, vec3(1e-9), step(abs(slabStep), vec3(1e-9)));
    vec3 low = (slabLow - plane) / along;
    vec3 high = (slabHigh - plane) / along;
    vec3 enter = min(low, high), leave = max(low, high);
    float first = max(slabFirst, ceil(max(enter.x, max(enter.y, enter.z)) - 1e-4));
    float last =
        min(slabFirst + slabCount - 1.0, floor(min(leave.x, min(leave.y, leave.z)) + 1e-4));
    return last < first ? vec2(0.0, 1.0) : vec2(first, last - first + 1.0);
}

float slabDensity(vec3 plane)
{
    vec2 steps = slabSteps(plane);
    float most = 0.0;
    float least = 1.0e9;
    float sum = 0.0;
    vec3 p = plane + steps.x * slabStep;
    for (int i = 0; i < MAX_SLAB_SAMPLES; ++i) {
        if (float(i) >= steps.y)
            break;
        float density = densityAt(p);
        most = max(most, density);
        least = min(least, density);
        sum += density;
        p += slabStep;
    }
    return slabMode == 1 ? most : (slabMode == 2 ? least : sum / steps.y);
}
#endif

#ifdef SLAB_IMAGE
uniform vec3 slabAcross; // the slab image's first axis: one of s, t, r
uniform vec3 slabDown;   // its second
#endif

vec4 sliceColour()
{
#if defined(SLAB)
    return classify(slabDensity(gl_TexCoord[0].stp));
#elif defined(SLAB_IMAGE)
    vec3 p = gl_TexCoord[0].stp;
    return classify(texture2D(normal2DTex, vec2(dot(p, slabAcross), dot(p, slabDown))).r *
                    DENSITY_SCALE);
#else
    return classify(densityAt(gl_TexCoord[0].stp));
#endif
}

// ---- Overlay images ------------------------------------------------------------------------
// With SLAB as well the overlay follows the slab: labels by the label most of its labelled
// samples carry, maps as its mode combines them.
#ifdef OVERLAY_MODE
#ifdef SLAB
// Labels: a majority vote over the labelled samples (a label that more than half of them carry
// wins), 0 where none is labelled. Maps: the slab's mode over the samples within the overlay.
float slabOverlayCode(vec3 plane)
{
    vec2 steps = slabSteps(plane);
    float candidate = 0.0, votes = 0.0;
    float most = 0.0, least = 1.0e9, sum = 0.0, inside = 0.0;
    vec3 p = plane + steps.x * slabStep;
    for (int i = 0; i < MAX_SLAB_SAMPLES; ++i) {
        if (float(i) >= steps.y)
            break;
        float code = overlayCode(p);
        float label = floor(code + 0.5);
        if (overlayLabels == 1 && label > 0.5) {
            if (votes < 0.5)
                candidate = label;
            votes += label == candidate ? 1.0 : -1.0;
        }
        if (code >= 0.5) {
            most = max(most, code);
            least = min(least, code);
            sum += code;
            inside += 1.0;
        }
        p += slabStep;
    }
    if (overlayLabels == 1)
        return candidate;
    if (inside < 0.5)
        return 0.0;
    return slabMode == 1 ? most : (slabMode == 2 ? least : sum / inside);
}
#define OVERLAY_CODE slabOverlayCode
#else
#define OVERLAY_CODE overlayCode
#endif

vec4 overlayPixel()
{
    vec3 p = gl_TexCoord[0].stp;
    float code = OVERLAY_CODE(p);
    if (overlayLabels == 1 && overlayOutlines == 1) {
        // A labelled pixel shows only where a neighbour's label differs.
        float label = floor(code + 0.5);
        bool edge = floor(OVERLAY_CODE(p + overlayAcross) + 0.5) != label ||
                    floor(OVERLAY_CODE(p - overlayAcross) + 0.5) != label ||
                    floor(OVERLAY_CODE(p + overlayDown) + 0.5) != label ||
                    floor(OVERLAY_CODE(p - overlayDown) + 0.5) != label;
        if (!edge)
            return vec4(0.0);
    }
    return overlayColour(code);
}
#endif

vec4 rayColour()
{
    return castRay(gl_Color.rgb, texture2D(back2DTex, gl_FragCoord.xy / targetSize).rgb);
}

void main()
{
#if defined(PLAIN_MODE)
    gl_FragColor = plainColour();
#elif defined(OVERLAY_MODE)
    gl_FragColor = overlayPixel();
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
