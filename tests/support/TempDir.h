#pragma once
// A fresh temporary directory for one test, removed with everything in it when the object goes away.
// Links inside it are removed, never followed.
#include <filesystem>

namespace support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace support
