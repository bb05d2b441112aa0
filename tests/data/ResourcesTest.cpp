/*
 * Checks that Resources finds files under its root by a path without extension, and that no path,
 * however written or linked, reads anything outside that root. The fixture builds a small tree
 * with links leading inside and outside, and one table of paths is run against it under both ways
 * of checking. Refused paths must log a warning while files that are merely absent stay silent.
 * The rest covers extension order, binary content, the template cache and the default root. The
 * root is shared static state, so the fixture sets it before each test and resets it after.
 */
#include "engine/data/Resources.h"

#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once. Binary mode keeps the bytes as given.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// root = <tmp>/assets beside a secret file and a sibling folder "assets2" that must stay unreachable.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    const fs::path root = _dir.Path() / "assets";
    WriteFile(root / "x.json", "X");
    WriteFile(root / "a/x.json", "A");
    WriteFile(root / "a/b.txt", "B");
    WriteFile(root / "both.json", "json");
    WriteFile(root / "both.txt", "txt");
    WriteFile(root / "plain", "P");
    WriteFile(_dir.Path() / "secret.json", "S");
    WriteFile(_dir.Path() / "assets2/y.json", "Y2");
    // A relative link target is resolved from the folder holding the link, so this one leaves the
    // root by one level.
    fs::create_symlink("../secret.json", root / "out.json");
    fs::create_symlink(_dir.Path() / "secret.json", root / "outabs.json");
    // The target's name begins with the root's own name, so comparing paths as plain text prefixes
    // would wrongly count "assets2" as inside "assets".
    fs::create_symlink("../assets2", root / "sib");
    fs::create_symlink("a/x.json", root / "in.json");
    fs::create_symlink(root / "a/x.json", root / "inabs.json");
    fs::create_symlink("a", root / "dirlink");
    ::mkfifo((root / "fifo.json").c_str(), 0600);
    Resources::SetRoot(root);
  }
  // These settings outlive the fixture and would carry over into the next test.
  void TearDown() override {
    Resources::SetRoot({});
    Resources::UseRealPathCheckOnly(false);
    Log::SetEcho(true);
  }

  testing_support::TempDirectory _dir;
};

struct PathCase {
  std::string path;
  std::optional<std::string> text;  // nullopt: reads as missing
  bool warns;
};

// Where both files exist, .json wins over .txt, and a name without extension is found as it
// stands. A folder or a FIFO reads as missing without a warning; opening a FIFO for reading
// normally waits for a writer, so that case also shows the load does not hang. "a/../x" is refused
// although it would end inside the root. The path with a zero byte needs its explicit length, or
// it would be cut to "x".
const PathCase kPathCases[] = {
    {"x", "X", false},
    {"x.json", "X", false},
    {"a/x", "A", false},
    {"a/b", "B", false},
    {"both", "json", false},
    {"plain", "P", false},
    {"in", "A", false},
    {"inabs", "A", false},
    {"dirlink/x", "A", false},
    {"nothing", std::nullopt, false},
    {"a", std::nullopt, false},
    {"fifo", std::nullopt, false},
    {"a/./x", std::nullopt, true},
    {"./x", std::nullopt, true},
    {"../secret", std::nullopt, true},
    {"../assets2/y", std::nullopt, true},
    {"a/../../secret", std::nullopt, true},
    {"a/../x", std::nullopt, true},
    {"a/..", std::nullopt, true},
    {"/etc/passwd", std::nullopt, true},
    {"out", std::nullopt, true},
    {"outabs", std::nullopt, true},
    {"sib/y", std::nullopt, true},
    {"a\\x", std::nullopt, true},
    {"C:x", std::nullopt, true},
    {"", std::nullopt, true},
    {std::string("x\0.json", 7), std::nullopt, true},
    {"x y", std::nullopt, true},
    {"caf\xc3\xa9", std::nullopt, true},
};

void ExpectConfined() {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    // A new capture for each case keeps the warnings of one path out of the next one's count.
    LogCapture capture;
    EXPECT_EQ(Resources::LoadText(c.path), c.text);
    EXPECT_EQ(capture.Count(LogLevel::Warning), c.warns ? 1 : 0);
  }
}

}  // namespace

TEST_F(ResourcesTest, ConfinesEveryPathToTheRoot) {
  ExpectConfined();
}

TEST_F(ResourcesTest, ConfinesEveryPathToTheRootWithoutOpenat2) {
  Resources::UseRealPathCheckOnly(true);
  ExpectConfined();
}

TEST_F(ResourcesTest, RefusalNamesThePathPrintably) {
  LogCapture capture;
  EXPECT_FALSE(Resources::LoadText(std::string("x\0y", 3)));
  // The raw string holds the four characters \x00, the form in which the zero byte must appear in
  // the log.
  EXPECT_TRUE(capture.Contains(R"(Resource "x\x00y" refused)", LogLevel::Warning));
}

TEST_F(ResourcesTest, LoadBytesTriesTheGivenExtensionsInOrderAndKeepsBinaryContent) {
  // The length is given because the zero byte would otherwise end the string after four bytes; the
  // \r\n would show up any newline conversion.
  const std::string binary("\x89PNG\0\r\n", 7);
  WriteFile(Resources::Root() / "Sprites/icon.png", binary);
  WriteFile(Resources::Root() / "Sprites/icon.svg", "<svg/>");
  const auto png = Resources::LoadBytes("Sprites/icon", {".png", ".svg"});
  ASSERT_TRUE(png);
  EXPECT_EQ(std::string(png->begin(), png->end()), binary);
  const auto svg = Resources::LoadBytes("Sprites/icon", {".svg", ".png"});
  ASSERT_TRUE(svg);
  EXPECT_EQ(std::string(svg->begin(), svg->end()), "<svg/>");
  EXPECT_FALSE(Resources::LoadBytes("Sprites/icon", {".ttf"}));
}

TEST_F(ResourcesTest, MissingRootReadsAsMissing) {
  Resources::SetRoot(_dir.Path() / "no-such-folder");
  EXPECT_FALSE(Resources::LoadText("x"));
}

// Parsed templates are shared from a cache, but never across assets roots, and a failure is not remembered.
TEST_F(ResourcesTest, TemplatesComeFromTheCacheOfTheirOwnRoot) {
  const fs::path other = _dir.Path() / "other";
  WriteFile(_dir.Path() / "assets/Prefabs/Shot.json", R"({"name": "Arrow"})");
  WriteFile(other / "Prefabs/Shot.json", R"({"name": "Stone"})");

  EXPECT_EQ(Resources::LoadTemplate("Prefabs/Late"), nullptr);
  WriteFile(_dir.Path() / "assets/Prefabs/Late.json", R"({"name": "Late"})");
  EXPECT_NE(Resources::LoadTemplate("Prefabs/Late"), nullptr);

  const auto first = Resources::LoadTemplate("Prefabs/Shot");
  ASSERT_NE(first, nullptr);
  // Compares the pointers, so an equal but newly parsed template would fail.
  EXPECT_EQ(Resources::LoadTemplate("Prefabs/Shot"), first);
  Resources::SetRoot(other);
  const auto fromOther = Resources::LoadTemplate("Prefabs/Shot");
  ASSERT_NE(fromOther, nullptr);
  EXPECT_EQ(fromOther->document()["name"], "Stone");
  // Going back must give "Arrow" again; a cache keyed by path alone would still hold "Stone".
  Resources::SetRoot(_dir.Path() / "assets");
  EXPECT_EQ(Resources::LoadTemplate("Prefabs/Shot")->document()["name"], "Arrow");
}

TEST(ResourcesRootTest, DefaultsToAssetsBesideTheExecutable) {
  // Another root is set first, so the empty path is seen to bring the default back.
  Resources::SetRoot("/somewhere/else");
  EXPECT_EQ(Resources::Root(), fs::path("/somewhere/else"));
  Resources::SetRoot({});
  EXPECT_EQ(fs::weakly_canonical(Resources::Root()),
            fs::weakly_canonical(fs::path(SATCHEL_BINARY_DIR) / "assets"));
}
