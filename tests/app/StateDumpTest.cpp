/*
 * Checks that a state dump replaces bytes that are not valid UTF-8, and that a failed write comes
 * back as false with an error in the log.
 */
#include "app/StateDump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

class StateDumpTest : public testing_support::SceneFixture {
 protected:
  testing_support::TempDirectory folder;
};

TEST_F(StateDumpTest, StoredTextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  engine::SettingsStore settings(folder / "data");
  // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that the string's end cuts off.
  settings.SetString("name\xff", "caf\xc3");  // a stray byte and a cut-off sequence
  const std::filesystem::path file = folder / "dump.json";
  ASSERT_TRUE(WriteStateDump(file, DumpState(scene(), &settings, nullptr)));
  std::ifstream in(file);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find("\"name\xEF\xBF\xBD\": \"caf\xEF\xBF\xBD\""), std::string::npos) << text;
}

TEST_F(StateDumpTest, ADumpThatCannotBeWrittenIsAFailure) {
  engine::LogCapture log;
  // On Linux /dev/full opens normally and refuses the data itself, so checking the open alone
  // would miss this failure.
  EXPECT_FALSE(WriteStateDump("/dev/full", DumpState(scene(), nullptr, nullptr)));
  EXPECT_TRUE(log.Contains("Could not write the state dump to /dev/full", engine::LogLevel::Error));
}

}  // namespace
