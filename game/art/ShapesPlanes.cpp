// The five folded paper planes and the biplane. A paper plane is a few flat
// panels seen from both sides: the right wing, mirrored for the left,
// a keel (or dorsal fin) on the centre fold, and optional tip folds.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/Meshes.h"
#include "game/art/ShapeParts.h"
#include "game/art/Shapes.h"

namespace game {

using engine::MeshBuilder;
using engine::MeshRef;
using engine::Vec2;
using engine::Vec3;
using shapes::Place;

namespace {

struct PaperPlaneShape {
  const char* name;
  // Right wing outline from the nose round to the tail, both on the centre
  // fold (x = 0); a simple polygon when seen from above.
  std::array<Vec3, 8> wing;
  int wingCount;
  // The third corner of the centre panel, below the fold for a keel or above it for a fin.
  Vec3 keel;
  // An up-folded tip on the right wing, mirrored on the left; unused when hasFold is false.
  std::array<Vec3, 3> fold;
  bool hasFold;
  // Height of the centre fold: the wings rise from it to their tips (or droop,
  // for the finned delta), so from the game's camera the two wings catch the
  // light differently and the crease reads. Kept inside the outline's heights,
  // so the plane's box, which it collides by, is the flat outline's.
  float crease;
};

constexpr PaperPlaneShape kPaperPlanes[kPaperPlaneShapes] = {
    {"PaperDart",
     {{{0, 0, 0.6f}, {0.45f, 0.05f, -0.6f}, {0, 0, -0.6f}}},
     3,
     {0, -0.14f, -0.5f},
     {},
     false,
     -0.07f},
    {"PaperGlider",
     {{{0, 0, 0.55f},
       {0.1f, 0, 0.3f},
       {0.7f, 0.05f, 0.0f},
       {0.72f, 0.05f, -0.2f},
       {0.12f, 0, -0.3f},
       {0.14f, 0, -0.55f},
       {0, 0, -0.55f}}},
     7,
     {0, -0.09f, -0.45f},
     {{{0.7f, 0.05f, 0.0f}, {0.72f, 0.05f, -0.2f}, {0.75f, 0.18f, -0.16f}}},
     true,
     -0.08f},
    {"PaperStubby",
     {{{0, 0, 0.5f},
       {0.12f, 0, 0.5f},
       {0.42f, 0.03f, -0.1f},
       {0.42f, 0.03f, -0.55f},
       {0, 0, -0.55f}}},
     5,
     {0, -0.18f, -0.42f},
     {},
     false,
     -0.07f},
    {"PaperDelta",
     {{{0, 0, 0.6f}, {0.56f, -0.02f, -0.6f}, {0.18f, 0, -0.45f}, {0, 0, -0.6f}}},
     4,
     {0, 0.2f, -0.55f},
     {},
     false,
     0.09f},
    {"PaperLongNose",
     {{{0, 0, 0.72f},
       {0.05f, 0, 0.1f},
       {0.4f, 0.04f, -0.35f},
       {0.4f, 0.04f, -0.55f},
       {0.1f, 0, -0.45f},
       {0.1f, 0, -0.6f},
       {0, 0, -0.6f}}},
     7,
     {0, -0.1f, -0.5f},
     {{{0.1f, 0, -0.45f}, {0.1f, 0, -0.6f}, {0.1f, 0.14f, -0.58f}}},
     true,
     -0.08f},
};

// The same planar map for every shape, so a shop texture lands alike on all five.
Vec2 PaperUv(Vec3 p) {
  return {p.x / 1.6f + 0.5f, p.z / 1.6f + 0.5f};
}

void Panel(MeshBuilder& b, Vec3 p, Vec3 q, Vec3 r) {
  b.DoubleSidedTriangle(p, q, r, PaperUv(p), PaperUv(q), PaperUv(r));
}

Vec3 MirrorX(Vec3 p) {
  return {-p.x, p.y, p.z};
}

// The box of the flat outline: what the plane collides by, whatever its folds.
engine::Bounds OutlineBounds(const PaperPlaneShape& s) {
  engine::Bounds box{s.keel, s.keel};
  auto grow = [&box](Vec3 p) {
    for (Vec3 q : {p, MirrorX(p)}) {
      box.min = glm::min(box.min, q);
      box.max = glm::max(box.max, q);
    }
  };
  for (int i = 0; i < s.wingCount; ++i) grow(s.wing[size_t(i)]);
  if (s.hasFold)
    for (const Vec3& p : s.fold) grow(p);
  return box;
}

// Where each wing's own fold runs (a share of the half span, parallel to the
// centre fold) and how far it stands up: the wing turns there, so at phone
// size the light draws a line down each wing and the sheet reads as folded paper.
constexpr float kWingFoldAt = 0.38f;
constexpr float kWingFoldRise = 0.035f;

// Lifts a point of the outline by the crease, fully at the centre fold and
// not at all at the widest tip, and by the wing fold's ridge; clamped inside
// the outline's heights.
Vec3 Folded(Vec3 p, float crease, float span, const engine::Bounds& box) {
  const float across = std::min(std::abs(p.x) / span, 1.0f);
  const float ridge =
      across < kWingFoldAt ? across / kWingFoldAt : (1 - across) / (1 - kWingFoldAt);
  const float y = p.y + crease * (1 - across) + kWingFoldRise * ridge;
  return {p.x, std::clamp(y, box.min.y, box.max.y), p.z};
}

// The part of a wing outline on one side of the line x = at (inner: nearer
// the centre), cut where its edges cross the line.
std::vector<Vec3> WingPiece(std::span<const Vec3> outline, float at, bool inner) {
  std::vector<Vec3> out;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec3 p = outline[i], q = outline[(i + 1) % outline.size()];
    const bool pIn = inner ? p.x <= at : p.x >= at, qIn = inner ? q.x <= at : q.x >= at;
    if (pIn) out.push_back(p);
    if (pIn != qIn) out.push_back(glm::mix(p, q, (at - p.x) / (q.x - p.x)));
  }
  return out;
}

}  // namespace

MeshRef PaperPlane(int shape) {
  const PaperPlaneShape& design =
      kPaperPlanes[(shape >= 0 && shape < kPaperPlaneShapes) ? shape : 0];
  const engine::Bounds box = OutlineBounds(design);
  PaperPlaneShape s = design;
  const float span = box.max.x;
  auto fold = [&](Vec3 p) { return Folded(p, s.crease, span, box); };
  if (s.hasFold)
    for (Vec3& p : s.fold) p = fold(p);
  MeshBuilder b(s.name);
  const Vec3 nose = fold(s.wing[0]), tail = fold(s.wing[size_t(s.wingCount) - 1]);
  // Each wing is cut at its own fold into an inner and an outer panel, each
  // cut into triangles as seen from above; their corners keep their heights.
  const std::span<const Vec3> outline(s.wing.data(), size_t(s.wingCount));
  for (bool inner : {true, false}) {
    std::vector<Vec3> piece = WingPiece(outline, span * kWingFoldAt, inner);
    if (piece.size() < 3) continue;
    std::vector<Vec2> flat;
    flat.reserve(piece.size());
    for (Vec3& p : piece) {
      flat.push_back({p.x, p.z});
      p = fold(p);
    }
    const std::vector<uint32_t> tris = MeshBuilder::Triangulate(flat);
    for (size_t k = 0; k + 2 < tris.size(); k += 3) {
      const Vec3 p = piece[tris[k]], q = piece[tris[k + 1]], r = piece[tris[k + 2]];
      Panel(b, p, q, r);
      Panel(b, MirrorX(p), MirrorX(r), MirrorX(q));
    }
  }
  Panel(b, nose, tail, s.keel);
  if (s.hasFold) {
    Panel(b, s.fold[0], s.fold[1], s.fold[2]);
    Panel(b, MirrorX(s.fold[0]), MirrorX(s.fold[2]), MirrorX(s.fold[1]));
  }
  // The folds stay inside the outline's box; the box itself stays the
  // outline's, so folding changes how the plane looks, never what it hits.
  auto mesh = std::make_shared<engine::Mesh>(*b.Finish());
  mesh->bounds = box;
  mesh->boundsRadius = glm::length(box.Extents());
  return mesh;
}

std::vector<MeshPart> WrightFlyerParts() {
  constexpr float kSpan = 1.7f, kChord = 0.28f, kGap = 0.24f;
  std::vector<MeshPart> parts;
  parts.reserve(7);
  const MeshRef wing = engine::Box({kSpan, 0.03f, kChord});
  parts.push_back({wing, {0, kGap, 0}, "UpperWing"});
  parts.push_back({wing, {0, 0, 0}, "LowerWing"});

  {
    // Three pairs of upright struts on each side, between the wings.
    MeshBuilder b("WrightStruts");
    const MeshRef strut = engine::Box({0.02f, kGap, 0.02f});
    for (float x : {-0.8f, -0.5f, -0.2f, 0.2f, 0.5f, 0.8f}) {
      for (float z : {-0.1f, 0.1f}) Place(b, strut, {x, 0, z});
    }
    parts.push_back({b.Finish(), {0, kGap * 0.5f, 0}, "Struts"});
  }
  {
    // The forward elevator is a small biplane of its own on two booms.
    MeshBuilder b("WrightElevator");
    const MeshRef plane = engine::Box({0.6f, 0.02f, 0.12f});
    Place(b, plane, {0, 0.05f, 0});
    Place(b, plane, {0, -0.05f, 0});
    const MeshRef boom = engine::Box({0.02f, 0.02f, 0.5f});
    for (float x : {-0.1f, 0.1f}) Place(b, boom, {x, -0.06f, -0.25f});
    parts.push_back({b.Finish(), {0, 0.1f, 0.6f}, "Elevator"});
  }
  {
    // Twin rudders at the back, carried by their own booms.
    MeshBuilder b("WrightRudder");
    const MeshRef fin = engine::Box({0.02f, 0.24f, 0.12f});
    for (float x : {-0.07f, 0.07f}) Place(b, fin, {x, 0, 0});
    const MeshRef boom = engine::Box({0.02f, 0.02f, 0.45f});
    for (float x : {-0.1f, 0.1f}) Place(b, boom, {x, -0.02f, 0.25f});
    parts.push_back({b.Finish(), {0, 0.11f, -0.65f}, "Rudder"});
  }
  {
    // Two pusher propellers behind the wings; each spins about its own z.
    MeshBuilder b("WrightPropeller");
    b.Append(*engine::Box({0.38f, 0.045f, 0.015f}));
    b.Append(*engine::Box({0.05f, 0.05f, 0.05f}));
    const MeshRef prop = b.Finish();
    parts.push_back({prop, {-0.32f, kGap * 0.5f, -0.2f}, "PropellerLeft"});
    parts.push_back({prop, {0.32f, kGap * 0.5f, -0.2f}, "PropellerRight"});
  }
  return parts;
}

engine::Bounds WrightFlyerBounds(std::span<const MeshPart> parts) {
  engine::Bounds out;
  bool first = true;
  for (const MeshPart& part : parts) {
    if (!part.mesh) continue;
    const Vec3 lo = part.mesh->bounds.min + part.offset, hi = part.mesh->bounds.max + part.offset;
    out.min = first ? lo : glm::min(out.min, lo);
    out.max = first ? hi : glm::max(out.max, hi);
    first = false;
  }
  return out;
}

}  // namespace game
