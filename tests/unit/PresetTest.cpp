// Preset files: read from their text, converted through a data set's value scale into
// densities, offered by their units, and refused with their file and line when malformed.
#include "../../transfer/Preset.h"
#include "../../transfer/PresetFolder.h"
#include "../ConsoleCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using ::testing::HasSubstr;

namespace {

// The comment lines, the comment after 'HU' and the blank line check that the parser skips them;
// the point values ascend in HU.
const char* const BONE = "# bone\n"
                         "name CT bone\n"
                         "units HU   # Hounsfield\n"
                         "\n"
                         "point -1024 0 0 0 0\n"
                         "point 150 0 0 0 0\n"
                         "point 700 255 240 220 200\n";

// There is no name line here, so the name falls back to the one passed to parsePreset; all values
// are fractions 0..1.
const char* const BRAIN = "units fraction\n"
                          "projection maximum\n"
                          "point 0 0 0 0 0\n"
                          "point 0.5 200 100 50 100\n"
                          "point 1 255 255 255 255\n";

// A parse failure is reported without stopping the test, and its reason is printed; 'fallback'
// stands as the file name.
Preset parsed(const std::string& text)
{
    std::istringstream in(text);
    Preset preset;
    PresetError error;
    EXPECT_TRUE(parsePreset(in, "fallback", preset, error)) << error.reason;
    return preset;
}

// Only each point's density is kept, in list order, so the rows can compare positions apart from
// colours.
std::vector<std::int32_t> densities(const std::list<TransferFunktionPunkt>& punkte)
{
    std::vector<std::int32_t> d;
    for (const TransferFunktionPunkt& p : punkte)
        d.push_back(p.dichte);
    return d;
}

// A CT whose values -1024..3071 HU became samples 0..4095; an 8-bit file of 0..255 mapped onto
// 0..4095, its values occupying all of them.
ValueScale ctScale()
{
    // With the value at density 0 set to -1024 HU and one HU per density, a value v lies at
    // density v + 1024: 150 HU gives 1174 and 700 HU gives 1724.
    ValueScale scale;
    scale.hounsfield = true;
    scale.valueAtZero = -1024.0;
    scale.valuePerDensity = 1.0;
    scale.range = {0, 4095};
    return scale;
}

// This scale is not Hounsfield, so HU presets are not offered for it; 255 values spread over 4095
// densities.
ValueScale eightBitScale()
{
    ValueScale scale;
    scale.valuePerDensity = 255.0 / 4095.0;
    scale.range = {0, 4095};
    return scale;
}

} // namespace

TEST(Preset, ReadsNameUnitsProjectionAndPoints)
{
    const Preset bone = parsed(BONE);
    EXPECT_EQ(bone.name, "CT bone");
    EXPECT_EQ(bone.units, PresetUnits::Hounsfield);
    EXPECT_FALSE(bone.projection.has_value());
    ASSERT_EQ(bone.points.size(), 3u);
    EXPECT_EQ(bone.points[2].value, 700.0);
    // The last four numbers of a point line are its colour.
    EXPECT_EQ(bone.points[2].farbe, Farbe(255, 240, 220, 200));

    const Preset brain = parsed(BRAIN);
    EXPECT_EQ(brain.name, "fallback"); // no name line: the file's name
    EXPECT_EQ(brain.units, PresetUnits::Fraction);
    // The line 'projection maximum' is read as 1.
    EXPECT_EQ(brain.projection, 1);
}

TEST(Preset, ConvertsThroughTheDataSetsValueScale)
{
    const Preset bone = parsed(BONE), brain = parsed(BRAIN);
    struct Row {
        const char* what;
        // The row holds a reference, so bone and brain must outlive rows, as they do here.
        const Preset& preset;
        ValueScale scale;
        std::vector<std::int32_t> want;
    };
    ValueScale dim = eightBitScale();
    // With values only in 100..1100, the fractions map into that span: 0 to 100, 0.5 to 600 and 1
    // to 1100, and the end points at 0 and 4096 are added, giving five densities.
    dim.range = {100, 1100}; // the values occupy densities 100..1100 only
    // On the full range, 0.5 of 4095 is 2047.5 and becomes 2048; -1024 HU and fraction 0 both fall
    // on the end point at 0, so no separate point is added for them.
    const Row rows[] = {
        // HU + 1024; the first point lies on the end point at 0, the last point's colour holds
        // up to 4096.
        {"bone on a CT", bone, ctScale(), {0, 1174, 1724, 4096}},
        {"fractions of a CT's range", brain, ctScale(), {0, 2048, 4095, 4096}},
        {"fractions of 8-bit data", brain, eightBitScale(), {0, 2048, 4095, 4096}},
        {"fractions of dim data", brain, dim, {0, 100, 600, 1100, 4096}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // 4096 is the density of the closing end point, which every row ends with.
        EXPECT_EQ(densities(presetPunkte(row.preset, row.scale, 4096)), row.want);
    }
    // The last point's colour holds above it; the end point at 0 has the first's.
    const std::list<TransferFunktionPunkt> punkte = presetPunkte(bone, ctScale(), 4096);
    EXPECT_EQ(punkte.back().farbe, Farbe(255, 240, 220, 200));
    // The first bone point is colourless, so the end point at 0 copies (0, 0, 0, 0).
    EXPECT_EQ(punkte.front().farbe, Farbe(0, 0, 0, 0));

    // Hounsfield presets only for Hounsfield data; fractions for any.
    EXPECT_TRUE(presetOffered(bone, ctScale()));
    // Bone is in HU and the eight-bit scale is not Hounsfield, so it is withheld.
    EXPECT_FALSE(presetOffered(bone, eightBitScale()));
    EXPECT_TRUE(presetOffered(brain, eightBitScale()));
}

TEST(Preset, MalformedFilesAreLeftOutNamingFileAndLine)
{
    struct Row {
        const char* file;
        const char* text;
        const char* message; // on standard error
    };
    const Row rows[] = {
        {"keyword.preset", "units HU\npoint 0 0 0 0 0\ncolour 1 2 3\n",
         "keyword.preset', line 3: unknown keyword 'colour'"},
        {"count.preset", "units HU\npoint 0 0 0 0\n", "count.preset', line 2: a point needs"},
        {"number.preset", "units HU\npoint x 0 0 0 0\n", "number.preset', line 2: 'x' is not"},
        {"colour.preset", "units HU\npoint 0 0 256 0 0\n",
         "colour.preset', line 2: colour values are whole numbers 0..255"},
        {"units.preset", "units kelvin\npoint 0 0 0 0 0\n",
         "units.preset', line 1: the units are 'HU' or 'fraction'"},
        {"late.preset", "point 0 0 0 0 0\nunits HU\n",
         "late.preset', line 1: a 'units' line must come before the points"},
        {"order.preset", "units HU\npoint 10 0 0 0 0\n# fine\npoint 5 0 0 0 0\n",
         "order.preset', line 4: the points' values must not descend"},
        {"projection.preset", "units HU\nprojection sideways\npoint 0 0 0 0 0\n",
         "projection.preset', line 2: the projection is 'additive' or 'maximum'"},
        {"empty.preset", "# nothing\nunits HU\n", "empty.preset': it holds no points"},
    };
    // The folder is cleared first, so files left from an earlier run cannot add presets or
    // messages.
    const std::filesystem::path folder = ::testing::TempDir() + "presets-malformed";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const Row& row : rows)
        std::ofstream(folder / row.file) << row.text;
    std::ofstream(folder / "good.preset") << BONE;
    // This file yields neither a preset nor a message: the count of one preset and of one error
    // line per row below depends on that.
    std::ofstream(folder / "notes.txt") << "not a preset";

    ConsoleCapture console;
    const std::vector<Preset> presets = readPresetFolder(folder.string());
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, "CT bone");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_THAT(console.err(), HasSubstr(row.message));
    }
    // One line each, saying what becomes of the file.
    const std::string err = console.err();
    // The count is exactly one newline per malformed row, so the good file and notes.txt add no
    // lines.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), std::ptrdiff_t(std::size(rows)));
    EXPECT_THAT(console.err(), HasSubstr("; it is left out of the list.\n"));

    // A folder that is not there: one line, no presets.
    ConsoleCapture missing;
    EXPECT_TRUE(readPresetFolder((folder / "none").string()).empty());
    EXPECT_THAT(missing.err(), HasSubstr("No presets: the folder '"));
    std::filesystem::remove_all(folder);
}

TEST(Preset, InstalledPresetsAreAllReadable)
{
    ConsoleCapture console;
    // Every file shipped in the source tree's presets folder must parse without a message;
    // IsSupersetOf still allows further presets besides those named.
    const std::vector<Preset> presets = readPresetFolder(NIMBARA_SOURCE_DIR "/presets");
    EXPECT_EQ(console.err(), "");
    std::vector<std::string> names;
    for (const Preset& preset : presets)
        names.push_back(preset.name);
    EXPECT_THAT(names, ::testing::IsSupersetOf({"Ramp", "CT bone", "CT soft tissue", "CT lung",
                                                "CT vessels", "MR brain"}));
}
