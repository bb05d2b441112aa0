#pragma once
// The command line of satchel-siege.
#include <cstdint>
#include <optional>
#include <string>

#include "app/BalanceOptions.h"
#include "engine/core/Log.h"

struct Options {
  bool headless = false;
  int frames = 0;  // 0: run until quit (headless runs need a count)
  std::optional<uint64_t> seed;
  std::string dataDirectory;    // empty: the default data directory
  std::string assetsDirectory;  // empty: "assets" beside the executable
  std::string scene;            // resource path, "Scenes/Sandbox"
  std::string dumpStatePath;
  std::string screenshotPath;        // render offscreen and write the last frame as PNG
  std::string scriptPath;            // input steps to play
  std::string recordPath;            // write the run's seed and every input here at exit (--record)
  std::string replayPath;            // play a recording back in a sandbox of its own settings (--replay)
  std::optional<float> replaySpeed;  // how fast a replay goes (1 to 3); default: the stored game speed
  int screenWidth = 0;               // pixels of the offscreen or headless frame; 0: the portrait default
  int screenHeight = 0;
  bool validateData = false;
  float fixedStep = 1.0f / 60.0f;  // seconds of game time per frame of a headless run (--step)
  bool autoplay = false;           // the built-in player plays the game (game/autoplay/AutoPlayer.h)
  bool debug = false;              // developer keys: F9 raises every warrior on the field one tier
  // The lowest level the terminal shows (--log-level, --verbose); the log file keeps every level.
  engine::LogLevel terminalLogLevel = engine::LogLevel::Warning;
  BalanceOptions balance;  // --runs and its companions
};

// The seed of this session's random source: --seed when given; none for a headless run without it (the
// source's fixed start, so tools and tests repeat); else a fresh one, logged, so a player's sessions roll
// differently and a recording still names the seed it played with.
std::optional<uint64_t> SessionSeed(const Options& options);

// Parses argv; returns an exit code when the program should stop at once (help, version, bad usage).
std::optional<int> ParseOptions(int argc, char** argv, Options& options);
