// Command lines of any bytes (arguments split at line feeds): the parser accepts them or names the
// problem, and what it accepts is in range.
#include "fuzz/fuzz_support.h"
#include "ombrix/host/automation_script.h"
#include "ombrix/host/host_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dreamweave::fuzz::Check;
  std::vector<std::string> args;
  std::string current;
  for (char c : dreamweave::fuzz::AsText(data, size)) {
    if (c != '\n') {
      current += c;
      continue;
    }
    args.push_back(std::move(current));
    current.clear();
  }
  args.push_back(current);
  std::string error;
  auto options = ombrix::ParseHostOptions(args, &error);
  if (!options) {
    Check(!error.empty(), "a refusal without a reason");
    return 0;
  }
  Check(!(options->seconds && options->frames), "both --seconds and --frames accepted");
  Check(!options->dt || (*options->dt > 0 && *options->dt <= 1), "a frame step out of its range");
  Check(!options->seconds || (*options->seconds >= 0 && *options->seconds <= ombrix::kMaxRunSeconds),
        "a length out of its range");
  Check(options->width >= 100 && options->height >= 100, "a window smaller than the minimum");
  return 0;
}
