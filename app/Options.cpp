/*
 * Turns the command line into an Options struct and settles the session's random seed. Each option
 * is bound to a field first, then one parse call fills them, and the checks that involve several
 * options run afterwards, when all values are known. A returned number tells the caller to stop
 * with that exit code, while nullopt means the program may go on. SessionSeed reads the filled
 * struct, so it belongs after a successful ParseOptions.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <map>
#include <random>

#include <charconv>
#include <cstdio>

namespace {

// A whole number from 1 to 99999 that fills `text` exactly.
bool ParseSide(std::string_view text, int& value) {
  // Five digits cannot overflow an int. Refusing a leading zero rejects both "0" and "0400".
  if (text.empty() || text.size() > 5 || text.front() == '0') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so "70a" parses as 70 and only
  // the end check refuses it. It also accepts a minus sign, which the value > 0 test catches.
  return error == std::errc{} && end == text.data() + text.size() && value > 0;
}

// "400x700" into its two numbers; false for anything else.
bool ParseScreenSize(const std::string& text, int& width, int& height) {
  // Splits at the first x only. "400x700x2" leaves "700x2" for the height, which ParseSide
  // refuses. The width may already be set when the height fails, so callers must not use either
  // number after false.
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string_view all(text);
  return ParseSide(all.substr(0, x), width) && ParseSide(all.substr(x + 1), height);
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  CLI::App app{"Satchel Siege: a merge-inventory auto-battler. Defend the tower."};
  app.set_version_flag("--version", SATCHEL_VERSION);
  app.add_flag("--headless", options.headless, "Run without a window at a fixed step (1/60 s unless --step)");
  app.add_flag("--autoplay", options.autoplay,
               "The built-in player plays through the game's own controls (the README states its policy)");
  // Zero passes the check because it is the field's own value for no frame limit.
  app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  app.add_option("--step", options.fixedStep,
                 "Seconds of game time per frame of a headless run (default 1/60)")
      ->check(CLI::Range(0.001, 0.25));
  app.add_option("--seed", options.seed, "Seed of the random source, for repeatable runs");
  // The default string is only shown in the help; the field itself stays empty when the option is
  // absent.
  app.add_option("--data-dir", options.dataDirectory, "Folder of the saved settings and analytics")
      ->default_str("$XDG_DATA_HOME/satchel-siege");
  app.add_option("--assets", options.assetsDirectory, "Folder of the game's assets")
      ->check(CLI::ExistingDirectory);
  app.add_option("--scene", options.scene, "Open this scene (a resource path such as Scenes/Sandbox)");
  app.add_option("--dump-state", options.dumpStatePath,
                 "At exit, write every object's path, active flag and fields, the settings and the analytics "
                 "events as JSON");
  app.add_option("--screenshot", options.screenshotPath,
                 "Render offscreen and write the last frame (with --frames N, frame N) as PNG");
  // The returned pointer is kept so that --replay can exclude this option: a run takes its input
  // from one file or the other.
  CLI::Option* script = app.add_option("--script", options.scriptPath,
                                       "Play a JSON list of input steps (see app/ScriptRunner.h)")
                            ->check(CLI::ExistingFile);
  app.add_option("--record", options.recordPath,
                 "At exit, write the seed and every input of this run as a script that --replay plays");
  app.add_option("--replay", options.replayPath,
                 "Play a recording (--record, or saved from the game-over screen) back to the same state")
      ->check(CLI::ExistingFile)
      ->excludes(script);
  app.add_option(
         "--replay-speed", options.replaySpeed,
         "How many times faster than recorded a replay plays, 1 to 3 (default: the game speed setting)")
      ->check(CLI::Range(1.0, 3.0));
  // Holds the raw text until parsing is over. It must live until then, since the parser keeps a
  // reference to it.
  std::string screenSize;
  app.add_option("--screen-size", screenSize,
                 "Size in pixels (WIDTHxHEIGHT) of the frame drawn without a window; default 540x960")
      ->check([](const std::string& text) {
        // Validates into throwaway numbers, so a bad size becomes a usage error and leaves the
        // options untouched. An empty string means the text is accepted.
        int width = 0, height = 0;
        return ParseScreenSize(text, width, height) ? std::string{} : "expected WIDTHxHEIGHT, e.g. 400x700";
      });
  app.add_flag("--validate-data", options.validateData,
               "Check the game data documents, print each problem, exit");
  app.add_flag("--debug", options.debug, "Developer keys: F9 raises every warrior on the field one tier");
  // Maps the typed word to its enumerator, ignoring case, so "Error" works as well as "error".
  const std::map<std::string, engine::LogLevel> levels{{"info", engine::LogLevel::Info},
                                                       {"warning", engine::LogLevel::Warning},
                                                       {"error", engine::LogLevel::Error}};
  CLI::Option* logLevel =
      app.add_option(
             "--log-level", options.terminalLogLevel,
             "Lowest level of log lines shown in the terminal: info, warning (default) or error; the log "
             "file in the data folder keeps every line")
          ->transform(CLI::CheckedTransformer(levels, CLI::ignore_case))
          ->option_text("info|warning|error");
  AddBalanceOptions(app, options.balance);
  bool verbose = false;
  app.add_flag("--verbose", verbose, "Show the game's info lines in the terminal too (--log-level info)")
      ->excludes(logLevel);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version requests arrive here as exceptions too. exit prints the fitting text and
    // returns 0 for those, a nonzero code for real errors.
    return app.exit(error);
  }
  // Cannot override an explicit --log-level, because the two options exclude each other.
  if (verbose) options.terminalLogLevel = engine::LogLevel::Info;
  // The result needs no test here: the option's check has already accepted the same text.
  if (!screenSize.empty()) ParseScreenSize(screenSize, options.screenWidth, options.screenHeight);
  if (const std::string problem = CheckBalanceOptions(options.balance, options.autoplay); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 2;
  }
  const bool runsItself = !options.balance.recordPath.empty();  // a balance run ends on its own
  // Without a window nobody can quit the run, so something else must end it: a frame count, a
  // script, a replay, data validation or a balance run. An explicit --frames 0 is refused like a
  // missing count.
  if (options.headless && options.frames == 0 && options.scriptPath.empty() && options.replayPath.empty() &&
      !options.validateData && !runsItself) {
    std::fprintf(stderr, "--headless needs --frames N, --script FILE or --replay FILE\n");
    return 2;
  }
  return std::nullopt;
}

std::optional<uint64_t> SessionSeed(const Options& options) {
  if (options.seed || options.headless) return options.seed;
  std::random_device entropy;
  // random_device yields 32 bits a call, so two calls fill the 64-bit seed. The cast must come
  // before the shift, or the upper half would be lost.
  const uint64_t seed = (static_cast<uint64_t>(entropy()) << 32) | entropy();
  engine::Log::Info("Random seed {} (pass --seed {} to play the same rolls again)", seed, seed);
  return seed;
}
