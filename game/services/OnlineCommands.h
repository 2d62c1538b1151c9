#pragma once
// Console commands for the shared boards (see docs/online-boards.md):
//   online                  the client's state: server, player, name, queue
//   online server URL|off   points the client at a server (kept as "ScoreServer")
//   online name NAME        the name shown to others
//   online fetch BOARD      asks for a board in the background
//   online board BOARD      what is known of a board now
//   online retry            the next queued run is tried now
//   online settle [S]       waits (real time, at most S s, default 10) until no
//                           request is on its way; not in the browser
// The client must outlive the console.

#include "engine/Console.h"

namespace game {

class ScoreClient;

// Adds `online`; false if the name was taken.
bool RegisterOnlineCommands(engine::Console& console, ScoreClient& client);

}  // namespace game
