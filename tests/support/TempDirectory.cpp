/*
 * Ties a uniquely named directory to an object's lifetime.
 */
#include "tests/support/TempDirectory.h"

#include <stdlib.h>

#include <stdexcept>

namespace testing_support {

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "satchel-test-XXXXXX").string();
  // The call fills in the X's inside pattern itself, which then becomes the path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  _path = pattern;
}

TempDirectory::~TempDirectory() {
  // With an error code passed in, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace testing_support
