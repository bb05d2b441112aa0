#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

bool& Echo() {
  static bool echo = true;
  return echo;
}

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

}  // namespace

void Log::Write(LogLevel level, std::string text) {
  if (Echo()) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
  for (LogCapture* capture : Captures()) capture->_lines.push_back({level, text});
}

void Log::SetEcho(bool echo) {
  Echo() = echo;
}

LogCapture::LogCapture() {
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  auto& captures = Captures();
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
