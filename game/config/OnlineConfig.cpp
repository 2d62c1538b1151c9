/*
 * Finds the address of the score server. ReadOnlineConfig checks the configuration's value, and
 * ChooseScoreServer ranks it below the launch's choice and the device's setting.
 */
#include "game/config/OnlineConfig.h"

#include "engine/Log.h"
#include "game/services/ScoreClient.h"

namespace game {

bool ReadOnlineConfig(const nlohmann::ordered_json& raw, std::string& server, std::string& error) {
  // Clearing first makes an absent key mean no server, and a bad value leaves the text empty too.
  server.clear();
  const auto it = raw.find("scoreServer");
  if (it == raw.end()) return true;
  if (!it->is_string() || !ScoreClient::ValidServer(it->get<std::string>())) {
    error = "config: scoreServer must be \"\" or an http or https address with a host, without spaces";
    return false;
  }
  server = it->get<std::string>();
  return true;
}

std::string ChooseScoreServer(const nlohmann::ordered_json& raw, const engine::SettingsStore* settings,
                              const std::string* launch) {
  // The launch's text is returned as it stands, without the check the other sources get.
  if (launch) return *launch;
  if (settings && settings->HasKey(ScoreClient::kServerSetting)) {
    const std::string stored = settings->GetString(ScoreClient::kServerSetting, "");
    if (ScoreClient::ValidServer(stored)) return stored;
    engine::Log::Error("scoreboard: the setting ScoreServer is not an http or https address; "
                       "using the configuration's");
  }
  std::string server, error;
  // The result can be ignored, because a failure leaves server empty.
  ReadOnlineConfig(raw, server, error);
  return server;
}

}  // namespace game
