/*
 * Takes a snapshot of a file: whether it exists, its size and its last lines. Read checks the
 * path, then the opened descriptor, before reading a bounded tail that LastLines splits. A failed
 * check returns the view as filled so far, so exists can be true while regular is false.
 */
#include "engine/analytics/AnalyticsFileView.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return _fd; }

 private:
  int _fd;
};

std::string ReadFrom(int fd, off_t offset, size_t length) {
  std::string bytes(length, '\0');
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd, bytes.data() + done, length - done, offset + static_cast<off_t>(done));
    // A signal may interrupt the read, so it is tried again; any other error, or an early end of
    // file, keeps the bytes read so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

// The last `count` complete, non-empty lines of `tail`; when the tail starts inside the file its first
// line may be cut, so it is dropped.
std::vector<std::string> LastLines(const std::string& tail, bool startsMidFile, int count) {
  std::vector<std::string> lines;
  size_t start = 0;
  if (startsMidFile) {
    const size_t firstBreak = tail.find('\n');
    start = firstBreak == std::string::npos ? tail.size() : firstBreak + 1;
  }
  while (start < tail.size()) {
    const size_t end = tail.find('\n', start);
    if (end == std::string::npos) break;  // a line still being written has no end yet
    if (end > start) lines.push_back(tail.substr(start, end - start));
    start = end + 1;
  }
  // A negative count keeps nothing; with 5 lines and a count of 2, the first 3 are erased.
  const size_t keep = static_cast<size_t>(std::max(count, 0));
  if (lines.size() > keep) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(keep));
  return lines;
}

}  // namespace

AnalyticsFileView AnalyticsFileView::Read(const std::filesystem::path& file, int lineCount) {
  AnalyticsFileView view;
  view.file = file;
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) return view;
  view.exists = true;
  if (!S_ISREG(status.st_mode)) return view;
  // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW makes it fail on a symbolic
  // link.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY));
  // Asks again through the descriptor, because the path may name a different file since the lstat;
  // the size below comes from this call.
  if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return view;
  view.regular = true;
  view.sizeBytes = static_cast<std::uintmax_t>(status.st_size);
  // A file of 100,000 bytes is read from offset 34,464; one of 10,000 is read from 0, so its first
  // line is kept.
  const std::uintmax_t length = std::min(view.sizeBytes, kTailBytes);
  const auto offset = static_cast<off_t>(view.sizeBytes - length);
  view.lastLines = LastLines(ReadFrom(fd.Get(), offset, static_cast<size_t>(length)), offset > 0, lineCount);
  return view;
}

}  // namespace engine
