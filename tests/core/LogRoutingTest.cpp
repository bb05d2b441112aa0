// Where log lines go: the terminal from its lowest level up, the log file at every level, rotation by size.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a check that some text is present
// fails instead of crashing.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Flushes first, so that lines still in the buffer are seen, then reads from the start. The
// position ends up at the end of the stream again.
std::string ReadAll(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text.push_back(static_cast<char>(c));
  return text;
}

// Routes the log to a temporary terminal and the given sink, and puts the defaults back.
class LogRoutingTest : public ::testing::Test {
 protected:
  LogRoutingTest() : terminal(std::tmpfile()) { Log::SetTerminal(terminal); }
  ~LogRoutingTest() override {
    // The terminal is detached before it is closed, so that Log is not left with a closed stream.
    // These settings belong to the whole process and would otherwise carry over into later tests.
    Log::SetTerminal(nullptr);
    Log::SetTerminalLevel(LogLevel::Info);
    Log::SetSink(nullptr);
    std::fclose(terminal);
  }
  std::FILE* terminal;
  testing_support::TempDirectory temp;
};

TEST_F(LogRoutingTest, TerminalShowsItsLevelAndUpWhileTheFileAndCapturesGetEveryLine) {
  std::string error;
  // The test does not create the logs folder itself: Open has to make it.
  auto file = LogFile::Open(temp / "logs" / LogFile::kFileName, {}, error);
  ASSERT_NE(file, nullptr) << error;
  Log::SetSink(file.get());
  Log::SetTerminalLevel(LogLevel::Warning);
  // A third destination next to the terminal and the file. Its count of 3 at the end shows that
  // the terminal level does not filter it.
  LogCapture capture;

  Log::Info("Spawn Wave {0}", 2);
  Log::Warning("enemyTarget is null!");
  Log::Error("No tiles assigned to the RollingBackground script.");

  const std::string shown = ReadAll(terminal);
  // Info lies below the Warning level set above, so this line must be missing here and present in
  // the file.
  EXPECT_EQ(shown.find("Spawn Wave"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[warning] enemyTarget is null!"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[error] No tiles assigned"), std::string::npos) << shown;

  const std::string kept = ReadAll(file->path());
  EXPECT_NE(kept.find("[info] Spawn Wave 2\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("[warning] enemyTarget is null!\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("[error] No tiles assigned"), std::string::npos) << kept;
  EXPECT_EQ(capture.Lines().size(), 3u);
}

TEST_F(LogRoutingTest, InfoLevelShowsEverythingAndEchoOffShowsNothing) {
  Log::SetTerminalLevel(LogLevel::Info);
  Log::Info("Merging items");
  Log::SetEcho(false);
  Log::Error("hidden");
  // The fixture's destructor does not reset the echo, so the test has to switch it on again
  // itself.
  Log::SetEcho(true);
  const std::string shown = ReadAll(terminal);
  EXPECT_NE(shown.find("[info] Merging items"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("hidden"), std::string::npos) << shown;
}

TEST_F(LogRoutingTest, FileRotatesBySizeAndKeepsOnlyTheNewestOlderFiles) {
  const fs::path path = temp / LogFile::kFileName;
  // With three lines a file, the twelve lines fall into 00-02, 03-05, 06-08 and 09-11. The newest
  // group is in the plain file, 06-08 in .1 and 03-05 in .2. The first group is dropped, because
  // only two older files are kept.
  const LogFile::Limits limits{.maxBytes = 200, .olderFiles = 2};
  std::string error;
  auto file = LogFile::Open(path, limits, error);
  ASSERT_NE(file, nullptr) << error;
  // About 60 bytes a line: three lines fit in one file, so twelve lines pass through four files.
  for (int line = 0; line < 12; ++line)
    file->Write(LogLevel::Info, fmt::format("line {:02} {:->30}", line, ""));

  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(fs::exists(path.string() + ".1"));
  EXPECT_TRUE(fs::exists(path.string() + ".2"));
  EXPECT_FALSE(fs::exists(path.string() + ".3"));
  for (const std::string& name : {path.string(), path.string() + ".1", path.string() + ".2"}) {
    // The limit is a ceiling for every file: a line that would cross it has to go into a fresh
    // file.
    EXPECT_LE(fs::file_size(name), limits.maxBytes) << name;
  }
  EXPECT_NE(ReadAll(path).find("line 11"), std::string::npos);
  EXPECT_NE(ReadAll(path.string() + ".2").find("line 03"), std::string::npos);  // the oldest kept
  EXPECT_EQ(ReadAll(path.string() + ".2").find("line 02"), std::string::npos);
}

TEST_F(LogRoutingTest, AFullFileFromAnEarlierRunIsRotatedAtOpenAndAppendedToOtherwise) {
  const fs::path path = temp / LogFile::kFileName;
  // The temporary stream is closed at the end of this statement, so the 12 characters are on disk
  // before Open looks at the file.
  std::ofstream(path) << "earlier run\n";
  std::string error;
  {
    // 12 bytes are far below 1000, so the file is continued. The inner scope closes it again
    // before it is read and reopened.
    auto file = LogFile::Open(path, {.maxBytes = 1000, .olderFiles = 1}, error);
    ASSERT_NE(file, nullptr) << error;
    file->Write(LogLevel::Info, "this run");
  }
  EXPECT_NE(ReadAll(path).find("earlier run\n"), std::string::npos);
  EXPECT_NE(ReadAll(path).find("[info] this run"), std::string::npos);

  // The file now holds more than 10 bytes. Open moves it to .1 before anything is written and
  // starts an empty one.
  auto file = LogFile::Open(path, {.maxBytes = 10, .olderFiles = 1}, error);
  ASSERT_NE(file, nullptr) << error;
  EXPECT_NE(ReadAll(path.string() + ".1").find("earlier run"), std::string::npos);
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(LogRoutingTest, AnUnwritableFolderIsAnErrorNotACrash) {
  std::ofstream(temp / "plain-file") << "x";
  std::string error;
  // The path treats a regular file as a folder, so it cannot be created whatever rights the user
  // running the test has.
  EXPECT_EQ(LogFile::Open(temp / "plain-file" / LogFile::kFileName, {}, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
