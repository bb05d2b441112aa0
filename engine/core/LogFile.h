#pragma once
// The log file in the data directory: every line with its time and level, written through at once so that a
// crash loses nothing, and rotated by size (name.log, name.log.1 ... name.log.N) so it cannot grow without
// bound.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace engine {

class LogFile : public LogSink {
 public:
  static constexpr const char* kFileName = "satchel-siege.log";

  struct Limits {
    std::uintmax_t maxBytes = 1024 * 1024;  // per file; a line that would pass it starts a new file
    int olderFiles = 3;                     // name.log.1 (the newest) to name.log.N are kept
  };

  // Appends to `path`, creating its folder; null, with the reason in `error`, when it cannot be written.
  static std::unique_ptr<LogFile> Open(const std::filesystem::path& path, const Limits& limits,
                                       std::string& error);
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void Write(LogLevel level, std::string_view text) override;
  const std::filesystem::path& path() const { return _path; }

 private:
  LogFile(std::filesystem::path path, const Limits& limits) : _path(std::move(path)), _limits(limits) {}
  bool Reopen();
  void Rotate();

  std::filesystem::path _path;
  Limits _limits;
  std::FILE* _file = nullptr;
  std::uintmax_t _bytes = 0;  // size of the current file
};

}  // namespace engine
