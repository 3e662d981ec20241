// Session files: the text of a session and back, refusals with their lines, partial files.
#include "../../view/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The density ceiling handed to every readSession call; the transfer and window shapes below end
// their last point exactly on it, and the "stops short" refusal expects a function reaching it.
const std::int32_t MAX_DICHTE = 4096;

// Exact comparison of both parts, with no tolerance, so a round trip passes only when the text
// brings every value back unchanged.
bool operator==(const RigidMap& a, const RigidMap& b)
{
    return a.rotation == b.rotation && a.shift == b.shift;
}
// Coordinates are compared exactly through their getters; used for the two clip points.
bool sameVector(const Vector3& a, const Vector3& b)
{
    return a.getX() == b.getX() && a.getY() == b.getY() && a.getZ() == b.getZ();
}
// Scale and both pans are compared exactly, one call for each view's zoom.
bool sameZoom(const SliceZoom& a, const SliceZoom& b)
{
    return a.scale == b.scale && a.panH == b.panH && a.panV == b.panV;
}

// Every field away from its start value, with values that decimal text cannot hold exactly in
// few digits.
Session changedSession()
{
    Session s;
    // Series 3 is the value the fraction case turns into 3.5.
    s.dataSet = {"scans/head.nii.gz", 3};
    // Densities rise from 0 to MAX_DICHTE as the reader demands; the middle point's text begins
    // "[1234, 200,", which the colour case edits to 300, its first colour at index [1][1].
    s.transfer = {{Farbe(0, 0, 0, 0), 0},
                  {Farbe(200, 40, 10, 90), 1234},
                  {Farbe(255, 255, 255, 255), MAX_DICHTE}};
    // The rotation's squares sum to 1, a unit quaternion; the refusal case swaps in 0.5, 0.5, 0.5,
    // 0.0, whose squares sum to 0.75. The 333 is the text's "sampleRate", which the range cases
    // change.
    s.volumeView = {1, true, 333, {0.5f, -0.5f, 0.5f, 0.5f}, {-1.1f, 1.3f, -0.7f, 0.9f}};
    s.slices.sliceX = 0.1f;
    s.slices.sliceY = 0.3f;
    s.slices.sliceZ = 0.7f;
    // Four different rigid maps, so a mix-up between the frame and the spins would show in the
    // comparison.
    s.slices.planes.frame = rotationAbout({10.0, 20.0, 30.0}, {0.0, 0.6, 0.8}, 0.3);
    s.slices.planes.topSpin = rotationAbout({1.0, 2.0, 0.0}, {0.0, 0.0, 1.0}, -0.2);
    s.slices.planes.sideSpin = rotationAbout({0.0, 2.0, 3.0}, {1.0, 0.0, 0.0}, 1.1);
    s.slices.planes.frontSpin = rotationAbout({4.0, 0.0, 3.0}, {0.0, 1.0, 0.0}, 2.9);
    s.slices.slabMode = SlabMean;
    s.slices.slabThickness = 7.3f;
    s.slices.topZoom = {2.1f, 0.11f, -0.2f};
    s.slices.sideZoom = {0.3f, -0.05f, 0.4f};
    s.slices.frontZoom = {64.0f, 0.0f, 0.01f};
    s.slices.neurological = true;
    s.slices.voxelsShown = true;
    // Written as "enlarged": "front", the text the unknown-name case edits.
    s.slices.maximisedView = FrontView;
    s.clipping = {PickFirstB, SideView, Vector3(0.1f, 0.2f, 0.3f), Vector3(0.9f, 0.8f, 0.7f)};
    // The window's range reaches past MAX_DICHTE with halves and quarters and still reads back
    // without refusal.
    s.window = {true, {{Farbe(1, 2, 3, 4), 0}, {Farbe(5, 6, 7, 8), MAX_DICHTE}}, {-300.5, 5000.25}};
    s.overlay = {"seg/labels.nii",   2,    "seg/labels.txt", 0.35f, true,
                 ColourMap::Viridis, true, -1.5e-3,          7.25};
    Measurement ruler;
    ruler.number = 3;
    ruler.view = SideView;
    ruler.map = rotationAbout({1.0, 2.0, 3.0}, {0.0, 0.6, 0.8}, 0.7);
    ruler.slice = 0.37f;
    ruler.from = {1.1, 2.2, 3.3};
    ruler.to = {4.4, -5.5, 6.6};
    // The ellipse keeps the ruler's map, slice and ends and changes only its kind, number and
    // view, so the comparison must tell the items apart by those fields.
    Measurement ellipse = ruler;
    ellipse.kind = MeasurementKind::Ellipse;
    ellipse.number = 0;
    ellipse.view = FrontView;
    s.measurements.items = {ruler, ellipse};
    // The counters differ from the items' numbers and from their count, so they round-trip as
    // fields of their own.
    s.measurements.rulers = 3;
    s.measurements.ellipses = 5;
    return s;
}

// Compares field by field rather than with one equality, so a failure names the field; every
// floating value is compared exactly.
void expectEqual(const Session& a, const Session& b)
{
    EXPECT_EQ(a.dataSet.path, b.dataSet.path);
    EXPECT_EQ(a.dataSet.series, b.dataSet.series);
    EXPECT_EQ(a.transfer, b.transfer);
    const SessionVolumeView &va = a.volumeView, &vb = b.volumeView;
    EXPECT_EQ(va.projectionMode, vb.projectionMode);
    EXPECT_EQ(va.shading, vb.shading);
    EXPECT_EQ(va.samplesPerUnit, vb.samplesPerUnit);
    EXPECT_TRUE(va.rotation.w == vb.rotation.w && va.rotation.x == vb.rotation.x &&
                va.rotation.y == vb.rotation.y && va.rotation.z == vb.rotation.z);
    EXPECT_TRUE(va.extents.left == vb.extents.left && va.extents.right == vb.extents.right &&
                va.extents.bottom == vb.extents.bottom && va.extents.top == vb.extents.top);
    const SessionSlices &sa = a.slices, &sb = b.slices;
    EXPECT_TRUE(sa.sliceX == sb.sliceX && sa.sliceY == sb.sliceY && sa.sliceZ == sb.sliceZ);
    EXPECT_TRUE(sa.planes.frame == sb.planes.frame && sa.planes.topSpin == sb.planes.topSpin &&
                sa.planes.sideSpin == sb.planes.sideSpin &&
                sa.planes.frontSpin == sb.planes.frontSpin);
    EXPECT_EQ(sa.slabMode, sb.slabMode);
    EXPECT_EQ(sa.slabThickness, sb.slabThickness);
    EXPECT_TRUE(sameZoom(sa.topZoom, sb.topZoom) && sameZoom(sa.sideZoom, sb.sideZoom) &&
                sameZoom(sa.frontZoom, sb.frontZoom));
    EXPECT_EQ(sa.neurological, sb.neurological);
    EXPECT_EQ(sa.voxelsShown, sb.voxelsShown);
    EXPECT_EQ(sa.maximisedView, sb.maximisedView);
    EXPECT_EQ(a.clipping.clipState, b.clipping.clipState);
    EXPECT_EQ(a.clipping.clipView, b.clipping.clipView);
    EXPECT_TRUE(sameVector(a.clipping.clipPointA, b.clipping.clipPointA));
    EXPECT_TRUE(sameVector(a.clipping.clipPointB, b.clipping.clipPointB));
    EXPECT_EQ(a.window.shown, b.window.shown);
    EXPECT_EQ(a.window.shape, b.window.shape);
    EXPECT_EQ(a.window.window.low, b.window.window.low);
    EXPECT_EQ(a.window.window.high, b.window.window.high);
    const SessionOverlay &oa = a.overlay, &ob = b.overlay;
    EXPECT_TRUE(oa.path == ob.path && oa.series == ob.series && oa.labelTable == ob.labelTable);
    EXPECT_TRUE(oa.opacity == ob.opacity && oa.outlines == ob.outlines &&
                oa.colourMap == ob.colourMap);
    EXPECT_TRUE(oa.windowGiven == ob.windowGiven && oa.low == ob.low && oa.high == ob.high);
    EXPECT_EQ(a.measurements.rulers, b.measurements.rulers);
    EXPECT_EQ(a.measurements.ellipses, b.measurements.ellipses);
    // ASSERT ends this helper before the loop can index b past its size; the index streamed after
    // each check names the failing item.
    ASSERT_EQ(a.measurements.items.size(), b.measurements.items.size());
    for (std::size_t n = 0; n < a.measurements.items.size(); ++n) {
        const Measurement &ma = a.measurements.items[n], &mb = b.measurements.items[n];
        EXPECT_TRUE(ma.kind == mb.kind && ma.number == mb.number && ma.view == mb.view &&
                    ma.map == mb.map && ma.slice == mb.slice && ma.from == mb.from &&
                    ma.to == mb.to)
            << n;
    }
}

// A valid file with `replace` put in place of `find` (once).
std::string edited(const std::string& find, const std::string& replace)
{
    // Each call writes a fresh text from changedSession; only the first occurrence of find is
    // replaced, so find must be unique in that text or first where the edit is wanted.
    std::string text = sessionText(changedSession());
    const std::size_t at = text.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    return text.replace(at, find.size(), replace);
}

// The line of the text that holds `find`, from 1.
int lineOf(const std::string& text, const std::string& find)
{
    const std::size_t at = text.find(find);
    // Counts the newlines before the match and adds one: for text "{\n\"version\"" and find
    // "\"version\"" this gives 1 + 1 = 2.
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

} // namespace

TEST(Session, EveryFieldComesBackFromItsText)
{
    const Session saved = changedSession();
    Session read;
    // An empty reason means the read succeeded; reading into a default Session shows that every
    // field came from the text.
    ASSERT_EQ(readSession(sessionText(saved), MAX_DICHTE, read), "");
    expectEqual(read, saved);
}

TEST(Session, AMalformedFileIsRefusedWithItsLineAndTheSessionKept)
{
    // what labels the trace; line is the number the reason must begin with.
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* reason; // part of the reason
    };
    const std::string valid = sessionText(changedSession());
    // The text up to the "camera" key ends inside the open object, so the reader runs out on the
    // last line, one past the count of newlines.
    const std::string cut = valid.substr(0, valid.find("\"camera\""));
    // A file of one object holding `inner` in "slices", its lines as given.
    const auto slices = [](const std::string& inner) {
        return "{\n\"version\": 1,\n\"slices\": {\n" + inner + "}}\n";
    };
    // The expected line is where holding first occurs; the label and the reason are filled in by
    // refused.
    const auto at = [](const std::string& text, const std::string& holding) {
        return Case{"", text, lineOf(text, holding), ""};
    };
    const auto refused = [](const char* what, Case c, const char* reason) {
        c.what = what;
        c.reason = reason;
        return c;
    };
    const Case cases[] = {
        refused("not JSON", at(edited("\"shading\": true", "\"shading\": tru"), "\"shading\""),
                "invalid literal"),
        refused("cut short", {"", cut, 1 + int(std::count(cut.begin(), cut.end(), '\n')), ""},
                "unexpected end of input"),
        refused("empty", {"", "", 1, ""}, "unexpected end of input"),
        refused("not an object", {"", "[1, 2]\n", 1, ""}, "a JSON object"),
        refused("no version", {"", "{\n  \"rendering\": {}\n}\n", 1, ""}, "no \"version\""),
        refused("another version", at(edited("\"version\": 1", "\"version\": 2"), "\"version\""),
                "\"version\" must be 1"),
        refused("a text for a number",
                at(edited("\"sampleRate\": 333", "\"sampleRate\": \"fast\""), "\"sampleRate\""),
                "\"rendering.sampleRate\" must be a whole number from 10 to 1000"),
        refused("a number out of range",
                at(edited("\"sampleRate\": 333", "\"sampleRate\": 5000"), "\"sampleRate\""),
                "rendering.sampleRate"),
        refused("a fraction for a whole number",
                at(edited("\"series\": 3", "\"series\": 3.5"), "\"series\""), "dataSet.series"),
        refused("an unknown name",
                at(edited("\"enlarged\": \"front\"", "\"enlarged\": \"back\""), "\"enlarged\""),
                "one of \"none\", \"top\""),
        refused("a slice beyond the data",
                at(slices("\"position\": [1.5, 0.5, 0.5]"), "\"position\""),
                "\"slices.position[0]\" must be a number from 0 to 1"),
        refused("a point's colour out of range", at(edited("[1234, 200,", "[1234, 300,"), "[1234,"),
                "transferFunction.points[1][1]"),
        refused("points out of order",
                at("{\n\"version\": 1,\n\"transferFunction\": {\"points\": [[0, 0, 0, 0, 0],\n"
                   "[3000, 1, 1, 1, 1],\n[2000, 1, 1, 1, 1], [4096, 1, 1, 1, 1]]}}\n",
                   "[2000,"),
                "no lower than the point before"),
        refused("a function that stops short",
                at(edited("[4096, 255, 255, 255, 255]", "[4000, 1, 1, 1, 1]"), "\"points\""),
                "from density 0 to 4096"),
        refused("a plane that is no rotation",
                at(slices("\"planes\": {\"frame\":\n{\"rotation\": [[1, 0, 0], [0, 1, 0], [0, 1, "
                          "0]]}}"),
                   "{\"rotation\""),
                "\"slices.planes.frame.rotation\" must be a rotation"),
        refused("a camera no unit quaternion",
                at(edited("[0.5, -0.5, 0.5, 0.5]", "[0.5, 0.5, 0.5, 0.0]"), "[0.5, 0.5, 0.5, 0.0]"),
                "a unit quaternion"),
        refused("an object that is a number",
                at(edited("\"clipping\": {", "\"clipping\": 3, \"x\": {"), "\"clipping\""),
                "\"clipping\" must be an object"),
        refused("an unknown colour map", at(edited("\"Viridis\"", "\"Jet\""), "\"Jet\""),
                "one of \"Hot\""),
        refused("a measurement in the 3D view",
                at(edited("\"view\": \"front\"", "\"view\": \"volume\""), "\"volume\""),
                "\"top\", \"side\" or \"front\""),
        refused("nested too deep",
                {"", "{\"version\": 1, \"x\": " + std::string(40, '[') + "\n", 1, ""},
                "nested more than"),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a changed session, so a refusal that comes after some valid keys
        // must still leave every field as it was.
        Session session = changedSession();
        const std::string reason = readSession(c.text, MAX_DICHTE, session);
        // rfind from position 0 is a prefix test: the reason must begin with "line N: ".
        EXPECT_EQ(reason.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        expectEqual(session, changedSession());
    }
}

TEST(Session, MissingKeysKeepTheirValuesAndUnknownOnesAreIgnored)
{
    // comment, glow and the whole annotations object are unknown keys, glow and opacity with
    // values that fit no field, and the read must still succeed.
    const std::string text = R"({
  "version": 1,
  "comment": "written by hand",
  "rendering": {"shading": true, "glow": 3},
  "slices": {"zoom": {"side": {"scale": 3}}, "position": [0.25, 0.5, 0.75]},
  "annotations": {"opacity": [1, 2]}
})";
    // Starting from changedSession makes kept values differ from the defaults; shading is already
    // true there, so its line in expected changes nothing.
    Session read = changedSession();
    ASSERT_EQ(readSession(text, MAX_DICHTE, read), "");
    Session expected = changedSession();
    expected.volumeView.shading = true;
    // The whole number 3 reads as the float scale 3.
    expected.slices.sideZoom.scale = 3.0f;
    expected.slices.sliceX = 0.25f;
    expected.slices.sliceY = 0.5f;
    expected.slices.sliceZ = 0.75f;
    expectEqual(read, expected);
}

TEST(Session, TheDataSetLiesRelativeToTheSessionFolderWhereItIsUnderIt)
{
    struct Case {
        const char* dataSet;
        const char* written;
    };
    // Under the folder the path becomes relative, with its trailing slash kept; elsewhere it stays
    // absolute, as does /work/scansX, which starts with the folder's text but does not lie inside
    // it.
    const Case cases[] = {
        {"/work/scans/head.nii", "head.nii"},
        {"/work/scans/ct/0001/", "ct/0001/"},
        {"/work/other/head.nii", "/work/other/head.nii"},
        {"/work/scansX/head.nii", "/work/scansX/head.nii"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataSet);
        EXPECT_EQ(sessionDataSetPath(c.dataSet, "/work/scans"), c.written);
        // Resolving the written form against the same folder must give back the original path.
        EXPECT_EQ(resolvedDataSetPath(c.written, "/work/scans"), c.dataSet);
    }
    // An empty path stays empty rather than becoming the folder.
    EXPECT_EQ(resolvedDataSetPath("", "/work/scans"), "");
}
