// A temporary path of the running test's own: ctest runs every case in its own process, in parallel, so a
// fixed name would let one case delete another's files. The process id keeps apart the same case run at
// once from two builds on one machine.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace dreamweave::testing {

inline std::filesystem::path UniqueTempPath(const std::string& prefix) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix;
  if (test) name += std::string("-") + test->test_suite_name() + "." + test->name();
  name += "-" + std::to_string(::getpid());
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised names
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace dreamweave::testing
