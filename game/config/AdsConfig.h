#pragma once
// The advertising configuration ("ads" section): the two ad unit identifiers
// of the advertising account, and how our own local ad network behaves (how
// long a load takes, how often it is filled, how long an advertisement runs).

#include <nlohmann/json.hpp>
#include <string>

#include "game/services/LocalAdNetwork.h"

namespace game {

struct AdsConfig {
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  LocalAdSettings network;
};

// Reads raw["ads"]. On a missing or bad value returns false and sets error to a
// sentence naming the key ("config: ads.rewardedAdUnitId must be ...").
bool ReadAdsConfig(const nlohmann::ordered_json& raw, AdsConfig& out, std::string& error);

struct Config;
// The local network's behaviour from a loaded configuration (checked on load).
LocalAdSettings AdNetworkSettings(const Config& config);

}  // namespace game
