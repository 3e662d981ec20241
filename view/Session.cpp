// A session's value and its JSON text; see Session.h.
#include "Session.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The names the file gives to the values of the enumerations, indexed by their values.
const std::vector<std::string> PROJECTION_NAMES = {"additive", "maximum"};
// Each list is indexed by the enumeration's numeric value, so its order must match the
// enumeration. Writing looks names up with at(), and reading turns a name's position back into the
// value.
const std::vector<std::string> SLAB_NAMES = {"off", "maximum", "minimum", "mean"};
const std::vector<std::string> VIEW_NAMES = {"none", "top", "volume", "side", "front"};
const std::vector<std::string> COLOUR_MAP_NAMES = {"Hot", "Cool", "Viridis", "Grey"};
const std::vector<std::string> MEASUREMENT_NAMES = {"ruler", "ellipse"};
const std::vector<std::string> CLIP_NAMES = {
    "none", "pickFirstA", "pickSecondA", "pickFirstB", "pickSecondB", "bothPicked", "on"};

// Deeper nesting than this refuses the text before it is held as values: a few bytes of
// brackets would otherwise take far more memory as nested values.
const int MAX_DEPTH = 16;
// How far a rotation's rows may be from unit length and square to each other, and a unit
// quaternion from unit length; a component may exceed 1 by as much through rounding.
const double ROTATION_TOLERANCE = 1e-4;
// This bounds each component when rotations and quaternions are read. For example, 1.00005 is
// still accepted where a unit row has been rounded.
const double UNIT = 1.0 + ROTATION_TOLERANCE;
// Bounds of lengths and positions that no data set reaches, mm or view units.
const double FAR = 1e7;

// ---- Writing

Json numbers(std::initializer_list<double> values)
{
    // Builds a flat JSON array. writeJson keeps an array like this on one line.
    Json array = Json::array();
    for (double v : values)
        array.push_back(v);
    return array;
}

// Each point is written as [density, red, green, blue, opacity], in the list's order. readPoints
// reads this same layout and checks the order.
Json pointsJson(const std::list<TransferFunktionPunkt>& punkte)
{
    Json points = Json::array();
    for (const TransferFunktionPunkt& p : punkte)
        points.push_back(
            Json::array({p.dichte, p.farbe.red, p.farbe.green, p.farbe.blue, p.farbe.alfa}));
    return points;
}

Json vectorJson(const Vector3& v)
{
    return numbers({v.getX(), v.getY(), v.getZ()});
}

// Writes rows as three arrays and the shift as one. readMap reads back both members under the same
// names.
Json mapJson(const RigidMap& map)
{
    Json rows = Json::array();
    for (const Point3& row : map.rotation)
        rows.push_back(numbers({row[0], row[1], row[2]}));
    return {{"rotation", rows}, {"shift", numbers({map.shift[0], map.shift[1], map.shift[2]})}};
}

Json zoomJson(const SliceZoom& zoom)
{
    return {{"scale", zoom.scale}, {"pan", numbers({zoom.panH, zoom.panV})}};
}

// An array counts as plain when none of its elements is an object or an array. An empty array also
// counts, since none_of over nothing is true.
bool scalarArray(const Json& value)
{
    return value.is_array() && std::none_of(value.begin(), value.end(),
                                            [](const Json& e) { return e.is_structured(); });
}

// Pretty text, one member or element a line, except that an array of plain values stays on one
// line: a point of the transfer function, a position, a rotation's row.
void writeJson(std::ostringstream& out, const Json& value, int indent)
{
    // Keys go through Json(key).dump() so that they are quoted and escaped. An empty object falls
    // to the last branch and prints "{}". An empty array takes the one-line branch and prints
    // "[]".
    const std::string inner(std::size_t(indent + 2), ' ');
    if (value.is_object() && !value.empty()) {
        out << "{\n";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out << (first ? "" : ",\n") << inner << Json(key).dump() << ": ";
            writeJson(out, member, indent + 2);
            first = false;
        }
        out << "\n" << std::string(std::size_t(indent), ' ') << "}";
    } else if (value.is_array() && !value.empty() && !scalarArray(value)) {
        out << "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out << (i ? ",\n" : "") << inner;
            writeJson(out, value[i], indent + 2);
        }
        out << "\n" << std::string(std::size_t(indent), ' ') << "]";
    } else if (value.is_array()) {
        out << "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            out << (i ? ", " : "") << value[i].dump();
        out << "]";
    } else {
        out << value.dump();
    }
}

// ---- Finding lines

// The text's characters for the parser, noting how far it has read.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Each increment writes the new position through `furthest`, which points into the LineFinder.
    // That field therefore always shows how far the parser has read. Equality compares only `at`.
    const char* at;
    const char** furthest; // one past the last character read

    reference operator*() const { return *at; }
    CountingIterator& operator++()
    {
        *furthest = ++at;
        return *this;
    }
    bool operator==(const CountingIterator& o) const { return at == o.at; }
    bool operator!=(const CountingIterator& o) const { return at != o.at; }
};

// The line of a byte offset of `text`, from 1.
int lineAt(const std::string& text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

// A walk through the text's values that finds the line of the value at JSON pointer `target`,
// the place and reason of a syntax error, and nesting deeper than MAX_DEPTH.
class LineFinder : public nlohmann::json_sax<Json> {
public:
    // The text is held by reference, so it must outlive the finder. readSession's text does
    // outlive it, since it spans both walks.
    LineFinder(const std::string& text, std::string target)
        : text(text), furthest(text.data()), target(std::move(target))
    {
    }

    // Empty when the text is JSON nested no deeper than MAX_DEPTH; otherwise "line N: reason".
    std::string walk()
    {
        // Both iterators share `furthest`, so reading through either one advances the same count.
        const CountingIterator first{text.data(), &furthest};
        const CountingIterator last{text.data() + text.size(), &furthest};
        // Every event below returns true except parse_error and a refused open, so returning false
        // stops the walk at the first fault.
        Json::sax_parse(first, last, this);
        return error;
    }
    int targetLine() const { return line; }

    // Every scalar value goes through value(). It notes the line when this value's pointer is the
    // target, then counts the value as one element of an enclosing array.
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& name) override
    {
        // The pointer is built by plain concatenation, just as Field::member builds its pointer.
        // Because both are built the same way, a Refusal's pointer matches the walk's pointer.
        path.back().key = "/" + name;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    // `byte` is where the parser stopped. Stepping back one character keeps a newline read just
    // before that point from counting toward the line.
    bool parse_error(std::size_t byte, const std::string&,
                     const nlohmann::detail::exception& e) override
    {
        // The library's message names the place by line and column already; the reason follows
        // the column's number.
        std::string reason = e.what();
        // A message that names no column is searched for ": " from its start. A message with no ":
        // " at all is kept whole.
        const std::size_t column = reason.find("column ");
        const std::size_t colon = reason.find(": ", column == std::string::npos ? 0 : column);
        if (colon != std::string::npos)
            reason = reason.substr(colon + 2);
        error = "line " + std::to_string(lineAt(text, byte == 0 ? 0 : byte - 1)) + ": " + reason;
        return false;
    }

private:
    // This is one container that is open on the way to the current value, giving one step of the
    // JSON pointer.
    struct Level {
        bool array;
        std::string key;   // "/name" of the member being read, in an object
        std::size_t index; // of the next element, in an array
    };

    // The line of the token just read: the parser reads one character beyond a number, which
    // is left out.
    int currentLine() const
    {
        const std::size_t read = std::size_t(furthest - text.data());
        return lineAt(text, read == 0 ? 0 : read - 1);
    }
    std::string pointer()
    {
        // The root has an empty path, so its pointer is "". That matches the empty pointer of a
        // refusal that names the whole text.
        std::string p;
        for (Level& level : path)
            p += level.array ? "/" + std::to_string(level.index) : level.key;
        return p;
    }
    bool value()
    {
        if (pointer() == target)
            line = currentLine();
        if (!path.empty() && path.back().array)
            ++path.back().index;
        return true;
    }
    bool open(bool array)
    {
        // `path` holds one Level for each open container. With MAX_DEPTH at 16, opening a 17th
        // nested container is refused before the parser builds anything more.
        if (int(path.size()) >= MAX_DEPTH) {
            error = "line " + std::to_string(currentLine()) + ": nested more than " +
                    std::to_string(MAX_DEPTH) + " deep";
            return false;
        }
        // A container's line is noted before it is pushed, while the pointer is still its own and
        // not that of its first member.
        if (pointer() == target)
            line = currentLine();
        path.push_back({array, std::string(), 0});
        return true;
    }
    bool close()
    {
        // Closing a container ends one value of its parent, so an enclosing array moves on to its
        // next index, just as value() does.
        path.pop_back();
        if (!path.empty() && path.back().array)
            ++path.back().index;
        return true;
    }

    const std::string& text;
    const char* furthest;
    std::string target;
    std::vector<Level> path;
    std::string error;
    int line = 1;
};

// ---- Reading

// A value that refuses the text: its JSON pointer and the reason.
struct Refusal {
    // Thrown out of any reader and caught only in readSession. An empty pointer there names the
    // whole text.
    std::string pointer;
    std::string reason;
};

// A value of the text with its place: its JSON pointer, and its name as messages give it
// ("slices.zoom.top.scale", "transferFunction.points[3]").
class Field {
public:
    // The Json is held by reference, so it must outlive every Field made from it. In readSession,
    // `root` lives through readAll.
    Field(const Json& value, std::string pointer, std::string name)
        : value(value), pointer(std::move(pointer)), name(std::move(name))
    {
    }

    [[noreturn]] void refuse(const std::string& what) const
    {
        throw Refusal{pointer, "\"" + name + "\" must be " + what};
    }

    // The member `key` of this object, when it has one.
    std::optional<Field> member(const std::string& key) const
    {
        // A missing member is not an error. The with() calls then leave that part of the session
        // as it was, so every member of the file is optional.
        if (!value.is_object())
            refuse("an object");
        const auto found = value.find(key);
        if (found == value.end())
            return std::nullopt;
        return Field(*found, pointer + "/" + key, name.empty() ? key : name + "." + key);
    }

    // The elements of this array, which must hold `low` to `high` of them.
    std::vector<Field> elements(std::size_t low, std::size_t high, const std::string& what) const
    {
        // Element names extend the parent's name, e.g. "transferFunction.points[3]". The pointers
        // add "/3" in the same way.
        if (!value.is_array() || value.size() < low || value.size() > high)
            refuse(what);
        std::vector<Field> fields;
        for (std::size_t i = 0; i < value.size(); ++i)
            fields.emplace_back(value[i], pointer + "/" + std::to_string(i),
                                name + "[" + std::to_string(i) + "]");
        return fields;
    }

    double number(double low, double high) const
    {
        // Integers count as numbers here too. The negated test refuses any value that fails either
        // bound.
        if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high))
            refuse(rangeText("a number", low, high));
        return value.get<double>();
    }
    int whole(int low, int high) const
    {
        // Only JSON integers pass: 2.0 is refused because the parser holds it as a float.
        if (!value.is_number_integer() || value.get<long long>() < low ||
            value.get<long long>() > high)
            refuse(rangeText("a whole number", low, high));
        return int(value.get<long long>());
    }
    bool boolean() const
    {
        if (!value.is_boolean())
            refuse("true or false");
        return value.get<bool>();
    }
    std::string text() const
    {
        if (!value.is_string())
            refuse("a text");
        return value.get<std::string>();
    }
    // The index of this text among `names`.
    int choice(const std::vector<std::string>& names) const
    {
        // A value that is not a string never matches, so it gets the same refusal. For SLAB_NAMES
        // that refusal reads: must be one of "off", "maximum", "minimum", "mean".
        for (std::size_t i = 0; i < names.size(); ++i)
            if (value.is_string() && value.get<std::string>() == names[i])
                return int(i);
        std::string list;
        for (const std::string& n : names)
            list += (list.empty() ? "\"" : ", \"") + n + "\"";
        refuse("one of " + list);
    }
    // `count` numbers, each within low..high.
    std::vector<double> numbers(std::size_t count, double low, double high) const
    {
        // The count is checked exactly, before any element's range is checked.
        const std::string what = std::to_string(count) + " numbers";
        std::vector<double> read;
        for (const Field& e : elements(count, count, what))
            read.push_back(e.number(low, high));
        return read;
    }

private:
    // The bounds use the stream's default format, so FAR appears as "1e+07" in messages.
    static std::string rangeText(const std::string& kind, double low, double high)
    {
        std::ostringstream text;
        text << kind << " from " << low << " to " << high;
        return text.str();
    }

    const Json& value;
    std::string pointer;
    std::string name;
};

// Runs `read` on member `key` of `object` when it has one.
template <typename Read> void with(const Field& object, const std::string& key, Read read)
{
    // A reader runs only when the member is present. Whatever it throws propagates to readSession.
    if (const std::optional<Field> member = object.member(key))
        read(*member);
}

std::list<TransferFunktionPunkt> readPoints(const Field& field, std::int32_t maxDichte)
{
    std::list<TransferFunktionPunkt> punkte;
    // Densities must not decrease along the list. The list must also start at density 0 and end at
    // maxDichte. For example, with maxDichte 4095, the list [[0,...],[4095,...]] is accepted,
    // while a list starting at 10 is refused. Requiring at least two elements ensures front() and
    // back() exist.
    for (const Field& point : field.elements(2, 65535, "a list of 2 to 65535 points")) {
        const std::vector<Field> values =
            point.elements(5, 5, "a point: [density, red, green, blue, opacity]");
        const int dichte = values[0].whole(0, maxDichte);
        if (!punkte.empty() && dichte < punkte.back().dichte)
            point.refuse("at a density no lower than the point before it");
        punkte.emplace_back(Farbe(values[1].whole(0, 255), values[2].whole(0, 255),
                                  values[3].whole(0, 255), values[4].whole(0, 255)),
                            dichte);
    }
    if (punkte.front().dichte != 0 || punkte.back().dichte != maxDichte)
        field.refuse("a list of points from density 0 to " + std::to_string(maxDichte));
    return punkte;
}

Vector3 readVector(const Field& field, double low, double high)
{
    // The numbers are narrowed to float, since Vector3 holds floats.
    const std::vector<double> v = field.numbers(3, low, high);
    return Vector3(float(v[0]), float(v[1]), float(v[2]));
}

void readMap(const Field& field, RigidMap& map)
{
    // The rows are copied into the map before they are checked. Only the copy of the session
    // inside readSession sees a rotation that is refused.
    with(field, "rotation", [&](const Field& f) {
        const std::vector<Field> rows = f.elements(3, 3, "3 rows of 3 numbers");
        for (std::size_t r = 0; r < 3; ++r) {
            const std::vector<double> row = rows[r].numbers(3, -UNIT, UNIT);
            std::copy(row.begin(), row.end(), map.rotation[r].begin());
        }
        // Each pair of rows is checked. The dot product must be within ROTATION_TOLERANCE of 1 for
        // a row with itself and of 0 for two different rows.
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t s = 0; s < 3; ++s)
                if (std::abs(dot(map.rotation[r], map.rotation[s]) - (r == s ? 1.0 : 0.0)) >
                    ROTATION_TOLERANCE)
                    f.refuse("a rotation: rows of unit length, square to each other");
        // For orthonormal rows, (r0 × r1) · r2 is about +1 or -1. A negative value means the rows
        // form a mirroring.
        if (dot(cross(map.rotation[0], map.rotation[1]), map.rotation[2]) < 0.0)
            f.refuse("a rotation, not a mirroring");
    });
    with(field, "shift", [&](const Field& f) {
        const std::vector<double> shift = f.numbers(3, -FAR, FAR);
        std::copy(shift.begin(), shift.end(), map.shift.begin());
    });
}

void readZoom(const Field& field, SliceZoom& zoom)
{
    // The scale may not fall below MIN_SLICE_SCALE. Each member can be given alone.
    with(field, "scale",
         [&](const Field& f) { zoom.scale = float(f.number(MIN_SLICE_SCALE, FAR)); });
    with(field, "pan", [&](const Field& f) {
        const std::vector<double> pan = f.numbers(2, -FAR, FAR);
        zoom.panH = float(pan[0]);
        zoom.panV = float(pan[1]);
    });
}

// Each concern's object of the file, read into its part of the session.

void readDataSet(const Field& field, SessionDataSet& dataSet)
{
    with(field, "path", [&](const Field& f) { dataSet.path = f.text(); });
    with(field, "series", [&](const Field& f) { dataSet.series = f.whole(0, 1000000); });
}

void readRendering(const Field& field, SessionVolumeView& view)
{
    with(field, "projection",
         [&](const Field& f) { view.projectionMode = f.choice(PROJECTION_NAMES); });
    with(field, "shading", [&](const Field& f) { view.shading = f.boolean(); });
    // The rate must be a whole number from 10 to 1000.
    with(field, "sampleRate", [&](const Field& f) { view.samplesPerUnit = f.whole(10, 1000); });
}

void readCamera(const Field& field, SessionVolumeView& view)
{
    with(field, "rotation", [&](const Field& f) {
        const std::vector<double> q = f.numbers(4, -UNIT, UNIT);
        // For example, [0.7071, 0.7071, 0, 0] has a squared length of 0.99998 and passes. [1, 1,
        // 0, 0] has a squared length of 2 and is refused.
        if (std::abs(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] - 1.0) >
            ROTATION_TOLERANCE)
            f.refuse("a unit quaternion [w, x, y, z]");
        view.rotation = {float(q[0]), float(q[1]), float(q[2]), float(q[3])};
    });
    with(field, "extents", [&](const Field& f) {
        const std::vector<double> e = f.numbers(4, -FAR, FAR);
        // The order is [left, right, bottom, top]. An extent of zero width or height is refused.
        if (!(e[0] < e[1] && e[2] < e[3]))
            f.refuse("[left, right, bottom, top], left below right and bottom below top");
        view.extents = {float(e[0]), float(e[1]), float(e[2]), float(e[3])};
    });
}

void readSlices(const Field& field, SessionSlices& slices)
{
    with(field, "position", [&](const Field& f) {
        // Each slice position is a fraction of the data's extent, from 0 to 1.
        const Vector3 p = readVector(f, 0.0, 1.0);
        slices.sliceX = p.getX();
        slices.sliceY = p.getY();
        slices.sliceZ = p.getZ();
    });
    with(field, "planes", [&](const Field& planes) {
        // Each of the four maps is optional on its own, and each is checked as readMap checks it.
        with(planes, "frame", [&](const Field& f) { readMap(f, slices.planes.frame); });
        with(planes, "topSpin", [&](const Field& f) { readMap(f, slices.planes.topSpin); });
        with(planes, "sideSpin", [&](const Field& f) { readMap(f, slices.planes.sideSpin); });
        with(planes, "frontSpin", [&](const Field& f) { readMap(f, slices.planes.frontSpin); });
    });
    with(field, "slab", [&](const Field& slab) {
        with(slab, "mode",
             [&](const Field& f) { slices.slabMode = SlabMode(f.choice(SLAB_NAMES)); });
        with(slab, "thickness",
             [&](const Field& f) { slices.slabThickness = float(f.number(1e-6, FAR)); });
    });
    with(field, "zoom", [&](const Field& zoom) {
        with(zoom, "top", [&](const Field& f) { readZoom(f, slices.topZoom); });
        with(zoom, "side", [&](const Field& f) { readZoom(f, slices.sideZoom); });
        with(zoom, "front", [&](const Field& f) { readZoom(f, slices.frontZoom); });
    });
    with(field, "neurological", [&](const Field& f) { slices.neurological = f.boolean(); });
    with(field, "voxels", [&](const Field& f) { slices.voxelsShown = f.boolean(); });
    // "none" is allowed here, which leaves no view enlarged.
    with(field, "enlarged",
         [&](const Field& f) { slices.maximisedView = ViewId(f.choice(VIEW_NAMES)); });
}

void readClipping(const Field& field, SessionClipping& clipping)
{
    with(field, "state",
         [&](const Field& f) { clipping.clipState = ClipState(f.choice(CLIP_NAMES)); });
    with(field, "view", [&](const Field& f) { clipping.clipView = ViewId(f.choice(VIEW_NAMES)); });
    // Texture coordinates; a pick in a turned plane may lie beyond the data's box.
    with(field, "a", [&](const Field& f) { clipping.clipPointA = readVector(f, -FAR, FAR); });
    with(field, "b", [&](const Field& f) { clipping.clipPointB = readVector(f, -FAR, FAR); });
}

void readWindow(const Field& field, std::int32_t maxDichte, SessionWindow& window)
{
    // The window counts as shown as soon as the object is present. reach is four times maxDichte,
    // so maxDichte 4095 gives bounds of ±16380.
    window.shown = true;
    const double reach = 4.0 * maxDichte;
    with(field, "low", [&](const Field& f) { window.window.low = f.number(-reach, reach); });
    with(field, "high", [&](const Field& f) { window.window.high = f.number(-reach, reach); });
    // This is checked after both values are read, so a value the file leaves out is compared as
    // the session already held it.
    if (window.window.high < window.window.low)
        field.refuse("a window whose \"low\" is not above its \"high\"");
    with(field, "shape", [&](const Field& f) { window.shape = readPoints(f, maxDichte); });
    // A shape from the session that is already held is enough. The file must give one only when
    // none is held.
    if (window.shape.empty())
        field.refuse("a window with a \"shape\"");
}

void readOverlay(const Field& field, SessionOverlay& overlay)
{
    with(field, "path", [&](const Field& f) { overlay.path = f.text(); });
    with(field, "series", [&](const Field& f) { overlay.series = f.whole(0, 1000000); });
    with(field, "labelTable", [&](const Field& f) { overlay.labelTable = f.text(); });
    with(field, "opacity", [&](const Field& f) { overlay.opacity = float(f.number(0.0, 1.0)); });
    with(field, "outlines", [&](const Field& f) { overlay.outlines = f.boolean(); });
    with(field, "colourMap",
         [&](const Field& f) { overlay.colourMap = ColourMap(f.choice(COLOUR_MAP_NAMES)); });
    with(field, "window", [&](const Field& f) {
        // windowGiven records that the file gave the pair. sessionText writes the window back only
        // when this is set.
        const std::vector<double> window = f.numbers(2, -1e300, 1e300);
        overlay.windowGiven = true;
        overlay.low = window[0];
        overlay.high = window[1];
    });
}

Point3 readPoint(const Field& field)
{
    const std::vector<double> p = field.numbers(3, -FAR, FAR);
    return {p[0], p[1], p[2]};
}

void readMeasurements(const Field& field, MeasurementState& state)
{
    // These counters are read independently of the items.
    with(field, "rulers", [&](const Field& f) { state.rulers = f.whole(0, 1 << 30); });
    with(field, "ellipses", [&](const Field& f) { state.ellipses = f.whole(0, 1 << 30); });
    with(field, "items", [&](const Field& items) {
        // The file's list replaces the held measurements rather than adding to them. An empty list
        // clears them.
        state.items.clear();
        for (const Field& item : items.elements(0, 100000, "a list of measurements")) {
            // Each item starts as a default Measurement, and only the members present in the file
            // change it.
            Measurement m;
            with(item, "kind",
                 [&](const Field& f) { m.kind = MeasurementKind(f.choice(MEASUREMENT_NAMES)); });
            with(item, "number", [&](const Field& f) { m.number = f.whole(0, 1 << 30); });
            with(item, "view", [&](const Field& f) {
                m.view = ViewId(f.choice(VIEW_NAMES));
                // A measurement belongs to one of the three slice views, so "none" and "volume"
                // are refused.
                if (m.view == NoView || m.view == VolumeView)
                    f.refuse("\"top\", \"side\" or \"front\"");
            });
            with(item, "map", [&](const Field& f) { readMap(f, m.map); });
            with(item, "slice", [&](const Field& f) { m.slice = float(f.number(-FAR, FAR)); });
            with(item, "from", [&](const Field& f) { m.from = readPoint(f); });
            with(item, "to", [&](const Field& f) { m.to = readPoint(f); });
            state.items.push_back(m);
        }
    });
}

void readAll(const Field& root, std::int32_t maxDichte, Session& session)
{
    // Only the version is required, and it must equal SESSION_VERSION exactly. Every section after
    // it is optional and is read in this order.
    const std::optional<Field> version = root.member("version");
    if (!version)
        throw Refusal{"", "no \"version\": not a session file"};
    if (version->whole(0, 1 << 30) != SESSION_VERSION)
        version->refuse(std::to_string(SESSION_VERSION) + ", the version this program reads");
    with(root, "dataSet", [&](const Field& f) { readDataSet(f, session.dataSet); });
    with(root, "transferFunction", [&](const Field& f) {
        with(f, "points", [&](const Field& p) { session.transfer = readPoints(p, maxDichte); });
    });
    with(root, "rendering", [&](const Field& f) { readRendering(f, session.volumeView); });
    with(root, "camera", [&](const Field& f) { readCamera(f, session.volumeView); });
    with(root, "slices", [&](const Field& f) { readSlices(f, session.slices); });
    with(root, "clipping", [&](const Field& f) { readClipping(f, session.clipping); });
    with(root, "window", [&](const Field& f) { readWindow(f, maxDichte, session.window); });
    with(root, "overlay", [&](const Field& f) { readOverlay(f, session.overlay); });
    with(root, "measurements", [&](const Field& f) { readMeasurements(f, session.measurements); });
}

} // namespace

std::string sessionText(const Session& s)
{
    const SessionVolumeView& v = s.volumeView;
    const SessionSlices& sl = s.slices;
    const SessionClipping& c = s.clipping;
    // ordered_json keeps insertion order, so members are written in the order they are added here.
    // at() throws std::out_of_range for an enumeration value that has no name.
    Json root = {{"version", SESSION_VERSION}};
    root["dataSet"] = {{"path", s.dataSet.path}, {"series", s.dataSet.series}};
    root["transferFunction"] = {{"points", pointsJson(s.transfer)}};
    root["rendering"] = {{"projection", PROJECTION_NAMES.at(std::size_t(v.projectionMode))},
                         {"shading", v.shading},
                         {"sampleRate", v.samplesPerUnit}};
    root["camera"] = {
        {"rotation", numbers({v.rotation.w, v.rotation.x, v.rotation.y, v.rotation.z})},
        {"extents", numbers({v.extents.left, v.extents.right, v.extents.bottom, v.extents.top})}};
    root["slices"] = {
        {"position", numbers({sl.sliceX, sl.sliceY, sl.sliceZ})},
        {"planes",
         {{"frame", mapJson(sl.planes.frame)},
          {"topSpin", mapJson(sl.planes.topSpin)},
          {"sideSpin", mapJson(sl.planes.sideSpin)},
          {"frontSpin", mapJson(sl.planes.frontSpin)}}},
        {"slab",
         {{"mode", SLAB_NAMES.at(std::size_t(sl.slabMode))}, {"thickness", sl.slabThickness}}},
        {"zoom",
         {{"top", zoomJson(sl.topZoom)},
          {"side", zoomJson(sl.sideZoom)},
          {"front", zoomJson(sl.frontZoom)}}},
        {"neurological", sl.neurological},
        {"voxels", sl.voxelsShown},
        {"enlarged", VIEW_NAMES.at(std::size_t(sl.maximisedView))}};
    root["clipping"] = {{"state", CLIP_NAMES.at(std::size_t(c.clipState))},
                        {"view", VIEW_NAMES.at(std::size_t(c.clipView))},
                        {"a", vectorJson(c.clipPointA)},
                        {"b", vectorJson(c.clipPointB)}};
    // Each optional section is written under the same condition that reading restores: the window
    // when it is shown, the overlay when it has a path, and the overlay's window when windowGiven
    // is set.
    if (s.window.shown)
        root["window"] = {{"low", s.window.window.low},
                          {"high", s.window.window.high},
                          {"shape", pointsJson(s.window.shape)}};
    const SessionOverlay& o = s.overlay;
    if (!o.path.empty()) {
        root["overlay"] = {{"path", o.path},
                           {"series", o.series},
                           {"labelTable", o.labelTable},
                           {"opacity", o.opacity},
                           {"outlines", o.outlines},
                           {"colourMap", COLOUR_MAP_NAMES.at(std::size_t(o.colourMap))}};
        if (o.windowGiven)
            root["overlay"]["window"] = numbers({o.low, o.high});
    }
    Json items = Json::array();
    for (const Measurement& m : s.measurements.items)
        items.push_back({{"kind", MEASUREMENT_NAMES.at(std::size_t(m.kind))},
                         {"number", m.number},
                         {"view", VIEW_NAMES.at(std::size_t(m.view))},
                         {"map", mapJson(m.map)},
                         {"slice", m.slice},
                         {"from", numbers({m.from[0], m.from[1], m.from[2]})},
                         {"to", numbers({m.to[0], m.to[1], m.to[2]})}});
    root["measurements"] = {
        {"rulers", s.measurements.rulers}, {"ellipses", s.measurements.ellipses}, {"items", items}};
    std::ostringstream out;
    writeJson(out, root, 0);
    // The text ends with a newline after the closing brace.
    out << "\n";
    return out.str();
}

std::string readSession(const std::string& text, std::int32_t maxDichte, Session& session)
{
    // The first walk checks the syntax and the depth before anything is parsed into values. Its
    // empty target simply matches the root.
    if (std::string error = LineFinder(text, std::string()).walk(); !error.empty())
        return error;
    // Exceptions are turned off. Any text that reaches this point has already parsed cleanly in
    // the walk.
    const Json root = Json::parse(text, nullptr, false);
    // All reading happens on a copy, so a refusal part way through leaves the caller's session
    // untouched. Only complete success assigns the copy.
    Session read = session;
    try {
        if (!root.is_object())
            throw Refusal{"", "a session is a JSON object"};
        readAll(Field(root, "", ""), maxDichte, read);
    } catch (const Refusal& refusal) {
        // The second walk looks for the refused value's pointer to give its line. The empty
        // pointer gives the root's line.
        LineFinder finder(text, refusal.pointer);
        finder.walk();
        return "line " + std::to_string(finder.targetLine()) + ": " + refusal.reason;
    }
    session = std::move(read);
    // An empty text means success.
    return std::string();
}

std::string sessionDataSetPath(const std::string& dataSet, const std::string& sessionFolder)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(dataSet).lexically_normal();
    // For example, a data set "/scans/a/b.nii" with the folder "/scans" gives "a/b.nii". With the
    // folder "/other", the result starts with "..", so the normalised path "/scans/a/b.nii" is
    // kept.
    const fs::path relative = data.lexically_relative(fs::path(sessionFolder).lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        return data.string();
    return relative.string();
}

std::string resolvedDataSetPath(const std::string& path, const std::string& sessionFolder)
{
    namespace fs = std::filesystem;
    // An empty path stays empty. Otherwise the path is joined to the session folder. Under
    // std::filesystem's /, an absolute path replaces the folder.
    if (path.empty())
        return path;
    return (fs::path(sessionFolder) / path).lexically_normal().string();
}
