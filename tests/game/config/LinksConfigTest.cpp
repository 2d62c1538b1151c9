#include <gtest/gtest.h>

#include <string>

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

TEST(LinksConfigTest, TheShippedAddressesAreWebPages) {
  LinksConfig links;
  std::string error;
  ASSERT_TRUE(ReadLinksConfig(Shipped(), links, error)) << error;
  for (const std::string& url : {links.privacyPolicy, links.composer, links.library})
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST(LinksConfigTest, ABadAddressFailsTheLoadNamingItsKey) {
  const struct {
    const char* key;
    nlohmann::ordered_json value;
  } cases[] = {{"privacyPolicy", "file:///etc/passwd"},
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
