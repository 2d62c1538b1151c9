// build/skyfold: the game's executable. Until the window client exists it runs
// the game headless: the attract mode (the default) or the console runner.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "app/Options.h"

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
  return app::RunHeadless(*options);
}
