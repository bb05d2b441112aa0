/*
 * Writes mission events as JSON lines through one append-mode descriptor, _fd, where -1 means no
 * file is open. The mission methods wrap their arguments in an event and pass it to Append, which
 * asks the switch, drops a stale descriptor, opens the file if needed, then builds and writes the
 * line. Calling Initialize first is optional, since Append calls it on demand. A failure loses
 * that event, but the next one tries again.
 */
#include "engine/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string UtcTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // strftime has no field for milliseconds, so they are taken from the same instant: 1005 ms since
  // the epoch leaves 5, printed as "005".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return fmt::format("{}.{:03}Z", text, millis);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path dataDirectory, Switch enabled)
    : _directory(std::move(dataDirectory)), _file(_directory / kFileName), _enabled(std::move(enabled)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (_fd >= 0) ::close(_fd);
}

void JsonLinesAnalytics::Initialize() {
  if (_fd >= 0 || !IsEnabled()) return;
  std::error_code error;
  std::filesystem::create_directories(_directory, error);
  if (error) {
    WarnOnce(error.message());
    return;
  }
  // O_NONBLOCK keeps a FIFO in the file's place from hanging start-up; only a regular file is kept.
  _fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (_fd < 0) {
    WarnOnce(std::strerror(errno));
    return;
  }
  struct stat status {};
  // Back to -1, so Append sees no open file and drops the event instead of writing to a device or
  // pipe.
  if (::fstat(_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(_fd);
    _fd = -1;
    WarnOnce("not a regular file");
  }
}

void JsonLinesAnalytics::MissionStarted(int number, const AnalyticsParameters& parameters) {
  Append({AnalyticsEvent::kMissionStarted, number, parameters});
}

void JsonLinesAnalytics::MissionCompleted(const AnalyticsParameters& parameters) {
  Append({AnalyticsEvent::kMissionCompleted, std::nullopt, parameters});
}

void JsonLinesAnalytics::MissionFailed(const AnalyticsParameters& parameters) {
  Append({AnalyticsEvent::kMissionFailed, std::nullopt, parameters});
}

void JsonLinesAnalytics::Append(const AnalyticsEvent& event) {
  if (!IsEnabled()) return;
  // Must come before the check of _fd: it may reset _fd to -1, and then this same event opens the
  // new file and becomes its first line.
  LetGoOfAFileGone();
  if (_fd < 0) Initialize();
  if (_fd < 0) return;
  nlohmann::ordered_json line;
  line["time"] = UtcTimeNow();
  line["event"] = event.name;
  if (event.missionNumber) line["mission"] = *event.missionNumber;
  line["parameters"] = nlohmann::ordered_json::object();
  for (const auto& [name, value] : event.parameters) line["parameters"][name] = value;
  // Parameters are game text, not necessarily valid UTF-8; a bad byte must not throw out of a report.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // One write per line: with O_APPEND, lines from two running copies never interleave.
  size_t written = 0;
  // A short write goes on from where it stopped, and a signal that interrupts the call (EINTR)
  // just repeats it.
  while (written < text.size()) {
    ssize_t n = ::write(_fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      WarnOnce(std::strerror(errno));
      return;
    }
    written += static_cast<size_t>(n);
  }
}

void JsonLinesAnalytics::LetGoOfAFileGone() {
  if (_fd < 0) return;
  // Writing on into an unlinked file would lose every later event without a word.
  struct stat opened {
  }, named{};
  // An inode number is unique only within one device, so both must match. A deleted file makes
  // stat fail, which also counts as gone.
  const bool same = ::fstat(_fd, &opened) == 0 && ::stat(_file.c_str(), &named) == 0 &&
                    opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
  if (same) return;
  ::close(_fd);
  _fd = -1;
}

void JsonLinesAnalytics::WarnOnce(const std::string& problem) {
  // Append retries at each event, so without this latch a read-only directory would log a warning
  // every time.
  if (_warned) return;
  _warned = true;
  Log::Warning("Analytics: cannot write {} ({}); events are not recorded", _file.string(), problem);
}

}  // namespace engine
