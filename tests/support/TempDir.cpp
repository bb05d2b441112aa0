/*
 * Creates a uniquely named directory and deletes its tree on destruction.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "satchel-test-XXXXXX").string();
  // mkdtemp rewrites the X's in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  _path = pattern;
}

TempDir::~TempDir() {
  // The error_code overload reports failures without throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace support
