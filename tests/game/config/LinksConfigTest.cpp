/*
 * Checks that the addresses in the links section are pages shipped with the game and that bad ones
 * stop the configuration from loading. The good case reads the section directly and then looks for
 * the files on disk; the bad cases spoil a copy of the shipped JSON and go through ConfigFromJson.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Services.h"

#include "game/config/Config.h"
#include "game/config/LinksConfig.h"

namespace game {
namespace {

nlohmann::ordered_json Shipped() {
  std::string error;
  const auto config = LoadConfig(DefaultConfigPath(), error);
  EXPECT_TRUE(config) << error;
  return config ? config->raw : nlohmann::ordered_json::object();
}

// The game ships its own privacy policy and licences, and points at nothing
// that does not exist.
TEST(LinksConfigTest, TheShippedAddressesAreTheGamesOwnPages) {
  LinksConfig links;
  std::string error;
  ASSERT_TRUE(ReadLinksConfig(Shipped(), links, error)) << error;
  EXPECT_EQ(links.privacyPolicy, "pages/privacy.html");
  EXPECT_EQ(links.library, "pages/licences.html");
  for (const std::string& url : {links.privacyPolicy, links.composer, links.library}) {
    EXPECT_TRUE(engine::IsShippedPage(url)) << url;
    // The addresses are relative to the asset folder, so a renamed or deleted page fails here even
    // though its address still reads well.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(SKYFOLD_ASSETS) + "/" + url)) << url;
  }
  // Searches the text of the whole configuration, not only the links, for leftover placeholder
  // domains.
  EXPECT_EQ(Shipped().dump().find(".example"), std::string::npos);
}

TEST(LinksConfigTest, ABadAddressFailsTheLoadNamingItsKey) {
  // Each value breaks one rule: another scheme, a path that climbs out of pages, an ending other
  // than .html, a blank, or a value that is not text.
  const struct {
    const char* key;
    nlohmann::ordered_json value;
  } cases[] = {{"privacyPolicy", "file:///etc/passwd"},
               {"privacyPolicy", "pages/../../etc/passwd.html"},
               {"library", "pages/licences.txt"},
               {"composer", "javascript:alert(1)"},
               {"library", 42},
               {"library", "https://has space.example"},
               {"composer", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    nlohmann::ordered_json raw = Shipped();
    raw["links"][c.key] = c.value;
    std::string error;
    EXPECT_FALSE(ConfigFromJson(raw, error));
    EXPECT_NE(error.find(std::string("links.") + c.key), std::string::npos) << error;
  }
  nlohmann::ordered_json raw = Shipped();
  raw.erase("links");
  std::string error;
  EXPECT_FALSE(ConfigFromJson(raw, error));
  EXPECT_EQ(error, "config: links must be an object");
}

}  // namespace
}  // namespace game
