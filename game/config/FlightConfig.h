#pragma once
// The flight's tuning from the configuration file ("flight" section): the
// world's gravity and each plane's climb impulse, mass and drag. The drag is
// what bounds the vertical speed: the climb impulse is given in every physics
// step while the touch is held.

#include <nlohmann/json.hpp>
#include <string>

namespace game {

struct PlaneFlightConfig {
  float playerSpeed = 0.5f;  // upward impulse per physics step while held (N s)
  float mass = 1;            // kg
  float drag = 2.5f;         // per second
};

struct FlightConfig {
  float gravity = -9.81f;  // world gravity along y (m/s², 0 or below)
  PlaneFlightConfig paperPlane;
  PlaneFlightConfig wright{.playerSpeed = 0.56f, .mass = 1.2f, .drag = 2.5f};
};

// Reads the "flight" section. On a missing or bad value returns false and sets
// error to a sentence naming the key ("config: flight.wright.drag must be ...").
bool ReadFlightConfig(const nlohmann::ordered_json& raw, FlightConfig& out, std::string& error);

// The steady speeds a plane settles at with these values, for a physics step
// of dt seconds: holding the touch, and after releasing it.
float TerminalClimbSpeed(const PlaneFlightConfig& plane, float gravity, float dt);
float TerminalSinkSpeed(const PlaneFlightConfig& plane, float gravity);

}  // namespace game
