#pragma once
// The shared score boards as the game sees them: runs go to a score server,
// which flies each replay again before it ranks it, and the boards come back
// from it. Nothing here waits: a submission is queued and sent in the
// background (kept across launches until the server has answered), a board is
// asked for and its answer shows up in a later frame. engine/ declares it;
// platform/ implements it over HTTP. With no server configured the game has
// only the device's own records (GameServices).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct OnlineEntry {
  int rank = 0;
  std::string name;
  int64_t score = 0;
  bool me = false;  // the local player's own entry
};

enum class OnlineBoardState {
  Off,      // no server configured
  Idle,     // never asked for
  Loading,  // asked for, no answer yet
  Ready,    // the server's answer (entries may be empty)
  Offline,  // the server could not be reached, or answered with an error
};

struct OnlineBoard {
  OnlineBoardState state = OnlineBoardState::Idle;
  std::vector<OnlineEntry> top;    // the best entries, best first
  std::vector<OnlineEntry> around; // the entries around the local player (empty: not ranked)
  uint32_t version = 0;            // changes whenever anything above changes
};

class OnlineBoards {
 public:
  virtual ~OnlineBoards() = default;

  // The server's address, or "" when the boards are off.
  virtual const std::string& Server() const = 0;
  // Points the client at another server ("" turns the boards off). Queued
  // runs stay queued and go to the new server.
  virtual void SetServer(std::string_view url) = 0;

  // The random id made on this device at first use (32 lowercase hex digits).
  virtual const std::string& PlayerId() const = 0;
  // The name shown to others, and whether the player has been asked for it.
  virtual const std::string& DisplayName() const = 0;
  virtual bool NameChosen() const = 0;
  // Sets the name (cleaned up to what the boards take); false when nothing of
  // it is usable, which keeps the old name.
  virtual bool SetDisplayName(std::string_view name) = 0;
  // The player kept the name offered: do not ask again.
  virtual void KeepDisplayName() = 0;

  // Queues a run for a board ("alltime" or "daily-YYYY-MM-DD"): its claimed
  // score and the replay file's bytes. Returns at once.
  virtual void Submit(std::string_view board, int32_t score, std::span<const uint8_t> replay) = 0;
  // The best score queued or accepted for a board on this device (0: none).
  virtual int32_t BestSubmitted(std::string_view board) const = 0;

  // Asks for a board; the answer arrives in a later Pump.
  virtual void Fetch(std::string_view board) = 0;
  // What is known of a board now.
  virtual const OnlineBoard& Board(std::string_view board) const = 0;

  // Once a frame, on the main loop: hands over finished requests and starts
  // the next one that is due. Allocates nothing when nothing happened.
  virtual void Pump() = 0;
};

}  // namespace engine
