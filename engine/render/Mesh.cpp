/*
 * Generates the vertices and indices of simple shapes from a MeshDesc, and reads such descriptions
 * from JSON files. Mesh::Build turns the size into half extents, settles the radius and the
 * segment counts, and hands over to one builder per shape; the builders share helpers for flat
 * faces, rings and caps. All geometry goes in through Mesh::Add, Triangle and Quad, with corners
 * counter-clockwise as seen from outside. Faceting, if asked for, runs after the builder and
 * replaces its vertices, and the bounds are computed last. MeshLibrary::Get keeps each built mesh,
 * so equal descriptions share one.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/ContentFile.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

constexpr int kMaxSegments = 64;
// 32 by 32 spikes make 24,576 vertices, inside the 16-bit indices.
constexpr int kMaxSpikesAcross = 32;

// The bool is there so that the registration runs during static initialisation. A new shape needs
// a name here and a case in Mesh::Build, or its mesh comes out empty.
const bool g_shapeNames = RegisterEnum<MeshShape>({{"Box", MeshShape::Box},
                                                   {"RoundedBox", MeshShape::RoundedBox},
                                                   {"Plane", MeshShape::Plane},
                                                   {"Cylinder", MeshShape::Cylinder},
                                                   {"Sphere", MeshShape::Sphere},
                                                   {"Capsule", MeshShape::Capsule},
                                                   {"Cone", MeshShape::Cone},
                                                   {"Page", MeshShape::Page},
                                                   {"Spikes", MeshShape::Spikes}});

// Zero or a negative count means "use the fallback". With a fallback of 20 and a least of 3, 0
// gives 20, 2 gives 3 and 100 gives 64.
int SegmentsOr(int segments, int fallback, int least) {
    return std::clamp(segments > 0 ? segments : fallback, least, kMaxSegments);
}

// The share `step / steps` of `turn`, in radians. The casts matter, since dividing the ints would
// give 0 for every step before the last.
float Angle(int step, int steps, float turn) {
    return static_cast<float>(step) / static_cast<float>(steps) * turn;
}

// One flat face of a box: normal n, in-plane axes u and v = n x u, half extents hu and hv.
void Face(Mesh& mesh, glm::vec3 centre, glm::vec3 n, glm::vec3 u, float hu, float hv) {
    const glm::vec3 v = glm::cross(n, u);
    const auto corner = [&](float su, float sv, glm::vec2 uv) {
        return mesh.Add({centre + u * (su * hu) + v * (sv * hv), n, uv});
    };
    // Because v = n x u, u x v points along n, and this order of corners is counter-clockwise seen
    // from the front of the face.
    mesh.Quad(corner(-1, -1, {0, 0}), corner(1, -1, {1, 0}), corner(1, 1, {1, 1}), corner(-1, 1, {0, 1}));
}

// Only the normal and one in-plane axis are stored; the users derive the second axis as n x u,
// which keeps the winding the same on all six faces.
struct FaceAxes {
    glm::vec3 n;
    glm::vec3 u;
};
constexpr FaceAxes kBoxFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}},
};

// Picks the component of `v` that lies along a unit axis. The absolute value is needed because n x
// u can point backwards: for the -x face it is (0, 0, -1), yet the half extent must stay positive.
float Along(const glm::vec3& v, const glm::vec3& axis) {
    return std::fabs(glm::dot(v, axis));
}

void BuildBox(Mesh& mesh, glm::vec3 half) {
    for (const FaceAxes& face : kBoxFaces) {
        const glm::vec3 v = glm::cross(face.n, face.u);
        Face(mesh, face.n * Along(half, face.n), face.n, face.u, Along(half, face.u), Along(half, v));
    }
}

// Coordinates across one axis of a rounded box's face: the flat middle in one step, each rounded
// edge in `segments` steps of equal angle.
std::vector<float> RoundedCoordinates(float half, float radius, int segments) {
    // The result has 2 * segments + 2 values from -half to half. Half 1, radius 0.2 and 2 segments
    // give -1, -0.883, -0.8, 0.8, 0.883, 1.
    std::vector<float> coords;
    const float flat = half - radius;
    for (int k = segments; k >= 1; --k) {
        // The face lies `radius` above the inner core, so an offset of radius * tan(a) is seen
        // from the core's edge at angle a. Stopping at 45 degrees, where tan is 1, lands exactly
        // on the box's edge, where the neighbouring face takes over.
        coords.push_back(-flat - radius * std::tan(Angle(k, segments, math::kPi / 4)));
    }
    coords.push_back(-flat);
    for (int k = 0; k <= segments; ++k) {
        coords.push_back(flat + radius * std::tan(Angle(k, segments, math::kPi / 4)));
    }
    return coords;
}

// Each face's grid is pushed onto the box's inner core, then out by the radius along the way from
// the core: flat in the middle, a quarter circle at every edge, an eighth of a sphere at every corner.
void BuildRoundedBox(Mesh& mesh, glm::vec3 half, float radius, int segments) {
    // The radius must not exceed the smallest half extent, which Mesh::Build sees to; otherwise
    // the core would turn negative and the clamp below would have its limits crossed.
    const glm::vec3 core = half - glm::vec3(radius);
    for (const FaceAxes& face : kBoxFaces) {
        const glm::vec3 v = glm::cross(face.n, face.u);
        const float hu = Along(half, face.u);
        const float hv = Along(half, v);
        const std::vector<float> us = RoundedCoordinates(hu, radius, segments);
        const std::vector<float> vs = RoundedCoordinates(hv, radius, segments);
        // Indices count from the start of the mesh, so each face remembers where its own grid
        // begins.
        const auto first = static_cast<std::uint16_t>(mesh.Vertices().size());
        for (float sv : vs) {
            for (float su : us) {
                const glm::vec3 p = face.n * Along(half, face.n) + face.u * su + v * sv;
                // With half 1 and radius 0.2 the core reaches 0.8. The corner (1, 1, 1) clamps to
                // (0.8, 0.8, 0.8), its normal is (0.577, 0.577, 0.577), and the vertex ends at
                // about 0.915 on each axis.
                const glm::vec3 inner = glm::clamp(p, -core, core);
                const glm::vec3 out = p - inner;
                const float length = glm::length(out);
                // A radius close to zero leaves no usable direction to normalise, so the face's
                // own normal stands in.
                const glm::vec3 normal = length > 1e-6f ? out / length : face.n;
                mesh.Add({inner + normal * radius, normal, {su / hu * 0.5f + 0.5f, sv / hv * 0.5f + 0.5f}});
            }
        }
        const int columns = static_cast<int>(us.size());
        const int rows = static_cast<int>(vs.size());
        for (int j = 0; j + 1 < rows; ++j) {
            for (int i = 0; i + 1 < columns; ++i) {
                const auto at = [&](int di, int dj) {
                    // The grid was added row by row along u, so a step in v skips a whole row of
                    // `columns` vertices.
                    return static_cast<std::uint16_t>(first + (j + dj) * columns + i + di);
                };
                mesh.Quad(at(0, 0), at(1, 0), at(1, 1), at(0, 1));
            }
        }
    }
}

void BuildPlane(Mesh& mesh, glm::vec3 half) {
    // One quad through the origin, facing +y only; the height in the description has no effect on
    // it.
    Face(mesh, glm::vec3(0.0f), {0, 1, 0}, {1, 0, 0}, half.x, half.z);
}

// A ring of points round the y axis at height y, the first point repeated at the end so that the
// texture wraps.
struct RingPoint {
    glm::vec3 position;
    glm::vec3 normal;
    float u;
};

// A stack of rings joined by quads: rings[i] above rings[i + 1].
void JoinRings(Mesh& mesh, const std::vector<std::uint16_t>& upper, const std::vector<std::uint16_t>& lower) {
    // Both rings must have the same number of points, taken in the same direction from +x towards
    // +z; the other direction would turn the quads inward. Rings of 21 points give 20 quads, and
    // the repeated last point closes the loop without a wrap of the index.
    for (std::size_t k = 0; k + 1 < upper.size(); ++k) {
        mesh.Quad(lower[k + 1], lower[k], upper[k], upper[k + 1]);
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(Mesh& mesh, float y, float facing, glm::vec2 radii, int segments) {
    const glm::vec3 normal(0.0f, facing, 0.0f);
    // The cap has vertices of its own even where they coincide with a side wall, because the
    // normals differ; shared ones would smear the light across the sharp edge.
    const std::uint16_t centre = mesh.Add({{0, y, 0}, normal, {0.5f, 0.5f}});
    std::vector<std::uint16_t> ring;
    for (int k = 0; k <= segments; ++k) {
        const float phi = Angle(k, segments, 2 * math::kPi);
        const float c = std::cos(phi);
        const float s = std::sin(phi);
        ring.push_back(mesh.Add({{radii.x * c, y, radii.y * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s}}));
    }
    for (int k = 0; k < segments; ++k) {
        // The ring runs the same way for both caps, so the upward one swaps two corners to stay
        // counter-clockwise from its visible side.
        if (facing > 0) {
            mesh.Triangle(centre, ring[k + 1], ring[k]);
        } else {
            mesh.Triangle(centre, ring[k], ring[k + 1]);
        }
    }
}

// A point of an ellipsoid with radii r, at polar angle theta from the top and longitude phi.
Vertex EllipsoidPoint(glm::vec3 r, float theta, float phi, float yOffset, glm::vec2 uv) {
    const glm::vec3 unit(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    const glm::vec3 position = unit * r;
    // Dividing by the radii again gives the true normal of a stretched sphere; the direction from
    // the centre would be right only for equal radii. With radii (2, 1, 1) at 45 degrees, the
    // normal leans towards y, about (0.45, 0.89, 0). No radius may be zero.
    const glm::vec3 normal = glm::normalize(unit / r);
    return {position + glm::vec3(0, yOffset, 0), normal, uv};
}

// Rings of an ellipsoid from polar angle theta0 to theta1, shifted up by yOffset.
void EllipsoidRings(Mesh& mesh, glm::vec3 r, float theta0, float theta1, int rings, int segments,
                    float yOffset, float v0, float v1, std::vector<std::vector<std::uint16_t>>& out) {
    // Adds `rings` + 1 rings of `segments` + 1 vertices and appends them to `out`, so `rings` must
    // be at least 1. Going from a small theta to a larger one keeps the upper ring first, as
    // JoinRings expects. At a pole the points share practically one place but keep their own u, so
    // the texture can still run down each strip.
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float theta = theta0 + (theta1 - theta0) * t;
        std::vector<std::uint16_t> ring;
        for (int k = 0; k <= segments; ++k) {
            const float phi = Angle(k, segments, 2 * math::kPi);
            ring.push_back(mesh.Add(EllipsoidPoint(r, theta, phi, yOffset,
                                                   {static_cast<float>(k) / segments, v0 + (v1 - v0) * t})));
        }
        out.push_back(std::move(ring));
    }
}

void JoinAll(Mesh& mesh, const std::vector<std::vector<std::uint16_t>>& rings) {
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        JoinRings(mesh, rings[i], rings[i + 1]);
    }
}

void BuildSphere(Mesh& mesh, glm::vec3 half, int segments) {
    std::vector<std::vector<std::uint16_t>> rings;
    // Half as many steps from pole to pole as round the axis, since that way covers half a turn:
    // 20 segments give 11 rings of 21 vertices, 231 in all.
    EllipsoidRings(mesh, half, 0.0f, math::kPi, std::max(segments / 2, 2), segments, 0.0f, 1.0f, 0.0f, rings);
    JoinAll(mesh, rings);
}

void BuildCapsule(Mesh& mesh, glm::vec3 half, int segments) {
    // The caps are no taller than the narrowest half extent. Half extents (0.5, 1, 0.5) give caps
    // of 0.5 and a straight part from -0.5 to 0.5; a shape lower than it is wide has no straight
    // part and becomes an ellipsoid.
    const float capHeight = std::min({half.x, half.z, half.y});
    const float straight = half.y - capHeight;
    const glm::vec3 r(half.x, capHeight, half.z);
    const int capRings = std::max(segments / 4, 2);
    std::vector<std::vector<std::uint16_t>> rings;
    EllipsoidRings(mesh, r, 0.0f, math::kPi / 2, capRings, segments, straight, 1.0f, 0.55f, rings);
    // Starts with a second equator, lowered by `straight`. JoinAll also joins it to the last ring
    // of the upper cap, and that strip is the straight wall, with v from 0.55 down to 0.45.
    EllipsoidRings(mesh, r, math::kPi / 2, math::kPi, capRings, segments, -straight, 0.45f, 0.0f, rings);
    JoinAll(mesh, rings);
}

void BuildCylinder(Mesh& mesh, glm::vec3 half, int segments) {
    std::vector<std::uint16_t> top;
    std::vector<std::uint16_t> bottom;
    for (int k = 0; k <= segments; ++k) {
        const float phi = Angle(k, segments, 2 * math::kPi);
        const float c = std::cos(phi);
        const float s = std::sin(phi);
        // Dividing by the half extents makes the normal stand square on an elliptical wall too;
        // for a round cylinder it is simply (c, 0, s).
        const glm::vec3 normal = glm::normalize(glm::vec3(c / half.x, 0.0f, s / half.z));
        const float u = static_cast<float>(k) / segments;
        top.push_back(mesh.Add({{half.x * c, half.y, half.z * s}, normal, {u, 1}}));
        bottom.push_back(mesh.Add({{half.x * c, -half.y, half.z * s}, normal, {u, 0}}));
    }
    JoinRings(mesh, top, bottom);
    Cap(mesh, half.y, 1.0f, {half.x, half.z}, segments);
    Cap(mesh, -half.y, -1.0f, {half.x, half.z}, segments);
}

void BuildCone(Mesh& mesh, glm::vec3 half, int segments) {
    const float height = 2.0f * half.y;
    const auto sideNormal = [&](float phi) {
        const float c = std::cos(phi);
        const float s = std::sin(phi);
        // The slant of the side sets the upward part. With all half extents 1 the side runs from
        // (1, -1) to (0, 1), so at phi = 0 the normal is (2, 1, 0) before it is normalised.
        return glm::normalize(glm::vec3(c * height / half.x, 1.0f, s * height / half.z));
    };
    for (int k = 0; k < segments; ++k) {
        const float phi0 = Angle(k, segments, 2 * math::kPi);
        const float phi1 = Angle(k + 1, segments, 2 * math::kPi);
        const float u0 = static_cast<float>(k) / segments;
        const float u1 = static_cast<float>(k + 1) / segments;
        // Neighbouring facets repeat their base vertices with equal normals, so the light still
        // runs smoothly round the base although no vertex is shared.
        const std::uint16_t b0 = mesh.Add(
            {{half.x * std::cos(phi0), -half.y, half.z * std::sin(phi0)}, sideNormal(phi0), {u0, 0}});
        const std::uint16_t b1 = mesh.Add(
            {{half.x * std::cos(phi1), -half.y, half.z * std::sin(phi1)}, sideNormal(phi1), {u1, 0}});
        // The tip gets a vertex per facet, lit as the middle of its facet.
        const std::uint16_t tip =
            mesh.Add({{0, half.y, 0}, sideNormal((phi0 + phi1) * 0.5f), {(u0 + u1) * 0.5f, 1}});
        mesh.Triangle(b1, b0, tip);
    }
    Cap(mesh, -half.y, -1.0f, {half.x, half.z}, segments);
}

// Each spike is a pair of four-sided pyramids sharing their base in the plane z = 0, lit like a
// cone of four facets: smooth round its base, the tip lit as the middle of each facet; v runs from
// the base (0) to the tip (1).
void BuildSpikes(Mesh& mesh, glm::vec3 half, int columns, int rows) {
    constexpr float kBaseFill = 0.3f; // half of the base, as a part of the cell
    const glm::vec2 cell{2.0f * half.x / static_cast<float>(columns),
                         2.0f * half.y / static_cast<float>(rows)};
    // At 0.3 of the cell, the base reaches 60 percent across it, which leaves a gap between
    // neighbouring spikes. A cell 1 wide has a base 0.6 wide.
    const glm::vec2 base = cell * kBaseFill;
    const auto sideNormal = [&](float phi, float facing) {
        return glm::normalize(
            glm::vec3(std::cos(phi) * half.z / base.x, std::sin(phi) * half.z / base.y, facing));
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const glm::vec3 centre{-half.x + cell.x * (static_cast<float>(column) + 0.5f),
                                   -half.y + cell.y * (static_cast<float>(row) + 0.5f), 0.0f};
            for (const float facing : {1.0f, -1.0f}) {
                const glm::vec3 tip = centre + glm::vec3(0, 0, facing * half.z);
                // The corners sit at 0, 90, 180 and 270 degrees, so the base is a diamond with its
                // points on the cell's axes. Each facet adds 3 vertices, which makes 24 for a
                // spike with both its pyramids.
                for (int k = 0; k < 4; ++k) {
                    const float phi0 = Angle(k, 4, 2 * math::kPi);
                    const float phi1 = Angle(k + 1, 4, 2 * math::kPi);
                    const auto corner = [&](float phi) {
                        return mesh.Add(
                            {centre + glm::vec3(base.x * std::cos(phi), base.y * std::sin(phi), 0),
                             sideNormal(phi, facing),
                             {phi / (2 * math::kPi), 0}});
                    };
                    const std::uint16_t a = corner(phi0);
                    const std::uint16_t b = corner(phi1);
                    const std::uint16_t top = mesh.Add({tip,
                                                        sideNormal((phi0 + phi1) * 0.5f, facing),
                                                        {(phi0 + phi1) / (4 * math::kPi), 1}});
                    // Seen from behind, the same turn from a to b runs clockwise, so the pyramid
                    // towards -z swaps them.
                    if (facing > 0) {
                        mesh.Triangle(a, b, top);
                    } else {
                        mesh.Triangle(b, a, top);
                    }
                }
            }
        }
    }
}

// The outline of a rectangle with rounded corners in the x-z plane, counter-clockwise in angle
// from +x towards +z, with the outward direction at every point.
std::vector<std::pair<glm::vec2, glm::vec2>> RoundedRect(glm::vec2 half, float radius, int segments) {
    std::vector<std::pair<glm::vec2, glm::vec2>> outline;
    const glm::vec2 centres[4] = {{half.x - radius, half.y - radius},
                                  {-(half.x - radius), half.y - radius},
                                  {-(half.x - radius), -(half.y - radius)},
                                  {half.x - radius, -(half.y - radius)}};
    // Each corner adds both ends of its quarter turn, and the straight sides are the gaps between
    // one corner's last point and the next one's first. The result has 4 * (segments + 1) points,
    // 20 for 4 segments, and does not repeat the first, so callers wrap the index themselves. In
    // these 2D points, y stands for z.
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = 0; k <= segments; ++k) {
            const float phi = (static_cast<float>(corner) + static_cast<float>(k) / segments) * math::kPi / 2;
            const glm::vec2 direction(std::cos(phi), std::sin(phi));
            outline.emplace_back(centres[corner] + direction * radius, direction);
        }
    }
    return outline;
}

// A card: rounded corners in x and z, flat top and bottom with a rim in the edge colour, and sides
// in the edge colour.
void BuildPage(Mesh& mesh, glm::vec3 half, float radius, int segments) {
    const glm::vec2 flat(half.x, half.z);
    // The rim takes 3 percent of the shorter half side, so half sides of 1 and 1.5 give a rim 0.03
    // wide.
    const float rim = std::min(flat.x, flat.y) * 0.03f;
    const auto outer = RoundedRect(flat, radius, segments);
    // Uses the same segment count as the outer outline, so that point i of one faces point i of
    // the other. If the rim is wider than the radius, a corner's points fall together in one
    // place, but their number still matches.
    const auto inner = RoundedRect(flat - glm::vec2(rim), std::max(radius - rim, 0.0f), segments);
    const std::size_t n = outer.size();
    const auto uvOf = [&](glm::vec2 p) {
        return glm::vec2(p.x / (2 * flat.x) + 0.5f, p.y / (2 * flat.y) + 0.5f);
    };
    for (const float facing : {1.0f, -1.0f}) {
        const float y = half.y * facing;
        const glm::vec3 normal(0.0f, facing, 0.0f);
        const std::uint16_t centre = mesh.Add({{0, y, 0}, normal, {0.5f, 0.5f}, 0.0f});
        std::vector<std::uint16_t> inside;
        std::vector<std::uint16_t> rimInner;
        std::vector<std::uint16_t> rimOuter;
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec2 a = inner[i].first;
            const glm::vec2 b = outer[i].first;
            // The inner outline is added twice, with 0 and with 1 as the edge mark. A single
            // shared vertex would let the edge colour fade in across the whole middle of the card
            // instead of starting sharply at the rim.
            inside.push_back(mesh.Add({{a.x, y, a.y}, normal, uvOf(a), 0.0f}));
            rimInner.push_back(mesh.Add({{a.x, y, a.y}, normal, uvOf(a), 1.0f}));
            rimOuter.push_back(mesh.Add({{b.x, y, b.y}, normal, uvOf(b), 1.0f}));
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            if (facing > 0) {
                // A fan from the centre covers the middle without overlaps because the outline is
                // convex.
                mesh.Triangle(centre, inside[j], inside[i]);
                mesh.Quad(rimInner[i], rimInner[j], rimOuter[j], rimOuter[i]);
            } else {
                mesh.Triangle(centre, inside[i], inside[j]);
                mesh.Quad(rimInner[j], rimInner[i], rimOuter[i], rimOuter[j]);
            }
        }
    }
    std::vector<std::uint16_t> top;
    std::vector<std::uint16_t> bottom;
    // Runs one step past the end and wraps to point 0, so the closing vertex has u = 1 and the
    // texture does not run backwards over the last strip.
    for (std::size_t i = 0; i <= n; ++i) {
        const auto& [p, direction] = outer[i % n];
        const glm::vec3 normal(direction.x, 0.0f, direction.y);
        const float u = static_cast<float>(i) / static_cast<float>(n);
        top.push_back(mesh.Add({{p.x, half.y, p.y}, normal, {u, 1}, 1.0f}));
        bottom.push_back(mesh.Add({{p.x, -half.y, p.y}, normal, {u, 0}, 1.0f}));
    }
    JoinRings(mesh, top, bottom);
}

} // namespace

// Returns the new vertex's index for use in Triangle and Quad. Indices are 16 bits wide, so a mesh
// must stay within 65,536 vertices; beyond that the cast wraps round to the first ones.
std::uint16_t Mesh::Add(const Vertex& vertex) {
    m_stamp.Touch();
    m_vertices.push_back(vertex);
    return static_cast<std::uint16_t>(m_vertices.size() - 1);
}

void Mesh::Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    m_stamp.Touch();
    m_indices.insert(m_indices.end(), {a, b, c});
}

// Splits along the diagonal from a to c, so the corners must be given in order round the outline;
// both triangles then keep its winding.
void Mesh::Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void Mesh::ComputeBounds() {
    m_stamp.Touch();
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from a real vertex matters: starting from zero would stretch the box to the origin
    // for a mesh that lies wholly to one side of it.
    m_bounds.min = m_bounds.max = m_vertices.front().position;
    for (const Vertex& vertex : m_vertices) {
        m_bounds.min = glm::min(m_bounds.min, vertex.position);
        m_bounds.max = glm::max(m_bounds.max, vertex.position);
    }
}

// Gives each triangle three vertices of its own with one flat normal, so nothing is smoothed
// across edges. Texture coordinates and edge marks are carried over. The normal comes from the
// order of the corners, so a triangle wound the wrong way would be lit from inside.
void Mesh::Facet() {
    m_stamp.Touch();
    std::vector<Vertex> vertices;
    vertices.reserve(m_indices.size());
    std::vector<std::uint16_t> indices;
    indices.reserve(m_indices.size());
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        Vertex a = m_vertices[m_indices[i]];
        Vertex b = m_vertices[m_indices[i + 1]];
        Vertex c = m_vertices[m_indices[i + 2]];
        const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        // The length is twice the triangle's area; near zero there is no direction to divide out.
        const float length = glm::length(cross);
        if (length < 1e-12f) {
            continue; // a pole's sliver adds nothing to a faceted surface
        }
        a.normal = b.normal = c.normal = cross / length;
        for (const Vertex& v : {a, b, c}) {
            indices.push_back(static_cast<std::uint16_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
}

std::unique_ptr<Mesh> Mesh::Build(const MeshDesc& desc) {
    auto mesh = std::make_unique<Mesh>();
    // A shape with no extent along an axis still needs a little, or its normals are undefined.
    const glm::vec3 half = glm::max(glm::abs(desc.size), glm::vec3(1e-4f)) * 0.5f;
    // The largest rounding radius that fits in every direction, used for the rounded box.
    const float least = std::min({half.x, half.y, half.z});
    switch (desc.shape) {
    case MeshShape::Box:
        BuildBox(*mesh, half);
        break;
    case MeshShape::RoundedBox: {
        // A radius of zero or less selects 30 percent of the smallest half extent: a unit cube
        // gets 0.15. One of 0.8 is cut to 0.5, which turns that cube into a sphere.
        const float radius = std::min(desc.radius > 0.0f ? desc.radius : least * 0.3f, least);
        BuildRoundedBox(*mesh, half, radius, SegmentsOr(desc.segments / 4, 3, 1));
        break;
    }
    case MeshShape::Plane:
        BuildPlane(*mesh, half);
        break;
    case MeshShape::Cylinder:
        BuildCylinder(*mesh, half, SegmentsOr(desc.segments, 20, 3));
        break;
    case MeshShape::Sphere:
        BuildSphere(*mesh, half, SegmentsOr(desc.segments, 20, 4));
        break;
    case MeshShape::Capsule:
        BuildCapsule(*mesh, half, SegmentsOr(desc.segments, 20, 4));
        break;
    case MeshShape::Cone:
        BuildCone(*mesh, half, SegmentsOr(desc.segments, 20, 3));
        break;
    case MeshShape::Page: {
        // The thickness is left out, since the corners are rounded only in the x-z plane; a thin
        // card can still have a large radius.
        const float flatLeast = std::min(half.x, half.z);
        const float radius = std::min(desc.radius > 0.0f ? desc.radius : flatLeast * 0.08f, flatLeast);
        // The count in the description is for a full turn and a corner is a quarter of it: 16
        // gives 4 steps. Counts of 1 to 3 divide to 0 and so get the fallback of 4.
        BuildPage(*mesh, half, radius, SegmentsOr(desc.segments / 4, 4, 1));
        break;
    }
    case MeshShape::Spikes:
        // Here `segments` means spikes along x and `rows` spikes along y. There is no fallback, so
        // 0 becomes a single spike.
        BuildSpikes(*mesh, half, std::clamp(desc.segments, 1, kMaxSpikesAcross),
                    std::clamp(desc.rows, 1, kMaxSpikesAcross));
        break;
    }
    if (desc.faceted) {
        mesh->Facet();
    }
    // Must follow Facet, which can drop vertices.
    mesh->ComputeBounds();
    return mesh;
}

// Builds a mesh on the first request for its description and returns the same one afterwards. The
// cache holds a reference of its own, so a mesh lives on after its last user lets go, and it is
// handed out const because others may be drawing it.
std::shared_ptr<const Mesh> MeshLibrary::Get(const MeshDesc& desc) {
    struct Hash {
        std::size_t operator()(const MeshDesc& d) const {
            std::size_t h = static_cast<std::size_t>(d.shape) * 0x9e3779b97f4a7c15ull;
            for (float f : {d.size.x, d.size.y, d.size.z, d.radius}) {
                h = (h ^ std::hash<float>()(f)) * 0x100000001b3ull;
            }
            // The shifts keep small values apart: `faceted` takes bit 0, segment counts below 256
            // take bits 1 to 8, and rows start at bit 9.
            return h ^ (static_cast<std::size_t>(d.segments) << 1) ^ (static_cast<std::size_t>(d.rows) << 9) ^
                   static_cast<std::size_t>(d.faceted);
        }
    };
    static std::unordered_map<MeshDesc, std::shared_ptr<const Mesh>, Hash> cache;
    auto it = cache.find(desc);
    if (it == cache.end()) {
        it = cache.emplace(desc, Mesh::Build(desc)).first;
    }
    return it->second;
}

std::optional<MeshDesc> LoadMeshDesc(const std::filesystem::path& file, std::string& error) {
    const std::optional<nlohmann::json> json = ReadJsonFile(file, error);
    if (!json) {
        return std::nullopt;
    }
    MeshDesc desc;
    const ReadContext context;
    if (!json->is_object() || !json->contains("shape")) {
        error = file.string() + ": expected an object with a \"shape\"";
        return std::nullopt;
    }
    // A missing key counts as success and leaves the default from MeshDesc in place. The codec
    // returns a problem only on failure, so a value there means the read went wrong.
    const auto field = [&](const char* key, auto& out) {
        if (!json->contains(key)) {
            return true;
        }
        if (auto problem = FieldCodec<std::decay_t<decltype(out)>>::Read(out, json->at(key), context)) {
            error = file.string() + ": \"" + key + "\": " + *problem;
            return false;
        }
        return true;
    };
    // The chain stops at the first bad field, so `error` names that one.
    if (!field("shape", desc.shape) || !field("size", desc.size) || !field("radius", desc.radius) ||
        !field("segments", desc.segments) || !field("faceted", desc.faceted) || !field("rows", desc.rows)) {
        return std::nullopt;
    }
    // NaN compares false with everything and would pass the checks for negative sizes, hence the
    // separate tests for finite values. A size of zero is accepted because Mesh::Build raises it
    // to a small extent, and a negative radius because it selects the default there.
    if (!std::isfinite(desc.size.x) || !std::isfinite(desc.size.y) || !std::isfinite(desc.size.z) ||
        !std::isfinite(desc.radius) || desc.size.x < 0 || desc.size.y < 0 || desc.size.z < 0) {
        error = file.string() + ": sizes must be finite and not negative";
        return std::nullopt;
    }
    return desc;
}

} // namespace engine
