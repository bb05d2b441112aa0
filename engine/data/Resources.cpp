/*
 * Turns a resource path into the bytes or text of a regular file under a settable root folder. A
 * load first checks the path's form, then opens the root as a directory and tries each extension
 * relative to it, accepting a file once the kernel or its real path shows that it lies inside the
 * root. Refusals are logged and read as an empty result, as a missing file does. The root, the
 * sprite variant and the check mode are process-wide state behind accessor functions, and kReset
 * puts back their defaults.
 */
#include "engine/data/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/StaticResets.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

#ifndef SATCHEL_INSTALLED_ASSETS
#define SATCHEL_INSTALLED_ASSETS "../share/satchel-siege"
#endif

// "assets" beside the executable (a build tree), else the installed assets relative to it (bin/ to
// share/satchel-siege/), so an installed prefix works wherever it is moved.
fs::path DefaultRoot() {
  // Without a readable executable link, "assets" is taken from the working directory. The folder
  // beside the executable wins when it exists, and also when neither exists. From /opt/bin/game
  // the installed candidate normalises to /opt/share/satchel-siege.
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::absolute("assets", error);
  const fs::path beside = executable.parent_path() / "assets";
  const fs::path installed = (executable.parent_path() / SATCHEL_INSTALLED_ASSETS).lexically_normal();
  if (!fs::is_directory(beside, error) && fs::is_directory(installed, error)) return installed;
  return beside;
}

fs::path& RootStorage() {
  // Built on first use, so static initialisers elsewhere can ask for the root without depending on
  // initialisation order.
  static fs::path root = DefaultRoot();
  return root;
}

bool& RealPathCheckOnly() {
  static bool only = false;
  return only;
}

struct SpriteVariantState {
  std::string folder;
  // Only grows: going from "" to "dark" and back to "" gives 2, not 0, so a remembered number
  // never matches a later state.
  int revision = 0;
};

SpriteVariantState& SpriteVariantStorage() {
  static SpriteVariantState state;
  return state;
}

// Tests point the root at folders of their own.
const StaticResets::Registrar kReset{[] {
  Resources::SetRoot({});
  RealPathCheckOnly() = false;
  Resources::SetSpriteVariant({});
}};

bool IsAllowedCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '/' || c == '-';
}

// The path as it can safely appear in a log line.
std::string Printable(std::string_view path) {
  std::string text;
  for (const char c : path) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed; a newline
    // comes out as \x0a, so it cannot break the log line.
    const auto byte = static_cast<unsigned char>(c);
    text += byte >= 0x20 && byte < 0x7f ? std::string(1, c) : fmt::format("\\x{:02x}", byte);
  }
  return text;
}

}  // namespace

std::optional<std::string> Resources::RefusalOf(std::string_view path) {
  if (path.empty()) return "empty name";
  // Refusing everything outside the set also keeps out a NUL byte, which would cut the name short
  // once it is passed to the system as a C string.
  for (const char c : path) {
    if (!IsAllowedCharacter(c)) return fmt::format("character '{}' is not allowed", Printable({&c, 1}));
  }
  if (path.front() == '/') return "absolute path";
  std::size_t start = 0;
  while (start <= path.size()) {
    // On the last segment find returns npos, and min turns that into the path's length. For
    // "a/../b" the segments are "a" and then "..", which is refused; "a..b" passes, because whole
    // segments are compared.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "." || segment == "..") return fmt::format("'{}' segment", segment);
    start = end + 1;
  }
  return std::nullopt;
}

namespace {

// Owns one descriptor and closes it on destruction; -1 means none. A move leaves the source
// without a descriptor, while move assignment swaps, so the old descriptor closes when the source
// is destroyed.
class FileHandle {
 public:
  explicit FileHandle(int fd = -1) : _fd(fd) {}
  ~FileHandle() {
    if (_fd >= 0) ::close(_fd);
  }
  FileHandle(FileHandle&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    std::swap(_fd, other._fd);
    return *this;
  }
  int Get() const { return _fd; }
  bool IsOpen() const { return _fd >= 0; }

 private:
  int _fd;
};

// Missing covers every failed open that is not an escape, a denied permission included, so the
// search goes on to the next extension; Outside ends it.
enum class Outcome { Opened, Missing, Outside };

struct OpenResult {
  Outcome outcome;
  FileHandle file;
};

// O_NONBLOCK keeps a FIFO planted in the assets from hanging the open; it is refused as not a regular file.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

std::optional<std::string> RealPathOf(int fd) {
  std::array<char, PATH_MAX> buffer{};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  // readlink does not terminate its result, so the returned length alone marks where the path
  // ends.
  const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size() - 1);
  if (length <= 0) return std::nullopt;
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Opens normally, then accepts the file only if its real path lies inside the root's real path. The
// trailing '/' keeps a sibling folder such as "assets2" from passing for "assets".
OpenResult OpenByRealPath(int rootFd, const std::string& realRoot, const std::string& relative) {
  FileHandle file(::openat(rootFd, relative.c_str(), kOpenFlags));
  if (!file.IsOpen()) return {Outcome::Missing, FileHandle()};
  const std::optional<std::string> real = RealPathOf(file.Get());
  // A root of "/" already ends in a slash; adding another would make "//", which no real path
  // starts with.
  const std::string prefix = realRoot.ends_with('/') ? realRoot : realRoot + '/';
  if (!real || !real->starts_with(prefix)) return {Outcome::Outside, FileHandle()};
  return {Outcome::Opened, std::move(file)};
}

OpenResult OpenBeneath(int rootFd, const std::string& realRoot, const std::string& relative) {
  if (!RealPathCheckOnly()) {
    // Zeroed first because the kernel rejects a mode given without file creation.
    open_how how{};
    how.flags = kOpenFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, rootFd, relative.c_str(), &how, sizeof how);
    if (fd >= 0) return {Outcome::Opened, FileHandle(static_cast<int>(fd))};
    // EXDEV: the path would leave the root, or crosses an absolute link that may well lead back inside;
    // the real path decides. ENOSYS/EPERM: no openat2 here (old kernel, filtered system call).
    if (errno != EXDEV && errno != ENOSYS && errno != EPERM) return {Outcome::Missing, FileHandle()};
  }
  return OpenByRealPath(rootFd, realRoot, relative);
}

bool IsRegularFile(int fd) {
  // A folder opens for reading without an error, so the type has to be checked on the descriptor
  // before reading.
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::vector<unsigned char>> ReadAll(int fd) {
  std::vector<unsigned char> bytes;
  constexpr std::size_t kChunkSize = std::size_t{64} * 1024;
  std::array<unsigned char, kChunkSize> chunk{};
  for (;;) {
    const ssize_t count = ::read(fd, chunk.data(), chunk.size());
    if (count == 0) return bytes;
    // An interrupted read is retried; any other error drops the bytes gathered so far, so a
    // partial file is never returned. An empty file gives an empty vector, not nullopt.
    if (count < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
  }
}

void WarnRefused(std::string_view resourcePath, std::string_view reason) {
  Log::Warning("Resource \"{}\" refused: {}", Printable(resourcePath), reason);
}

}  // namespace

void Resources::SetRoot(const fs::path& root) {
  std::error_code error;
  RootStorage() = root.empty() ? DefaultRoot() : fs::absolute(root, error).lexically_normal();
}

const fs::path& Resources::Root() {
  return RootStorage();
}

void Resources::SetSpriteVariant(std::string folder) {
  SpriteVariantState& state = SpriteVariantStorage();
  // Setting the same folder again leaves the revision alone, so holders of sprites do not resolve
  // them again for nothing.
  if (state.folder == folder) return;
  state.folder = std::move(folder);
  ++state.revision;
}

const std::string& Resources::SpriteVariant() {
  return SpriteVariantStorage().folder;
}

int Resources::SpriteVariantRevision() {
  return SpriteVariantStorage().revision;
}

void Resources::UseRealPathCheckOnly(bool only) {
  RealPathCheckOnly() = only;
}

namespace {

struct LoadedFile {
  std::vector<unsigned char> bytes;
  std::string relative;  // the file's name under the root, extension included
};

std::optional<LoadedFile> LoadFirstFile(std::string_view resourcePath,
                                        std::initializer_list<std::string_view> extensions) {
  if (const auto refusal = Resources::RefusalOf(resourcePath)) {
    WarnRefused(resourcePath, *refusal);
    return std::nullopt;
  }
  // O_PATH is enough for a descriptor that serves only as the starting point of the opens below.
  // The canonical root is worked out on each load because SetRoot does not resolve links.
  const FileHandle root(::open(Resources::Root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::error_code error;
  const fs::path realRoot = fs::canonical(Resources::Root(), error);
  if (!root.IsOpen() || error) return std::nullopt;

  for (const std::string_view extension : extensions) {
    std::string relative = std::string(resourcePath) + std::string(extension);
    OpenResult opened = OpenBeneath(root.Get(), realRoot.string(), relative);
    if (opened.outcome == Outcome::Outside) {
      WarnRefused(resourcePath, "it leads outside the assets folder");
      return std::nullopt;
    }
    // Something that is not a regular file is passed over like a missing one, so a later extension
    // can still match.
    if (opened.outcome == Outcome::Opened && IsRegularFile(opened.file.Get())) {
      auto bytes = ReadAll(opened.file.Get());
      if (!bytes) return std::nullopt;
      return LoadedFile{std::move(*bytes), std::move(relative)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<unsigned char>> Resources::LoadBytes(
    std::string_view resourcePath, std::initializer_list<std::string_view> extensions) {
  auto loaded = LoadFirstFile(resourcePath, extensions);
  if (!loaded) return std::nullopt;
  // The explicit move is needed because a member of a local is not moved on return by itself.
  return std::move(loaded->bytes);
}

std::optional<Resources::TextFile> Resources::LoadTextFile(std::string_view resourcePath) {
  auto loaded = LoadFirstFile(resourcePath, {".json", ".txt", ""});
  if (!loaded) return std::nullopt;
  // The file is named under the root as it was requested, so a link shows its own name and not its
  // target's.
  return TextFile{std::string(loaded->bytes.begin(), loaded->bytes.end()), Root() / loaded->relative};
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
  auto loaded = LoadTextFile(resourcePath);
  if (!loaded) return std::nullopt;
  return std::move(loaded->text);
}

}  // namespace engine
