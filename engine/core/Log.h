#pragma once
// The engine log: three levels, written to the terminal (stderr) from a lowest level up, to a log file when
// one is set, and to the captures that tests read.
//   Log::Info("Spawn Wave {0}", wave);   // fmt syntax; {0}-style positional fields work too
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// "info", "warning", "error": the names the terminal, the log file and the command line use.
const char* LevelName(LogLevel level);

// Somewhere else lines go, at every level (the log file).
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

class Log {
 public:
  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string text);
  // When false, nothing reaches the terminal (tests keep their output quiet); true by default.
  static void SetEcho(bool echo);
  // The lowest level the terminal shows; Info (everything) by default, the game shows warnings and up.
  static void SetTerminalLevel(LogLevel lowest);
  static LogLevel terminalLevel();
  // The terminal's stream, stderr by default; tests hand in a temporary file.
  static void SetTerminal(std::FILE* stream);
  // Receives every line whatever the terminal shows; null for none (the default). Not owned.
  static void SetSink(LogSink* sink);
};

// Records every line written while it lives; captures nest (each sees the lines of its own lifetime).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  bool Contains(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { _lines.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> _lines;
};

}  // namespace engine
