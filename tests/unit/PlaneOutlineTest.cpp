// The outline of a plane in the data's box: the corners where it cuts the box, each once, in
// order round the outline, and none where it misses the box or only touches it.
#include "../../view/SlicePlanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A box of unequal sides, so that mm and texture coordinates differ along every axis.
const Point3 BOX = {20.0, 10.0, 5.0};

// The plane whose texture coordinates c satisfy w . c = level, in mm: the normal w / BOX.
struct PlaneCase {
    const char* name;
    Point3 weights;
    double level;
    std::vector<Point3> corners; // texture coordinates, in any order and direction
};

Point3 normalOf(const Point3& weights)
{
    return {weights[0] / BOX[0], weights[1] / BOX[1], weights[2] / BOX[2]};
}

// A point of the plane, mm: along the largest weight.
Point3 pointOf(const Point3& weights, double level)
{
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (std::fabs(weights[std::size_t(a)]) > std::fabs(weights[std::size_t(axis)]))
            axis = a;
    Point3 point = {0.0, 0.0, 0.0};
    point[std::size_t(axis)] = level / weights[std::size_t(axis)] * BOX[std::size_t(axis)];
    return point;
}

std::string text(const Vector3& c)
{
    return "(" + std::to_string(c.getX()) + ", " + std::to_string(c.getY()) + ", " +
           std::to_string(c.getZ()) + ")";
}

bool sameCorner(const Vector3& got, const Point3& want)
{
    return std::fabs(got.getX() - want[0]) < 1e-5 && std::fabs(got.getY() - want[1]) < 1e-5 &&
           std::fabs(got.getZ() - want[2]) < 1e-5;
}

// Whether two corners lie on one face of the box: the side between them runs along it, as a
// side of the outline does; a diagonal across the outline does not.
bool onOneFace(const Vector3& a, const Vector3& b)
{
    const float ca[3] = {a.getX(), a.getY(), a.getZ()}, cb[3] = {b.getX(), b.getY(), b.getZ()};
    for (int axis = 0; axis < 3; ++axis)
        for (float face : {0.0f, 1.0f})
            if (std::fabs(ca[axis] - face) < 1e-5f && std::fabs(cb[axis] - face) < 1e-5f)
                return true;
    return false;
}

} // namespace

TEST(PlaneOutline, CornersOfTheCutInOrderRoundIt)
{
    const std::vector<PlaneCase> cases = {
        {"square plane across z", {0, 0, 1}, 0.3, {{0, 0, .3}, {1, 0, .3}, {1, 1, .3}, {0, 1, .3}}},
        {"square plane on the face x = 0",
         {1, 0, 0},
         0.0,
         {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}},
        {"through two opposite z edges",
         {1, -1, 0},
         0.0,
         {{0, 0, 0}, {0, 0, 1}, {1, 1, 1}, {1, 1, 0}}},
        {"cutting a corner off", {1, 1, 1}, 0.5, {{.5, 0, 0}, {0, .5, 0}, {0, 0, .5}}},
        {"through three corners", {1, 1, 1}, 1.0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"across the middle of the diagonal",
         {1, 1, 1},
         1.5,
         {{1, .5, 0}, {.5, 1, 0}, {0, 1, .5}, {0, .5, 1}, {.5, 0, 1}, {1, 0, .5}}},
        {"against the diagonal",
         {1, -1, 1},
         0.5,
         {{.5, 0, 0}, {1, .5, 0}, {1, 1, .5}, {.5, 1, 1}, {0, .5, 1}, {0, 0, .5}}},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PlaneOutline outline =
            planeOutline(pointOf(c.weights, c.level), normalOf(c.weights), BOX);
        ASSERT_EQ(outline.count, int(c.corners.size()));
        for (const Point3& want : c.corners) {
            int found = 0;
            for (int n = 0; n < outline.count; ++n)
                found += sameCorner(outline.corners[std::size_t(n)], want);
            EXPECT_EQ(found, 1) << "corner " << want[0] << ' ' << want[1] << ' ' << want[2];
        }
        for (int n = 0; n < outline.count; ++n) {
            const Vector3& a = outline.corners[std::size_t(n)];
            const Vector3& b = outline.corners[std::size_t((n + 1) % outline.count)];
            EXPECT_TRUE(onOneFace(a, b)) << text(a) << " to " << text(b);
        }
    }
}

TEST(PlaneOutline, NothingWhereThePlaneMissesOrOnlyTouchesTheBox)
{
    const struct {
        const char* name;
        Point3 weights;
        double level;
    } cases[] = {
        {"beyond the face z = 1", {0, 0, 1}, 1.2},
        {"before the corner at 0", {1, 1, 1}, -0.5},
        {"touching the corner at 0", {1, 1, 1}, 0.0},
        {"touching the edge from (1, 1, 0) to (1, 1, 1)", {1, 1, 0}, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planeOutline(pointOf(c.weights, c.level), normalOf(c.weights), BOX).count, 0);
    }
}
