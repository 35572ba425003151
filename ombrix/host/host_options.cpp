// Command-line parsing with a clear message for every bad option, and the help text, both from one
// table of options so that a new option is one row.
#include "ombrix/host/host_options.h"

#include <charconv>
#include <cmath>

#include "ombrix/core/log_quote.h"
#include "ombrix/host/automation_script.h"
#include "ombrix/host/named_time_zone.h"

namespace ombrix {
namespace {

// Turns argument words into a HostOptions and prints the help from the same rows. ParseHostOptions
// looks each word up first among the program's own options, kept in the identity slot, then in
// kOptions, whose apply functions check and store the value; an empty Error means it was accepted.
// AddScriptOptions sends a script's option words through the same parser and fills only what the
// command line left unset. HostUsage and HostHelp read the identity as well, so SetAppIdentity has
// to come before parsing and before printing.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  // The end check refuses trailing text: "12x" parses as 12 but stops at the x. Empty text, a
  // leading space or plus sign, and a number too large for T fail too. After a refusal out may
  // already hold the parsed part, so callers must not use it.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

using Error = std::optional<std::string>;

// A run's length: from 0 to the longest run.
Error RunSeconds(const std::string& v, std::optional<double>& out) {
  double number = 0;
  // Written as a negated range because from_chars accepts "nan", for which every comparison is
  // false; number < 0 || number > kMaxRunSeconds would let it through.
  if (!ParseNumber(v, number) || !(number >= 0 && number <= kMaxRunSeconds))
    return "--seconds needs a number of seconds from 0 to " + std::to_string(std::int64_t(kMaxRunSeconds));
  out = number;
  return std::nullopt;
}

// A frame step, within the bounds a script's "step" has too.
Error FrameStep(const std::string& v, std::optional<double>& out) {
  double number = 0;
  // The negated range keeps "nan" out here too, and the local number leaves out untouched when the
  // value is refused.
  if (!ParseNumber(v, number) || !(number >= kMinFrameStep && number <= kMaxFrameStep))
    return "--dt needs a number of seconds from 0.000001 to 1";
  out = number;
  return std::nullopt;
}

// A value holding a control byte (a script's "\x00" or "\x1B" escape) names no scene, file or setting;
// refused here, it never reaches a message or the terminal.
Error ControlCharacter(const std::string& name, const std::string& v) {
  // The bytes are read as unsigned: where char is signed, the bytes of a UTF-8 name such as "é"
  // would be negative, fall below 0x20 and be refused.
  for (unsigned char c : v)
    if (c < 0x20 || c == 0x7F) return name + "'s value '" + QuoteForLog(v) + "' holds a control character";
  return std::nullopt;
}

// Stores any non-empty text without control bytes; out keeps its old value on an error. An empty
// string can therefore mean "not given" in the fields filled here.
Error Text(const std::string& name, const std::string& v, std::string& out) {
  if (v.empty()) return name + " needs a value";
  if (Error why = ControlCharacter(name, v)) return why;
  out = v;
  return std::nullopt;
}

Error TimeZone(const std::string& v, std::string& out) {
  // The lookup only checks the name. The name itself is stored, and the run looks the zone up
  // again when it sets its clock.
  if (!NamedTimeZone::Find(v))
    return "--tz needs an IANA time zone name such as Asia/Shanghai, Europe/Berlin or UTC (none named '" + QuoteForLog(v) +
           "' in " + NamedTimeZone::kZoneFolder + ")";
  out = v;
  return std::nullopt;
}

// One option: how it is listed and how it is stored. An empty value text also tells
// ParseHostOptions not to take the next word. The views point at string literals, and apply is a
// plain function pointer, so a row's lambda cannot capture anything and has to spell out its own
// option name.
struct OptionRow {
  std::string_view name;
  std::string_view value;  // empty for a flag
  std::string_view help;
  // Stores the value (empty for a flag); an error text when it is bad.
  Error (*apply)(HostOptions& o, const std::string& v);
};

// Every option, in the order --help lists them.
const OptionRow kOptions[] = {
    {"--headless", "", "no window and no audio device; fixed frame step (the default without a display); with no --seconds, "
     "--frames or --script, frames keep pace with the wall clock",
     [](HostOptions& o, const std::string&) -> Error { return o.headless = true, std::nullopt; }},
    {"--scene", "NAME", "the first scene (default Start; see Scenes)",
     [](HostOptions& o, const std::string& v) { return Text("--scene", v, o.scene); }},
    {"--data-dir", "DIR", "the data folder: save file and log (default $XDG_DATA_HOME/<program>)",
     [](HostOptions& o, const std::string& v) { return Text("--data-dir", v, o.dataDir); }},
    {"--seconds", "S", "end after S seconds of run time (0 to 10000000), a script still going or not",
     [](HostOptions& o, const std::string& v) { return RunSeconds(v, o.seconds); }},
    {"--frames", "N", "end after N frames, a script still going or not",
     [](HostOptions& o, const std::string& v) -> Error {
       std::int64_t number = 0;
       // The type is signed, so "-5" parses and needs the explicit check. 0 is accepted.
       if (!ParseNumber(v, number) || number < 0) return "--frames needs a whole number";
       return o.frames = number, std::nullopt;
     }},
    {"--dt", "SECONDS", "fixed frame step, 0.000001 to 1 (headless default 1/60)",
     [](HostOptions& o, const std::string& v) { return FrameStep(v, o.dt); }},
    {"--script", "FILE", "run an automation script (see Script commands); a headless run ends with it",
     [](HostOptions& o, const std::string& v) { return Text("--script", v, o.script); }},
    {"--record", "FILE",
     "write the session (window or headless) there as a script; --headless --script FILE replays it",
     [](HostOptions& o, const std::string& v) { return Text("--record", v, o.record); }},
    {"--log", "FILE", "write the log there instead of <program>.log in the data folder (a file or a link)",
     [](HostOptions& o, const std::string& v) { return Text("--log", v, o.logFile); }},
    {"--seed", "N", "seed the random source (0 to 4294967295) so a run repeats exactly",
     [](HostOptions& o, const std::string& v) -> Error {
       std::uint32_t number = 0;
       // The type does the range check: 4294967296 overflows, and a minus sign is not accepted for
       // an unsigned number.
       if (!ParseNumber(v, number)) return "--seed needs a whole number from 0 to 4294967295";
       return o.seed = number, std::nullopt;
     }},
    {"--size", "WxH", "window size in pixels (default 540x960); headless, the screen's (default 1080x1920)",
     [](HostOptions& o, const std::string& v) -> Error {
       auto x = v.find('x');
       // Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails on the
       // "960x2" left for the height. The npos test must come first, since the substr calls rely
       // on a found x. A bad height can leave the width already stored, but ParseHostOptions then
       // returns no options at all.
       if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) || !ParseNumber(v.substr(x + 1), o.height) ||
           o.width < 100 || o.height < 100)
         return "--size needs WIDTHxHEIGHT, each at least 100 (--size 540x960)";
       // Kept apart from the numbers because a given 540x960 equals the defaults, and a headless
       // run uses 1080x1920 unless a size was given.
       return o.sizeGiven = true, std::nullopt;
     }},
    {"--tz", "ZONE", "local time zone of this run, an IANA name (default: the machine's)",
     [](HostOptions& o, const std::string& v) { return TimeZone(v, o.timeZone); }},
    {"--version", "", "print the version and the build, then exit",
     [](HostOptions& o, const std::string&) -> Error { return o.version = true, std::nullopt; }},
    {"--help", "", "print this help, then exit (also -h)",
     [](HostOptions& o, const std::string&) -> Error { return o.help = true, std::nullopt; }},
};

// Built on first use, so it can be read before SetAppIdentity and then holds AppIdentity's
// defaults.
AppIdentity& IdentitySlot() {
  static AppIdentity identity;
  return identity;
}

// The pointer leads into the identity's own vector and must not be kept across a SetAppIdentity
// call.
const AppOptionSpec* FindAppOption(const std::string& name) {
  for (const auto& option : IdentitySlot().options)
    if (option.name == name) return &option;
  return nullptr;
}

// The short form is mapped here, so -h needs no row and is not listed as an option of its own.
const OptionRow* FindOption(const std::string& name) {
  const std::string wanted = name == "-h" ? "--help" : name;
  for (const auto& row : kOptions)
    if (row.name == wanted) return &row;
  return nullptr;
}

// Pads left to width after a two-space indent: "--scene NAME" has 12 characters, so at width 20 it
// gets 8 spaces. A left text of width or more gets one space, which pushes its right text out of
// the column rather than joining the two.
void AppendColumns(std::string& out, std::string_view left, std::string_view right, std::size_t width) {
  out += "  ";
  out += left;
  out.append(left.size() < width ? width - left.size() : 1, ' ');
  out += right;
  out += '\n';
}

}  // namespace

void SetAppIdentity(AppIdentity identity) { IdentitySlot() = std::move(identity); }
const AppIdentity& CurrentAppIdentity() { return IdentitySlot(); }

// ParseHostOptions refuses empty values for these options, so an empty result does mean the option
// was not given.
std::string HostOptions::AppOption(const std::string& name) const {
  auto found = appOptions.find(name);
  return found == appOptions.end() ? std::string() : found->second;
}

const std::vector<ExitStatusHelp>& ExitStatuses() {
  static const std::vector<ExitStatusHelp> statuses = {
      {kExitOk, "normal end: the length ran out, the script ended, the game quit, the window closed, or Ctrl-C / SIGTERM / SIGHUP / SIGQUIT"},
      {kExitUsage, "a bad option or option value (the message names it and the accepted values)"},
      {kExitScene, "no scene of that name"},
      {kExitScript, "a script error (the message names the file and line)"},
      {kExitSetup, "the data folder is in use by another copy or cannot be created, or the log or the recording "
                   "cannot be made (a path that is a folder, a device, a pipe or one of the program's own files)"},
  };
  return statuses;
}

// Builds the synopsis as one long line first, then cuts it only in front of " [", so an option and
// its value stay on one line.
std::string HostUsage() {
  std::string line = "usage: " + IdentitySlot().name;
  for (const auto& row : kOptions) {
    if (row.name == "--help" || row.name == "--version") continue;
    line += " [" + std::string(row.name) + (row.value.empty() ? "" : " " + std::string(row.value)) + "]";
  }
  for (const auto& option : IdentitySlot().options) line += " [" + option.name + " " + option.value + "]";
  // Wrap at about 110 columns, continuation lines indented under the first option.
  std::string out;
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size();) {
    // The search starts one past at because at itself points to a " [" after the first piece;
    // finding that one again would give an empty piece and an endless loop.
    std::size_t next = line.find(" [", at + 1);
    std::string piece = line.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (column + piece.size() > 110) {
      // 7 is the length of "usage: ". With the name "ombrix-app" the indent is 17, and since each
      // piece brings its own leading space, its bracket falls in the same column as the first one
      // above.
      const std::size_t indent = 7 + IdentitySlot().name.size();  // under the first option
      out += "\n" + std::string(indent, ' ');
      column = indent;
    }
    out += piece;
    column += piece.size();
    at = next == std::string::npos ? line.size() : next;
  }
  return out + "\n";
}

std::string HostHelp(const std::vector<std::string>& scenes, const std::vector<HelpSection>& extraSections) {
  std::string out = HostUsage() + "\nOptions:\n";
  for (const auto& row : kOptions) {
    std::string left = std::string(row.name) + (row.value.empty() ? "" : " " + std::string(row.value));
    std::string help(row.help);
    // Only the first "<program>" of a text is replaced (9 is its length), so a row should hold it
    // at most once.
    if (auto at = help.find("<program>"); at != std::string::npos) help.replace(at, 9, IdentitySlot().name);
    AppendColumns(out, left, help, 20);
  }
  for (const auto& option : IdentitySlot().options) AppendColumns(out, option.name + " " + option.value, option.help, 20);
  out += "\nScenes:\n";
  for (const auto& scene : scenes) out += "  " + scene + "\n";
  out += "\nScript commands (one a line, # starts a comment):\n";
  for (const auto& command : AutomationScript::Commands()) AppendColumns(out, command.usage, command.effect, 20);
  for (const auto& section : extraSections) out += "\n" + section.title + ":\n" + section.body;
  out += "\nExit status:\n";
  for (const auto& status : ExitStatuses()) AppendColumns(out, std::to_string(status.code), status.meaning, 6);
  if (!IdentitySlot().examples.empty()) out += "\nExample:\n";
  for (const auto& example : IdentitySlot().examples) out += "  " + example + "\n";
  return out;
}

// Call this after the command line is parsed and before defaults are filled in: a default scene
// already stored would count as given and hide the script's. Only the scene, zone, own options,
// seed and size are carried over.
bool AddScriptOptions(HostOptions& options, std::string* error) {
  if (options.script.empty()) return true;
  auto script = AutomationScript::Load(options.script, error);
  if (!script) return false;
  // Each line alone first, so that a bad value names its line.
  const bool linesGood = script->CheckOptions(
      [](const std::vector<std::string>& words) -> Error {
        std::string why;
        if (ParseHostOptions(words, &why)) return std::nullopt;
        return why;
      },
      error);
  if (!linesGood) return false;
  // Parsed again as a whole because some rules span lines: --seconds and --frames on separate
  // lines each pass alone but fail together. Such an error belongs to no single line, so it is
  // prefixed with the script's path instead.
  auto named = ParseHostOptions(script->options(), error);
  if (!named) {
    if (error) *error = options.script + ": " + *error;
    return false;
  }
  auto fill = [](std::string& given, const std::string& recorded) {
    if (given.empty()) given = recorded;
  };
  fill(options.scene, named->scene);
  fill(options.timeZone, named->timeZone);
  // Indexing creates an empty entry for an option the command line lacks, which fill then sets; a
  // value given there is not empty and stays.
  for (const auto& [name, value] : named->appOptions) fill(options.appOptions[name], value);
  // Tested as an optional, not by value, so a given seed of 0 still wins over the script's.
  if (!options.seed) options.seed = named->seed;
  // Width, height and the flag move together, so a size is never mixed from two sources.
  if (!options.sizeGiven && named->sizeGiven) {
    options.width = named->width;
    options.height = named->height;
    options.sizeGiven = true;
  }
  return true;
}

// Reads left to right and stops at the first error. A repeated option overwrites the earlier one:
// "--seed 1 --seed 2" gives 2.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error) {
  HostOptions options;
  auto fail = [&](const std::string& why) -> std::optional<HostOptions> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The program's own options are looked up first, so one that shares a name with a host option
    // takes its place.
    if (const AppOptionSpec* own = FindAppOption(args[i])) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return fail(own->name + " needs a value");
      if (Error why = ControlCharacter(own->name, args[i + 1])) return fail(*why);
      options.appOptions[own->name] = args[++i];
      continue;
    }
    const OptionRow* row = FindOption(args[i]);
    if (!row) return fail("unknown option '" + QuoteForLog(args[i]) + "'");
    std::string value;
    if (!row->value.empty()) {
      if (i + 1 >= args.size()) {
        // The row's own message for an empty value, so "needs a value" reads the same either way.
        Error why = row->apply(options, "");
        return fail(why ? *why : std::string(row->name) + " needs a value");
      }
      // The next word is the value whatever it looks like: "--scene --help" asks for a scene named
      // "--help". The increment keeps the loop from reading it as an option.
      value = args[++i];
    }
    if (Error why = row->apply(options, value)) return fail(*why);
  }
  // Checked after the loop, so the order in which the two were given does not matter.
  if (options.seconds && options.frames) return fail("--seconds and --frames cannot be used together");
  return options;
}

}  // namespace ombrix
