/*
 * Reads gravity and the two planes' flight values, and works out the steady speeds that follow
 * from such values. ReadFlightConfig passes each number through ReadNumber with a Range that holds
 * both the limits and their wording, and ReadPlane does this for one plane at a time. The caller's
 * struct is written after the whole section has passed. The two speed functions are plain
 * arithmetic and rely on a mass and drag that are not 0, as the ranges here demand.
 */
#include "game/config/FlightConfig.h"

#include <cmath>

#include "game/player/Flight.h"

namespace game {

namespace {

using json = nlohmann::ordered_json;

// The upper bound is part of the range in every case; minIncluded settles the lower one. The rule
// text is typed by hand, so it must be changed together with the numbers.
struct Range {
  double min;
  double max;
  bool minIncluded;
  const char* rule;
};

constexpr Range kGravity{-100, 0, true, "a number from -100 to 0"};
constexpr Range kPlayerSpeed{0, 100, false, "a number above 0 and at most 100"};
constexpr Range kMass{0.001, 1000, true, "a number from 0.001 to 1000"};
// Without drag the held climb would speed up for ever.
constexpr Range kDrag{0, 100, false,
                      "a number above 0 and at most 100 (it bounds the climb speed)"};

bool ReadNumber(const json& section, const std::string& path, const char* key, const Range& range,
                float& out, std::string& error) {
  const auto it = section.find(key);
  const std::string where = "config: " + path + "." + key;
  if (it == section.end()) {
    error = where + " is missing; it must be " + range.rule;
    return false;
  }
  // A value that is not a number becomes NaN and fails the finite test. For drag, 0 fails as well,
  // because its lower bound is excluded, while gravity may be exactly -100 or 0.
  const double v = it->is_number() ? it->get<double>() : NAN;
  const bool aboveMin = range.minIncluded ? v >= range.min : v > range.min;
  if (!std::isfinite(v) || !aboveMin || v > range.max) {
    error = where + " must be " + range.rule;
    return false;
  }
  out = float(v);
  return true;
}

bool ReadPlane(const json& flight, const char* key, PlaneFlightConfig& out, std::string& error) {
  const std::string path = std::string("flight.") + key;
  const auto it = flight.find(key);
  if (it == flight.end() || !it->is_object()) {
    error = "config: " + path + " must be an object with playerSpeed, mass and drag";
    return false;
  }
  PlaneFlightConfig p;
  if (!ReadNumber(*it, path, "playerSpeed", kPlayerSpeed, p.playerSpeed, error)) return false;
  if (!ReadNumber(*it, path, "mass", kMass, p.mass, error)) return false;
  if (!ReadNumber(*it, path, "drag", kDrag, p.drag, error)) return false;
  out = p;
  return true;
}

}  // namespace

bool ReadFlightConfig(const json& raw, FlightConfig& out, std::string& error) {
  const auto it = raw.is_object() ? raw.find("flight") : raw.end();
  if (!raw.is_object() || it == raw.end() || !it->is_object()) {
    error = "config: flight must be an object with gravity, paperPlane and wright";
    return false;
  }
  FlightConfig c;
  if (!ReadNumber(*it, "flight", "gravity", kGravity, c.gravity, error)) return false;
  if (!ReadPlane(*it, "paperPlane", c.paperPlane, error)) return false;
  if (!ReadPlane(*it, "wright", c.wright, error)) return false;
  out = c;
  return true;
}

// While held, each step adds gravity·dt and playerSpeed/mass, and drag takes
// v·drag·dt back: at the steady speed the two balance.
float TerminalClimbSpeed(const PlaneFlightConfig& p, float gravity, float dt) {
  // Dividing that balance by dt and solving for v gives this line. With playerSpeed 0.5, mass 1,
  // drag 2.5, gravity -9.81 and dt 0.02, it is (25 - 9.81) / 2.5, about 6.08 upward. A shorter
  // step means more impulses per second and so a faster climb.
  return (p.playerSpeed / (p.mass * dt) + gravity) / p.drag;
}

float TerminalSinkSpeed(const PlaneFlightConfig& p, float gravity) {
  // Gravity and the sink force act over time and not once per step, so dt cancels out. The result
  // is signed along y, like gravity.
  return (gravity + flight::kSinkForce / p.mass) / p.drag;
}

}  // namespace game
