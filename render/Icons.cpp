/*
 * Pairs each icon name with a function that gives the signed distance from a point to that icon's
 * outline. Small helpers measure basic shapes, and the icons join them with a minimum, carve them
 * with a maximum, hollow them into strokes and grow them by subtracting a constant. Callers either
 * walk the whole constant table or look up one entry by name, then call its function for each
 * point they sample. Joined and carved shapes keep the right sign, but away from the outline their
 * value can be only close to the true distance.
 */
#include "render/Icons.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using engine::Vec2;

float Circle(Vec2 p, Vec2 c, float r) {
  return glm::length(p - c) - r;
}

// half is the full half size with the rounding included: the box shrinks by r in q and grows back
// by r at the end. With half.x 0.2 and r 0.05, a point 0.2 right of the centre has q.x 0.05 and
// gets 0.05 - 0.05 = 0, the edge. r must not exceed the smaller half size.
float Box(Vec2 p, Vec2 c, Vec2 half, float r = 0) {
  const Vec2 q = glm::abs(p - c) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  const Vec2 pa = p - a, ba = b - a;
  // The clamp holds the nearest point between a and b, which gives round ends. The two points must
  // differ, or this divides zero by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - halfWidth;
}

// A convex polygon, corners counter-clockwise (exact inside, close outside).
template <size_t N>
float Convex(Vec2 p, const Vec2 (&v)[N]) {
  float d = -1e9f;
  for (size_t i = 0; i < N; ++i) {
    const Vec2 a = v[i], b = v[(i + 1) % N];
    // For counter-clockwise corners this normal points outward; in clockwise order every normal
    // would flip and the inside would no longer read as negative.
    const Vec2 n = glm::normalize(Vec2(b.y - a.y, a.x - b.x));
    d = std::max(d, glm::dot(p - a, n));
  }
  return d;
}

// A band along a circle, kept where it opens towards +x within halfAngle.
float Arc(Vec2 p, Vec2 c, float r, float halfWidth, float halfAngle) {
  const Vec2 q = p - c;
  const float ring = std::fabs(glm::length(q) - r) - halfWidth;
  const float s = std::sin(halfAngle), co = std::cos(halfAngle);
  // Each dot product is the distance to a line through the centre, and the larger one keeps only
  // points between both lines. That is the wanted wedge for a halfAngle up to a quarter turn; the
  // speaker's 0.85 radians is about 49 degrees.
  const float wedge = std::max(glm::dot(q, Vec2(-s, co)), glm::dot(q, Vec2(-s, -co)));
  return std::max(ring, wedge);
}

// Centres the stroke on the old outline, so the shape also grows by halfWidth: the phone's half
// width of 0.3 reaches 0.365.
float Band(float d, float halfWidth) {
  return std::fabs(d) - halfWidth;
}
float Union(float a, float b) {
  return std::min(a, b);
}
// Negating b swaps its inside and outside, so what remains lies in a and out of b.
float Cut(float a, float b) {
  return std::max(a, -b);
}

float Speaker(Vec2 p) {
  const Vec2 cone[] = {{-0.42f, -0.22f}, {-0.05f, -0.58f}, {-0.05f, 0.58f}, {-0.42f, 0.22f}};
  // The box ends at x = -0.4 and the cone starts at -0.42, so the two overlap and no seam shows.
  return Union(Box(p, Vec2(-0.6f, 0), Vec2(0.2f, 0.22f), 0.05f), Convex(p, cone));
}

float Phone(Vec2 p) {
  return Band(Box(p, Vec2(0), Vec2(0.3f, 0.55f), 0.1f), 0.065f);
}

// size scales the corner points but not the stroke w. For Check (at y 0.05, size 1.2) the corners
// are (-0.6, 0.05), (-0.18, -0.37) and (0.66, 0.53).
float Tick(Vec2 p, Vec2 at, float size, float w) {
  return Union(Segment(p, at + Vec2(-0.5f, 0.0f) * size, at + Vec2(-0.15f, -0.35f) * size, w),
               Segment(p, at + Vec2(-0.15f, -0.35f) * size, at + Vec2(0.55f, 0.4f) * size, w));
}

// A tile with three diagonal stripes: what the patterns switch puts on things.
float Striped(Vec2 p) {
  float d = Band(Box(p, Vec2(0), Vec2(0.55f), 0.12f), 0.06f);
  // Cutting with a negated box leaves the part inside the box, so the stripes' ends are trimmed to
  // the tile.
  for (float o : {-0.45f, 0.0f, 0.45f})
    d = Union(d, Cut(Segment(p, Vec2(-0.6f + o, -0.6f), Vec2(0.6f + o, 0.6f), 0.07f),
                     -Box(p, Vec2(0), Vec2(0.5f))));
  return d;
}

// A ring with its right half filled: the high-contrast switch.
float HalfDisc(Vec2 p) {
  const float ring = Band(Circle(p, Vec2(0), 0.58f), 0.07f);
  const float half = std::max(Circle(p, Vec2(0), 0.58f), -p.x);
  return Union(ring, half);
}

// The five-pointed star of Inigo Quilez's distance functions.
float Star(Vec2 p, float r, float rf) {
  // k1 and k2 are unit mirror normals at 36 degrees. Each step below reflects only points on a
  // mirror's positive side, which folds all ten half-points of the star onto a single edge.
  const Vec2 k1(0.809016994375f, -0.587785252292f);
  const Vec2 k2(-k1.x, k1.y);
  p.x = std::fabs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::fabs(p.x);
  // Moves the origin to the upper tip. The edge then runs to the inner corner, at radius r * rf:
  // 0.85 * 0.45 = 0.3825 for the Star icon.
  p.y -= r;
  const Vec2 ba = rf * Vec2(-k1.y, k1.x) - Vec2(0, 1);
  const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  return glm::length(p - ba * h) * (p.y * ba.x - p.x * ba.y < 0 ? -1.0f : 1.0f);
}

// The lambdas must capture nothing, since Icon::distance is a plain function pointer.
const Icon kIcons[] = {
    {"AudioOn",
     [](Vec2 p) {
       float d = Speaker(p);
       d = Union(d, Arc(p, Vec2(-0.05f, 0), 0.32f, 0.065f, 0.85f));
       return Union(d, Arc(p, Vec2(-0.05f, 0), 0.62f, 0.065f, 0.85f));
     }},
    {"AudioOff",
     [](Vec2 p) {
       float d = Speaker(p);
       d = Union(d, Segment(p, Vec2(0.22f, -0.25f), Vec2(0.72f, 0.25f), 0.07f));
       return Union(d, Segment(p, Vec2(0.22f, 0.25f), Vec2(0.72f, -0.25f), 0.07f));
     }},
    {"VibrationOn",
     [](Vec2 p) {
       float d = Union(Phone(p), Box(p, Vec2(0, -0.38f), Vec2(0.08f, 0.02f), 0.02f));
       for (float s : {-1.0f, 1.0f}) {
         d = Union(d, Segment(p, Vec2(0.52f * s, -0.25f), Vec2(0.52f * s, 0.25f), 0.055f));
         d = Union(d, Segment(p, Vec2(0.72f * s, -0.13f), Vec2(0.72f * s, 0.13f), 0.055f));
       }
       return d;
     }},
    {"VibrationOff",
     [](Vec2 p) {
       const float slash = Segment(p, Vec2(-0.62f, -0.72f), Vec2(0.62f, 0.72f), 0.065f);
       const float phone = Union(Phone(p), Box(p, Vec2(0, -0.38f), Vec2(0.08f, 0.02f), 0.02f));
       // Subtracting 0.08 widens the slash before it is cut out, leaving a clear gap of 0.08 on
       // both sides of the slash drawn over it.
       return Union(Cut(phone, slash - 0.08f), slash);
     }},
    {"Patterns", [](Vec2 p) { return Striped(p); }},
    {"Contrast", [](Vec2 p) { return HalfDisc(p); }},
    {"Play",
     [](Vec2 p) {
       const Vec2 v[] = {{-0.42f, -0.62f}, {0.68f, 0}, {-0.42f, 0.62f}};
       // Moves each edge out by 0.04 with the corners still sharp, so the right tip lands near x =
       // 0.76.
       return Convex(p, v) - 0.04f;
     }},
    {"Pause",
     [](Vec2 p) {
       return Union(Box(p, Vec2(-0.3f, 0), Vec2(0.14f, 0.58f), 0.05f),
                    Box(p, Vec2(0.3f, 0), Vec2(0.14f, 0.58f), 0.05f));
     }},
    {"Home",
     [](Vec2 p) {
       const Vec2 roof[] = {{-0.8f, 0.05f}, {0.8f, 0.05f}, {0, 0.75f}};
       float d = Union(Convex(p, roof) - 0.03f, Box(p, Vec2(0, -0.32f), Vec2(0.52f, 0.4f), 0.04f));
       // The door reaches down to -0.73, just past the wall's foot at -0.72, so no sill is left
       // across the opening.
       return Cut(d, Box(p, Vec2(0, -0.45f), Vec2(0.14f, 0.28f), 0.03f));
     }},
    {"Retry",
     [](Vec2 p) {
       // Three quarters of a ring, turning clockwise, with a head at its top end.
       const float ring = Band(Circle(p, Vec2(0), 0.55f), 0.09f);
       const Vec2 open[] = {{0, 0}, {0.9f, 0.3f}, {0.9f, 0.95f}, {0, 0.95f}};
       const float gap = Convex(p, open);
       const Vec2 head[] = {{-0.02f, 0.3f}, {0.42f, 0.58f}, {-0.02f, 0.86f}};
       return Union(Cut(ring, gap), Convex(p, head));
     }},
    {"Back",
     [](Vec2 p) {
       float d = Segment(p, Vec2(-0.55f, 0), Vec2(0.6f, 0), 0.08f);
       d = Union(d, Segment(p, Vec2(-0.55f, 0), Vec2(-0.1f, 0.45f), 0.08f));
       return Union(d, Segment(p, Vec2(-0.55f, 0), Vec2(-0.1f, -0.45f), 0.08f));
     }},
    {"ArrowUp",
     [](Vec2 p) {
       // A fat arrow pointing up: where the plane must go.
       const Vec2 head[] = {{-0.62f, 0.05f}, {0.62f, 0.05f}, {0, 0.7f}};
       return Union(Convex(p, head) - 0.03f, Box(p, Vec2(0, -0.3f), Vec2(0.2f, 0.38f), 0.04f));
     }},
    {"Close",
     [](Vec2 p) {
       return Union(Segment(p, Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f), 0.09f),
                    Segment(p, Vec2(-0.5f, 0.5f), Vec2(0.5f, -0.5f), 0.09f));
     }},
    {"Check", [](Vec2 p) { return Tick(p, Vec2(0, 0.05f), 1.2f, 0.1f); }},
    // The title mark's pieces: a folded corner (the lower right half of its
    // square) and a paper dart climbing to the right, creased along its fold.
    {"Fold",
     [](Vec2 p) {
       const Vec2 v[] = {{-0.95f, -0.95f}, {0.95f, -0.95f}, {0.95f, 0.95f}};
       return Convex(p, v);
     }},
    {"PaperPlane",
     [](Vec2 p) {
       const Vec2 dart[] = {{-0.9f, 0.05f}, {0.05f, -0.8f}, {0.9f, 0.7f}};
       return Cut(Convex(p, dart), Segment(p, Vec2(0.9f, 0.7f), Vec2(-0.15f, -0.15f), 0.05f));
     }},
    {"Plus",
     [](Vec2 p) {
       return Union(Box(p, Vec2(0), Vec2(0.6f, 0.1f), 0.04f),
                    Box(p, Vec2(0), Vec2(0.1f, 0.6f), 0.04f));
     }},
    {"Star", [](Vec2 p) { return Star(p - Vec2(0, -0.06f), 0.85f, 0.45f) - 0.02f; }},
    {"Crystal",
     [](Vec2 p) {
       const Vec2 gem[] = {
           {-0.75f, 0.22f}, {0, -0.8f}, {0.75f, 0.22f}, {0.42f, 0.62f}, {-0.42f, 0.62f}};
       const float cut = Union(Segment(p, Vec2(-0.75f, 0.22f), Vec2(0.75f, 0.22f), 0.035f),
                               Union(Segment(p, Vec2(-0.2f, 0.62f), Vec2(-0.3f, 0.22f), 0.035f),
                                     Segment(p, Vec2(0.2f, 0.62f), Vec2(0.3f, 0.22f), 0.035f)));
       return Cut(Convex(p, gem), cut);
     }},
    {"Lock",
     [](Vec2 p) {
       const float body = Box(p, Vec2(0, -0.3f), Vec2(0.55f, 0.42f), 0.1f);
       float shackle = Band(Circle(p, Vec2(0, 0.15f), 0.36f), 0.085f);
       // Drops the ring below y = 0. The body's top is at 0.12, so the shackle's ends are buried
       // in it.
       shackle = Cut(shackle, Box(p, Vec2(0, -0.5f), Vec2(1, 0.5f)));
       return Cut(Union(body, shackle), Circle(p, Vec2(0, -0.28f), 0.11f));
     }},
    {"Shop",
     [](Vec2 p) {
       const Vec2 bag[] = {{-0.62f, -0.7f}, {0.62f, -0.7f}, {0.55f, 0.3f}, {-0.55f, 0.3f}};
       float handle = Band(Circle(p, Vec2(0, 0.3f), 0.3f), 0.07f);
       handle = Cut(handle, Box(p, Vec2(0, -0.2f), Vec2(1, 0.5f)));
       return Union(Convex(p, bag) - 0.03f, handle);
     }},
    {"Leaderboard",
     [](Vec2 p) {
       float d = Box(p, Vec2(0, -0.1f), Vec2(0.22f, 0.6f), 0.04f);
       // Centre and half height change together to keep the bars on one base line: -0.1 - 0.6,
       // -0.3 - 0.4 and -0.42 - 0.28 all give -0.7.
       d = Union(d, Box(p, Vec2(-0.52f, -0.3f), Vec2(0.22f, 0.4f), 0.04f));
       return Union(d, Box(p, Vec2(0.52f, -0.42f), Vec2(0.22f, 0.28f), 0.04f));
     }},
    {"Video",
     [](Vec2 p) {
       const Vec2 lens[] = {{0.35f, 0}, {0.8f, -0.35f}, {0.8f, 0.35f}};
       return Union(Box(p, Vec2(-0.2f, 0), Vec2(0.5f, 0.38f), 0.1f), Convex(p, lens) - 0.02f);
     }},
};

}  // namespace

const Icon* Icons(size_t& count) {
  count = std::size(kIcons);
  return kIcons;
}

// Compares names exactly, case included. The pointer leads into the constant table, so the caller
// must not free it.
const Icon* FindIcon(std::string_view name) {
  for (const Icon& i : kIcons)
    if (name == i.name) return &i;
  return nullptr;
}

}  // namespace render
