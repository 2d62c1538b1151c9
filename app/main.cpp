// build/skyfold: the game's executable: the window client where there is a
// display, otherwise the headless attract mode or the console runner.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "app/Options.h"
#if SKYFOLD_HAS_WINDOW
#include "app/WindowMain.h"
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<app::Options> options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "skyfold: %s\n", error.c_str());
    return 2;
  }
  if (options->mode == app::Options::Mode::Help) {
    std::cout << app::UsageText();
    return 0;
  }
#if SKYFOLD_HAS_WINDOW
  if (options->mode == app::Options::Mode::Window || (args.empty() && app::DisplayAvailable())) {
    // A window that was only the default and cannot open gives way to the
    // attract mode; the window's start-up is over by then, its store closed.
    const int status = app::RunWindow(*options);
    if (status != app::kNoWindow) return status;
  } else if (args.empty()) {
    std::fprintf(stderr, "skyfold: no display; playing the headless attract mode instead\n");
  }
#else
  if (options->mode == app::Options::Mode::Window) {
    std::fprintf(stderr, "skyfold: this build has no window client\n");
    return 2;
  }
#endif
  return app::RunHeadless(*options);
}
