#pragma once
// A fresh folder of its own for the running test, directly in the temporary
// folder. A parameterised test's name holds a '/' ("Case/0"), which would make
// the folder a child of another that nobody removes, so it is replaced.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace skyfold_test {

inline std::filesystem::path TestFolder(const std::string& prefix) {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  std::replace(name.begin(), name.end(), '/', '-');
  return std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" + name);
}

}  // namespace skyfold_test
