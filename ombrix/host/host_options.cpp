// Command-line parsing with a clear message for every bad option.
#include "ombrix/host/host_options.h"

#include <charconv>
#include <cmath>

namespace ombrix {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::string HostUsage() {
  return "usage: dreamweave [--headless] [--scene NAME] [--data-dir DIR] [--seconds S | --frames N] [--dt SECONDS]\n"
         "                  [--script FILE] [--log FILE] [--seed N] [--size WxH]\n";
}

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error) {
  HostOptions options;
  auto fail = [&](const std::string& why) -> std::optional<HostOptions> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--scene" || arg == "--data-dir" || arg == "--script" || arg == "--log") {
      const std::string* v = value();
      if (!v || v->empty()) return fail(arg + " needs a value");
      (arg == "--scene" ? options.scene : arg == "--data-dir" ? options.dataDir : arg == "--script" ? options.script
                                                                                                    : options.logFile) = *v;
    } else if (arg == "--seconds" || arg == "--dt") {
      const std::string* v = value();
      double number = 0;
      if (!v || !ParseNumber(*v, number) || !std::isfinite(number) || number < 0 || (arg == "--dt" && number <= 0))
        return fail(arg + " needs a positive number of seconds");
      (arg == "--seconds" ? options.seconds : options.dt) = number;
    } else if (arg == "--frames") {
      const std::string* v = value();
      std::int64_t number = 0;
      if (!v || !ParseNumber(*v, number) || number < 0) return fail("--frames needs a whole number");
      options.frames = number;
    } else if (arg == "--seed") {
      const std::string* v = value();
      std::uint32_t number = 0;
      if (!v || !ParseNumber(*v, number)) return fail("--seed needs a whole number from 0 to 4294967295");
      options.seed = number;
    } else if (arg == "--size") {
      const std::string* v = value();
      auto x = v ? v->find('x') : std::string::npos;
      if (x == std::string::npos || !ParseNumber(v->substr(0, x), options.width) ||
          !ParseNumber(v->substr(x + 1), options.height) || options.width < 100 || options.height < 100)
        return fail("--size needs WIDTHxHEIGHT, each at least 100 (--size 540x960)");
    } else {
      return fail("unknown option '" + arg + "'");
    }
  }
  if (options.seconds && options.frames) return fail("--seconds and --frames cannot be used together");
  return options;
}

}  // namespace ombrix
