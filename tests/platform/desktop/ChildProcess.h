#pragma once
// Runs a piece of a test in a forked child. OpenAL reads its environment and
// configuration once per process, so each driver set-up needs a fresh one;
// the test process itself never touches OpenAL. The child gets a private
// runtime and config folder, so no sound server leaves folders behind and no
// user setting leaks in.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/TempDir.h"

// What a child found: empty means every check held.
class ChildReport {
 public:
  void Check(bool ok, const std::string& what) {
    if (!ok) failures_ += what + "\n";
  }
  const std::string& Failures() const { return failures_; }

 private:
  std::string failures_;
};

using EnvVars = std::vector<std::pair<std::string, const char*>>;  // null value: unset

// The child's failures, or a line saying how it died.
inline std::string RunInChild(const EnvVars& env, const std::function<void(ChildReport&)>& body) {
  TempDir home;
  int fds[2];
  if (!home.Ok() || ::pipe(fds) != 0) return "could not set up the child\n";
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed\n";
  if (pid == 0) {
    ::close(fds[0]);
    ::setenv("XDG_RUNTIME_DIR", home.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    ::setenv("HOME", home.Path().c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS");
    ::unsetenv("ALSOFT_CONF");
    ::unsetenv("ALSOFT_LOGLEVEL");
    for (const auto& [name, value] : env) {
      if (value)
        ::setenv(name.c_str(), value, 1);
      else
        ::unsetenv(name.c_str());
    }
    ChildReport report;
    body(report);
    const std::string& out = report.Failures();
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::_exit(0);  // no destructors or stdio flushes of the parent's state
  }
  ::close(fds[1]);
  std::string failures;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) failures.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    failures += "the child died (status " + std::to_string(status) + ")\n";
  return failures;
}
