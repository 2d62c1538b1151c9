#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/desktop/SystemLinks.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// A stand-in for the browser opener: writes how many arguments it got and
// the first one to a file named after its process id, so a test sees every
// start and exactly what arrived.
class FakeOpener {
 public:
  FakeOpener() {
    script_ = dir_ / "opener";
    // The script writes the argument count, a newline and the first argument with no newline after
    // it, which is why the tests compare with "1\n" plus the address. The $$ stands outside the
    // single quotes so that the shell puts in its process id.
    WriteTestFile(script_, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" + dir_.Path().string() +
                               "/call.'$$\n");
    ::chmod(script_.c_str(), 0755);
  }
  const std::string& Path() const { return script_; }
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
      if (e.path().filename().string().rfind("call.", 0) == 0)
        calls.push_back(ReadTestFile(e.path().string()));
    return calls;
  }
  std::string File(const std::string& name) const { return dir_ / name; }

 private:
  TempDir dir_;
  std::string script_;
};

// Collects the openers, waiting a little for them to finish.
bool ReapAll(SystemLinks& links) {
  // At 10 ms a try this gives up after about five seconds, so a stuck opener makes the test fail
  // instead of hang.
  for (int i = 0; i < 500 && links.Running() > 0; ++i) {
    links.Reap();
    if (links.Running() > 0) std::this_thread::sleep_for(10ms);
  }
  return links.Running() == 0;
}

class SystemLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }
  void TearDown() override { engine::Log::Clear(); }
};

TEST_F(SystemLinksTest, WebAddressesReachTheOpenerAsOneUntouchedArgument) {
  const char* addresses[] = {
      "http://example.com",
      "https://example.com/path?q=1&x=2#top",
      // Shell syntax means nothing: no shell ever reads the address.
      "https://example.com/?a=$(touch${IFS}pwned);`id`|cat>x&y='z'\"",
  };
  for (const char* url : addresses) {
    // A new opener for each address starts with an empty folder, so exactly one call must be
    // found.
    FakeOpener opener;
    SystemLinks links(opener.Path());
    EXPECT_TRUE(links.Open(url)) << url;
    ASSERT_TRUE(ReapAll(links)) << url;
    const std::vector<std::string> calls = opener.Calls();
    ASSERT_EQ(calls.size(), 1u) << url;
    EXPECT_EQ(calls[0], std::string("1\n") + url);
    EXPECT_FALSE(std::filesystem::exists(opener.File("pwned")));
  }
  EXPECT_FALSE(engine::Log::HasErrors());
}

TEST_F(SystemLinksTest, AnythingElseIsRefusedWithALineAndStartsNothing) {
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "http://",
      "https://",
      "http:///etc/passwd",
      "https://exa mple.com",
      "https://example.com/\nrm -rf ~",
      "https://example.com/\r\n",
      "https://example.com/\t",
      "-h",
      "--help",
      "",
      "ftp://example.com",
      "mailto:someone@example.com",
      "example.com",
      "http://@example.com",
  };
  FakeOpener opener;
  SystemLinks links(opener.Path());
  for (const char* url : refused) {
    // Cleared for each address, so the single line found below belongs to this refusal.
    engine::Log::Clear();
    EXPECT_FALSE(links.Open(url)) << url;
    ASSERT_EQ(engine::Log::All().size(), 1u) << url;
    EXPECT_TRUE(engine::Log::All()[0].error) << url;
    // The line stays one line, whatever the address held.
    EXPECT_EQ(engine::Log::All()[0].text.find_first_of("\r\n\t"), std::string::npos) << url;
  }
  EXPECT_EQ(links.Running(), 0u);
  // An opener started by mistake would need a moment to write its file, so looking at once could
  // miss it.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(opener.Calls().empty());
}

// The game's own pages open as local files of the pages folder, and only
// pages that are there.
TEST_F(SystemLinksTest, AShippedPageOpensAsTheLocalFileInThePagesFolder) {
  TempDir pages;
  WriteTestFile(pages / "privacy.html", "<p>kept on the device</p>");
  FakeOpener opener;
  SystemLinks links(opener.Path(), pages.Path().string());
  EXPECT_TRUE(links.Open("pages/privacy.html"));
  ASSERT_TRUE(ReapAll(links));
  const std::vector<std::string> calls = opener.Calls();
  ASSERT_EQ(calls.size(), 1u);
  // An absolute path begins with a slash, so the address has three after "file:".
  const std::string expected =
      "file://" + std::filesystem::absolute(pages.Path() / "privacy.html").string();
  EXPECT_EQ(calls[0], "1\n" + expected);
  EXPECT_EQ(links.PageAddress("pages/privacy.html"), expected);

  // Clearing here means the error checked below comes from these refusals. The call count stays at
  // 1, from the page opened above.
  engine::Log::Clear();
  EXPECT_FALSE(links.Open("pages/licences.html")) << "not in the folder";
  EXPECT_FALSE(links.Open("pages/../privacy.html"));
  SystemLinks without(opener.Path());
  EXPECT_FALSE(without.Open("pages/privacy.html")) << "no pages folder, no pages";
  EXPECT_TRUE(engine::Log::HasErrors());
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(opener.Calls().size(), 1u);
}

// Open itself has to report that the program could not be started, and the failed start must leave
// nothing in Running to collect.
TEST_F(SystemLinksTest, AMissingOpenerIsAFailureNotASuccess) {
  SystemLinks links("/nonexistent/skyfold-opener");
  EXPECT_FALSE(links.Open("https://example.com"));
  EXPECT_TRUE(engine::Log::HasErrors());
  EXPECT_EQ(links.Running(), 0u);
}

TEST_F(SystemLinksTest, OpenersAreCollectedWithoutWaitingForThem) {
  // This one hangs about, like a browser started in the foreground.
  TempDir dir;
  const std::string pidFile = dir / "pid";
  const std::string script = dir / "slow";
  // With exec, sleep takes over the shell's own process, so the id in the file is that of the
  // child SystemLinks started and killing it ends that very child.
  WriteTestFile(script, "#!/bin/sh\necho $$ > '" + pidFile + "'\nexec sleep 30\n");
  ::chmod(script.c_str(), 0755);
  SystemLinks links(script);
  ASSERT_TRUE(links.Open("https://example.com"));
  std::string pid;
  // The id is written by the child in its own time, so its file is polled for up to about five
  // seconds.
  for (int i = 0; i < 500 && pid.empty(); ++i) {
    std::this_thread::sleep_for(10ms);
    pid = ReadTestFile(pidFile);
  }
  ASSERT_FALSE(pid.empty());

  const auto start = std::chrono::steady_clock::now();
  links.Reap();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms) << "Reap must not wait";
  // The opener is still asleep, so Reap must keep it on the list and not drop it uncollected.
  EXPECT_EQ(links.Running(), 1u);

  ::kill(std::stoi(pid), SIGKILL);
  EXPECT_TRUE(ReapAll(links)) << "an opener that ended is collected";
}

TEST_F(SystemLinksTest, TheNextOpenCollectsTheLastOpener) {
  SystemLinks links("/bin/true");
  ASSERT_TRUE(links.Open("https://example.com/a"));
  // The first opener must have ended before the second Open, or that call would have nothing to
  // collect and Running would be 2.
  std::this_thread::sleep_for(200ms);  // /bin/true is long gone by now
  ASSERT_TRUE(links.Open("https://example.com/b"));
  EXPECT_EQ(links.Running(), 1u) << "only the second is still to be collected";
  EXPECT_TRUE(ReapAll(links));
}

}  // namespace
}  // namespace platform
