#pragma once
// Writing a whole file so that a failure is never taken for success:
//
//   std::string error;
//   if (!WriteWholeFile("out.png", bytes, error)) Log::Error("cannot write out.png: {}", error);
//
// A regular path (a regular file, or nothing yet) is written to a temporary file beside it, synced, and
// renamed over it: a reader never sees half a file, and a failed write leaves what was there before. Any
// other target (/dev/stdout, a FIFO, a device, a link) is written in place. Every write and the close are
// checked.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False, with the reason in `error`, when any step fails.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace engine
