/*
 * Turns simple shapes into triangles in one growing mesh. Triangles, quads, revolved profiles,
 * caps and extrusions all end in Face, which applies the current transform, corrects the winding
 * and computes one normal from the transformed corners, while Append writes its vertices directly
 * and needs normalMatrix_ for them. Positions, normals and uvs are pushed together, so their sizes
 * stay equal and one index addresses all three. Finish moves the result out and leaves the builder
 * ready for another mesh under the same name and transform.
 */
#include "engine/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Twice the signed area: positive for counter-clockwise outlines.
float SignedArea2(std::span<const Vec2> pts) {
  float a = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

// Twice the signed area of a, b, c: positive when c lies left of the line from a to b, zero when
// the three are collinear.
float Cross2(Vec2 a, Vec2 b, Vec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a counter-clockwise triangle. Points on an edge or corner count as inside, so a vertex
// merely touching a candidate ear blocks it.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

bool SamePoint(Vec2 a, Vec2 b) {
  return glm::length(a - b) < 1e-6f;
}

// A revolved profile point; 0 rad is +x, a quarter turn is +z.
Vec3 Around(Vec2 ry, float angle) {
  return {ry.x * std::cos(angle), ry.y, ry.x * std::sin(angle)};
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) {
  mesh_.name = std::move(name);
}

void MeshBuilder::SetTransform(const Mat4& transform) {
  transform_ = transform;
  const glm::mat3 linear(transform);
  // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale,
  // where the plain matrix would tilt them. It requires an invertible linear part.
  normalMatrix_ = glm::transpose(glm::inverse(linear));
  flips_ = glm::determinant(linear) < 0;
}

void MeshBuilder::Face(std::span<const Vec3> corners, std::span<const Vec2> uvs) {
  const size_t n = corners.size();
  // Any other corner count, or a uv count that differs, adds nothing; the local arrays hold four
  // entries at most.
  if (n < 3 || n > 4 || uvs.size() != n) return;
  Vec3 world[4];
  Vec2 tex[4];
  for (size_t i = 0; i < n; ++i) {
    // A mirroring transform reverses the order so the face still winds outwards.
    const size_t src = flips_ ? n - 1 - i : i;
    world[i] = Vec3(transform_ * Vec4(corners[src], 1.0f));
    tex[i] = uvs[src];
  }
  // Newell's normal: robust for quads that are only nearly planar.
  Vec3 normal(0);
  for (size_t i = 0; i < n; ++i) {
    const Vec3 p = world[i], q = world[(i + 1) % n];
    normal += Vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
  }
  const float len = glm::length(normal);
  // Negated so that a NaN length is dropped along with a zero-area face, before anything has been
  // pushed.
  if (!(len > 1e-12f)) return;
  normal /= len;
  const uint32_t base = uint32_t(mesh_.positions.size());
  for (size_t i = 0; i < n; ++i) {
    mesh_.positions.push_back(world[i]);
    mesh_.normals.push_back(normal);
    mesh_.uvs.push_back(tex[i]);
  }
  // A quad becomes (0, 1, 2) and (0, 2, 3) relative to base. Fanning from the first corner is only
  // valid for convex faces.
  for (uint32_t i = 1; i + 1 < n; ++i) {
    mesh_.indices.insert(mesh_.indices.end(), {base, base + i, base + i + 1});
  }
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
  const Vec3 corners[] = {a, b, c};
  const Vec2 uvs[] = {ua, ub, uc};
  Face(corners, uvs);
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
  const Vec3 corners[] = {a, b, c, d};
  const Vec2 uvs[] = {ua, ub, uc, ud};
  Face(corners, uvs);
}

void MeshBuilder::DoubleSidedTriangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
  Triangle(a, b, c, ua, ub, uc);
  Triangle(a, c, b, ua, uc, ub);
}

void MeshBuilder::Revolve(std::span<const Vec2> profile, int segments, float startDeg, float endDeg,
                          bool capEnds) {
  if (profile.size() < 2) return;
  segments = std::max(segments, 3);
  const float a0 = glm::radians(startDeg), a1 = glm::radians(endDeg);
  // A falling angle would turn each face inside out, so the corners are reversed further down.
  const bool reversed = a1 < a0;

  // v runs along the profile by length, so textures do not stretch on long sides.
  std::vector<float> v(profile.size(), 0.0f);
  for (size_t j = 1; j < profile.size(); ++j) {
    v[j] = v[j - 1] + glm::length(profile[j] - profile[j - 1]);
  }
  // A capped cylinder of radius 1 and height 2 has side lengths 1, 2 and 1, so v becomes 0, 0.25,
  // 0.75 and 1. The fallback of 1 avoids dividing by zero when all points coincide.
  const float total = v.back() > 0 ? v.back() : 1.0f;

  for (int i = 0; i < segments; ++i) {
    const float t0 = float(i) / float(segments), t1 = float(i + 1) / float(segments);
    const float b0 = a0 + (a1 - a0) * t0, b1 = a0 + (a1 - a0) * t1;
    for (size_t j = 0; j + 1 < profile.size(); ++j) {
      const Vec2 p = profile[j], q = profile[j + 1];
      if (SamePoint(p, q)) continue;
      const float vp = v[j] / total, vq = v[j + 1] / total;
      // Corners A (p, b0), D (q, b0), C (q, b1), B (p, b1): outward for a rising angle.
      Vec3 corners[4];
      Vec2 uvs[4];
      size_t n = 0;
      auto push = [&](Vec2 ry, float angle, Vec2 uv) {
        const Vec3 pos = Around(ry, angle);
        // When q lies on the axis its two corners coincide, so the second is skipped and the quad
        // becomes a triangle.
        if (n > 0 && glm::length(pos - corners[n - 1]) < 1e-7f) return;
        corners[n] = pos;
        uvs[n] = uv;
        ++n;
      };
      push(p, b0, {t0, vp});
      push(q, b0, {t0, vq});
      push(q, b1, {t1, vq});
      push(p, b1, {t1, vp});
      // When p lies on the axis, the first and last corners coincide instead. They are not
      // neighbours in push order, so they need this separate check.
      if (n == 4 && glm::length(corners[3] - corners[0]) < 1e-7f) n = 3;
      if (n < 3) continue;
      if (reversed) {
        std::reverse(corners, corners + n);
        std::reverse(uvs, uvs + n);
      }
      Face(std::span<const Vec3>(corners, n), std::span<const Vec2>(uvs, n));
    }
  }

  // A closed profile repeats its first point, so even a triangle has four entries. A full turn
  // gets no caps because its ends meet.
  const bool closed = profile.size() > 3 && SamePoint(profile.front(), profile.back());
  if (capEnds && closed && std::fabs(a1 - a0) < kTwoPi - 1e-4f) {
    const float dir = reversed ? -1.0f : 1.0f;
    // These are the directions of rising angle at each end. The start cap faces against the sweep
    // and the end cap along it: from 0 to 90 degrees they face -z and -x.
    const Vec3 t0(-std::sin(a0), 0, std::cos(a0)), t1(-std::sin(a1), 0, std::cos(a1));
    // The repeated closing point is left out because Triangulate compares indices, not positions,
    // and a duplicate point would block ears.
    const std::span<const Vec2> ring = profile.first(profile.size() - 1);
    CapPolygon(ring, a0, -dir * t0);
    CapPolygon(ring, a1, dir * t1);
  }
}

void MeshBuilder::CapPolygon(std::span<const Vec2> profile, float angleRad, Vec3 outward) {
  const std::vector<uint32_t> tris = Triangulate(profile);
  for (size_t k = 0; k + 2 < tris.size(); k += 3) {
    const Vec3 a = Around(profile[tris[k]], angleRad);
    Vec3 b = Around(profile[tris[k + 1]], angleRad);
    Vec3 c = Around(profile[tris[k + 2]], angleRad);
    Vec2 ub = profile[tris[k + 1]], uc = profile[tris[k + 2]];
    // Triangulate winds in the (radius, y) plane, which may face either way once placed at this
    // angle, so each triangle is tested and turned if needed. The uvs must swap along with the
    // corners.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0) {
      std::swap(b, c);
      std::swap(ub, uc);
    }
    Triangle(a, b, c, profile[tris[k]], ub, uc);
  }
}

void MeshBuilder::Extrude(std::span<const Vec2> outline, float depth) {
  if (outline.size() < 3) return;
  std::vector<Vec2> pts(outline.begin(), outline.end());
  // Counter-clockwise order is what makes the front face +z and the side quads face outwards.
  if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
  Vec2 lo = pts[0], hi = pts[0];
  for (const Vec2& p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The lower limit keeps the uv division finite for an outline with no width or height.
  const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
  auto uv = [&](Vec2 p) { return (p - lo) / span; };
  const float zf = depth * 0.5f, zb = -depth * 0.5f;

  const std::vector<uint32_t> tris = Triangulate(pts);
  for (size_t k = 0; k + 2 < tris.size(); k += 3) {
    const Vec2 a = pts[tris[k]], b = pts[tris[k + 1]], c = pts[tris[k + 2]];
    Triangle({a, zf}, {b, zf}, {c, zf}, uv(a), uv(b), uv(c));
    Triangle({a, zb}, {c, zb}, {b, zb}, uv(a), uv(c), uv(b));
  }

  float perimeter = 0;
  for (size_t i = 0; i < pts.size(); ++i)
    perimeter += glm::length(pts[(i + 1) % pts.size()] - pts[i]);
  float run = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
    // u follows the distance walked around the outline, so a square's sides span 0 to 0.25, 0.25
    // to 0.5 and so on.
    const float u0 = run / perimeter;
    run += glm::length(q - p);
    const float u1 = run / perimeter;
    Quad({p, zb}, {q, zb}, {q, zf}, {p, zf}, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
  }
}

void MeshBuilder::Append(const Mesh& mesh) {
  const uint32_t base = uint32_t(mesh_.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    mesh_.positions.push_back(Vec3(transform_ * Vec4(mesh.positions[i], 1.0f)));
    // Absent normals fall back to up and absent uvs to zero, which keeps the arrays parallel.
    // Normalizing is needed because a scaling transform changes the normal's length.
    const Vec3 n = i < mesh.normals.size() ? normalMatrix_ * mesh.normals[i] : kUp;
    const float len = glm::length(n);
    mesh_.normals.push_back(len > 0 ? n / len : kUp);
    mesh_.uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0));
  }
  for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
    const uint32_t a = base + mesh.indices[k], b = base + mesh.indices[k + 1],
                   c = base + mesh.indices[k + 2];
    // Mirroring reverses the winding, so two indices swap. Unlike Face, this keeps vertices shared
    // between triangles.
    if (flips_) {
      mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
    } else {
      mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
  }
}

MeshRef MeshBuilder::Finish() {
  auto mesh = std::make_shared<Mesh>(std::move(mesh_));
  // Runs after the move, so bounds cover the complete geometry. Normals already match the
  // positions in number and are left alone.
  mesh->Finish();
  mesh_ = Mesh{};
  mesh_.name = mesh->name;
  return mesh;
}

std::vector<uint32_t> MeshBuilder::Triangulate(std::span<const Vec2> outline) {
  std::vector<uint32_t> out;
  const size_t n = outline.size();
  if (n < 3) return out;
  std::vector<uint32_t> ring(n);
  for (uint32_t i = 0; i < n; ++i) ring[i] = i;
  // Only the index order is reversed, so the results still refer to the caller's outline.
  if (SignedArea2(outline) < 0) std::reverse(ring.begin(), ring.end());
  out.reserve((n - 2) * 3);

  size_t guard = 0;
  // Each pass removes one corner or stops. For (0,0), (4,0), (1,1), (0,4), corner 0 is refused
  // because (1,1) lies inside its triangle, corner 1 is clipped as (0, 1, 2), and the remaining
  // ring yields (0, 2, 3).
  while (ring.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      const uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                     ic = ring[(i + 1) % ring.size()];
      const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
      if (Cross2(a, b, c) <= 0) continue;  // reflex corner: not an ear
      bool empty = true;
      for (uint32_t other : ring) {
        if (other == ia || other == ib || other == ic) continue;
        if (InsideTriangle(outline[other], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + std::ptrdiff_t(i));
      clipped = true;
      break;
    }
    // A self-touching outline can leave no ear; give up rather than loop.
    if (!clipped) break;
  }
  // Skipped if clipping gave up early, in which case the result covers only the ears found so far.
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace engine
