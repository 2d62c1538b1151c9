/*
 * Checks the advertising section of the parsed configuration and turns it into an AdsConfig.
 * ReadAdsConfig goes through the section in a fixed order with small readers, one for each kind of
 * value, and stops at the first bad one, whose reader has already written the error sentence.
 * Values gather in a local struct, so the caller's copy changes once everything has passed.
 * AdNetworkSettings repeats the same reading on a configuration that is already loaded.
 */
#include "game/config/AdsConfig.h"

#include <cmath>
#include <cstdio>

#include "game/config/Config.h"

namespace game {

namespace {

using json = nlohmann::ordered_json;

// Identifiers go into log lines and requests: short, printable, no blanks.
bool ReadUnitId(const json& ads, const char* key, std::string& out, std::string& error) {
  const auto it = ads.find(key);
  bool ok = it != ads.end() && it->is_string();
  if (ok) {
    const std::string& id = it->get_ref<const std::string&>();
    // The length counts bytes. The loop below refuses control codes, the blank and everything from
    // 0x7f up, so a letter outside ASCII fails too; the cast makes those comparisons the same
    // whether plain char is signed or not.
    ok = !id.empty() && id.size() <= 128;
    for (char c : id)
      if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) ok = false;
    if (ok) out = id;
  }
  if (!ok)
    error = std::string("config: ads.") + key +
            " must be a text of 1 to 128 printable characters without blanks";
  return ok;
}

bool ReadNumber(const json& network, const char* key, double min, double max, float& out,
                std::string& error) {
  const auto it = network.find(key);
  // A missing key and a value of another type both become NaN, so the one test below covers them
  // along with the range. Both bounds are allowed: a fill of 0 or 1 passes, 1.01 does not.
  const double v = it != network.end() && it->is_number() ? it->get<double>() : NAN;
  if (!std::isfinite(v) || v < min || v > max) {
    char range[64];
    std::snprintf(range, sizeof range, "a number from %g to %g", min, max);
    error = std::string("config: ads.network.") + key + " must be " + range;
    return false;
  }
  out = float(v);
  return true;
}

bool ReadText(const json& network, const char* key, std::string& out, std::string& error) {
  const auto it = network.find(key);
  if (it == network.end()) return true;  // the network's own text stays
  // The limit is in bytes, and an empty text is accepted.
  if (!it->is_string() || it->get_ref<const std::string&>().size() > 200) {
    error = std::string("config: ads.network.") + key + " must be a text of at most 200 characters";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

bool ReadAdsConfig(const json& raw, AdsConfig& out, std::string& error) {
  const auto ads = raw.is_object() ? raw.find("ads") : raw.end();
  if (!raw.is_object() || ads == raw.end() || !ads->is_object()) {
    error = "config: ads must be an object with interstitialAdUnitId, rewardedAdUnitId and network";
    return false;
  }
  AdsConfig c;
  if (!ReadUnitId(*ads, "interstitialAdUnitId", c.interstitialAdUnitId, error)) return false;
  if (!ReadUnitId(*ads, "rewardedAdUnitId", c.rewardedAdUnitId, error)) return false;
  const auto net = ads->find("network");
  if (net == ads->end() || !net->is_object()) {
    error = "config: ads.network must be an object";
    return false;
  }
  LocalAdSettings& n = c.network;
  if (!ReadNumber(*net, "loadDelay", 0, 60, n.loadDelay, error)) return false;
  if (!ReadNumber(*net, "fill", 0, 1, n.fill, error)) return false;
  if (!ReadNumber(*net, "rewardedLength", 0.5, 120, n.rewardedLength, error)) return false;
  if (!ReadNumber(*net, "interstitialCloseAfter", 0, 120, n.interstitialCloseAfter, error))
    return false;
  if (!ReadText(*net, "headline", n.headline, error)) return false;
  if (!ReadText(*net, "body", n.body, error)) return false;
  out = c;
  return true;
}

LocalAdSettings AdNetworkSettings(const Config& config) {
  AdsConfig ads;
  std::string error;
  // A section that fails to read gives the default settings, and the error text is dropped.
  return ReadAdsConfig(config.raw, ads, error) ? ads.network : LocalAdSettings{};
}

}  // namespace game
