// Automation scripts of any bytes: the checker accepts them or names the file and line, never crashes.
#include "fuzz/fuzz_support.h"
#include "ombrix/host/automation_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto script = ombrix::AutomationScript::Parse(std::string(dreamweave::fuzz::AsText(data, size)), "fuzz.txt", &error);
  if (!script) dreamweave::fuzz::Check(error.rfind("fuzz.txt:", 0) == 0, "a script error that names no file and line");
  return 0;
}
