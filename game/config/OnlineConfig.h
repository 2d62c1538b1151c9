#pragma once
// "scoreServer" in assets/config.json: the address of the score server the
// shared boards use ("" or absent: none, the boards are off). The setting
// "ScoreServer" overrides it for one device, and the command line's
// --score-server (or SKYFOLD_SCORE_SERVER) for one launch.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/SettingsStore.h"

namespace game {

// False, with error naming the key, when the value is not "" or an http or
// https address with a host.
bool ReadOnlineConfig(const nlohmann::ordered_json& raw, std::string& server, std::string& error);

// The server a launch uses: the launch's own choice when given (even ""),
// else the device's setting when it holds a usable one, else the configuration's.
std::string ChooseScoreServer(const nlohmann::ordered_json& raw, const engine::SettingsStore* settings,
                              const std::string* launch);

}  // namespace game
