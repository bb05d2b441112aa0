/*
 * Sends each log line to up to three places: a terminal stream, an optional sink and the captures
 * alive at that moment. The setters change one shared routing record that Write consults for each
 * line, so a change applies from the next line on. Captures add themselves to a shared list when
 * built and leave it when destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// Built on first use, so a capture or a line written during another file's static initialisation
// already finds the list.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

struct Routing {
  bool echo = true;
  LogLevel terminalLevel = LogLevel::Info;
  std::FILE* terminal = nullptr;  // null: stderr
  LogSink* sink = nullptr;
};

Routing& Route() {
  static Routing routing;
  return routing;
}

}  // namespace

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string text) {
  const Routing& route = Route();
  // The comparison relies on LogLevel being declared from mildest to gravest: with Warning set,
  // Info stays off the terminal.
  if (route.echo && level >= route.terminalLevel) {
    std::fprintf(route.terminal != nullptr ? route.terminal : stderr, "[%s] %s\n", LevelName(level),
                 text.c_str());
  }
  if (route.sink != nullptr) route.sink->Write(level, text);
  for (LogCapture* capture : Captures()) capture->_lines.push_back({level, text});
}

void Log::SetEcho(bool echo) {
  Route().echo = echo;
}

void Log::SetTerminalLevel(LogLevel lowest) {
  Route().terminalLevel = lowest;
}

LogLevel Log::terminalLevel() {
  return Route().terminalLevel;
}

void Log::SetTerminal(std::FILE* stream) {
  Route().terminal = stream;
}

void Log::SetSink(LogSink* sink) {
  Route().sink = sink;
}

LogCapture::LogCapture() {
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  auto& captures = Captures();
  // Removes by address rather than popping the last, so captures may end in any order.
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(fragment) != std::string::npos;
  });
}

bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(_lines.begin(), _lines.end(),
                     [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) { return line.level == level; }));
}

}  // namespace engine
