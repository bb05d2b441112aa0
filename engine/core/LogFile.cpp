#include "engine/core/LogFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path Numbered(const std::filesystem::path& path, int number) {
  return path.string() + "." + std::to_string(number);
}

// "2026-12-25 09:40:12" in UTC, so that lines of several runs sort the same whatever the time zone.
std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::array<char, 32> text{};
  const size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &utc);
  return std::string(text.data(), length);
}

}  // namespace

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& path, const Limits& limits,
                                       std::string& error) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::unique_ptr<LogFile> log(new LogFile(path, limits));
  if (!log->Reopen()) {
    error = std::strerror(errno);
    return nullptr;
  }
  if (log->_bytes >= limits.maxBytes) log->Rotate();
  return log;
}

LogFile::~LogFile() {
  if (_file != nullptr) std::fclose(_file);
}

bool LogFile::Reopen() {
  if (_file != nullptr) std::fclose(_file);
  _file = std::fopen(_path.c_str(), "a");
  if (_file == nullptr) return false;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(_path, ec);
  _bytes = ec ? 0 : size;
  return true;
}

void LogFile::Rotate() {
  std::error_code ec;
  if (_limits.olderFiles > 0) {
    std::filesystem::remove(Numbered(_path, _limits.olderFiles), ec);
    for (int number = _limits.olderFiles - 1; number >= 1; --number) {
      std::filesystem::rename(Numbered(_path, number), Numbered(_path, number + 1), ec);
    }
    std::filesystem::rename(_path, Numbered(_path, 1), ec);
  } else {
    std::filesystem::remove(_path, ec);
  }
  Reopen();
}

void LogFile::Write(LogLevel level, std::string_view text) {
  const std::string line = fmt::format("{} [{}] {}\n", TimeStamp(), LevelName(level), text);
  if (_bytes > 0 && _bytes + line.size() > _limits.maxBytes) Rotate();
  if (_file == nullptr) return;  // the file went away and could not be made again; the terminal still has it
  // Written through at once: a crash right after a line must not lose it.
  if (std::fputs(line.c_str(), _file) >= 0 && std::fflush(_file) == 0) _bytes += line.size();
}

}  // namespace engine
