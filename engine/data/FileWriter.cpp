/*
 * Writes bytes to a path by one of two routes, chosen by what lstat finds there, with failed steps
 * reporting through Fail.
 */
#include "engine/data/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Must directly follow the failed call, before anything else can change errno; the false result
// lets it end an || chain.
bool Fail(std::string& error, const char* step) {
  error = std::string(step) + ": " + std::strerror(errno);
  return false;
}

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail(error, "write");
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Closes once and reports what the close says: on some file systems a failed write shows only here.
bool CloseChecked(int fd, std::string& error) {
  return ::close(fd) == 0 || Fail(error, "close");
}

bool WriteInPlace(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return Fail(error, "open");
  const bool written = WriteAll(fd, bytes, error);
  const bool closed = CloseChecked(fd, error);
  return written && closed;
}

bool WriteAndRename(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  // rename cannot cross file systems, so the temporary file sits in the target's own directory.
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  std::string temporary = (directory / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, "create a temporary file");
  // mkostemp creates the file with mode 0600, hence the fchmod; the sync comes before the rename
  // so the new name does not appear ahead of its data.
  const bool written = (::fchmod(fd, 0644) == 0 || Fail(error, "chmod")) && WriteAll(fd, bytes, error) &&
                       (::fsync(fd) == 0 || Fail(error, "sync"));
  const bool closed = CloseChecked(fd, error);
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    // Earlier failures have already set their reason; this one must be taken before unlink can
    // change errno.
    if (written && closed) Fail(error, "rename");
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  struct stat status {};
  // lstat sees a link itself, so a link is written through and not replaced by the rename.
  const bool exists = ::lstat(path.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) return Fail(error, "stat");
  if (exists && !S_ISREG(status.st_mode)) return WriteInPlace(path, bytes, error);
  return WriteAndRename(path, bytes, error);
}

}  // namespace engine
