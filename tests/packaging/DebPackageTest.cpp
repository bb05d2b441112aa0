// `cpack -G DEB` of the built tree: the package's dependencies are the Debian packages of exactly the
// libraries the executable links, as dpkg-shlibdeps computes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::RunCommand;

namespace {

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.insert(line);
  return lines;
}

// The package names of a Depends field: "libc6 (>= 2.35), libfmt9 (>= 9.1.0)" gives libc6 and libfmt9.
std::set<std::string> DependedPackages(const std::string& depends) {
  std::set<std::string> packages;
  std::istringstream in(depends);
  for (std::string entry; std::getline(in, entry, ',');) {
    const size_t start = entry.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    packages.insert(entry.substr(start, entry.find_first_of(" (", start) - start));
  }
  return packages;
}

// The Debian package of every shared library the executable names (NEEDED), found through the loader.
std::set<std::string> PackagesOfLinkedLibraries(const fs::path& executable) {
  const std::string quoted = "'" + executable.string() + "'";
  // dpkg knows a library by the path its package ships, which on a merged /usr may be the /lib one.
  const GameRun owners = RunCommand(
      "for lib in $(readelf -d " + quoted +
      " | sed -n 's/.*Shared library: \\[\\(.*\\)\\]/\\1/p'); do "
      "path=$(ldd " +
      quoted +
      " | awk -v lib=\"$lib\" '$1 == lib {print $3}'); real=$(readlink -f \"$path\"); "
      "{ dpkg-query -S \"$path\" || dpkg-query -S \"$real\" || dpkg-query -S \"${real#/usr}\"; } 2>/dev/null "
      "| head -n 1 | cut -d: -f1; done");
  EXPECT_EQ(owners.exitCode, 0) << owners.output;
  return Lines(owners.output);
}

TEST(DebPackageTest, DependsOnThePackagesOfTheLinkedLibrariesWithTheirVersions) {
  testing_support::TempDirectory temp;
  const GameRun pack =
      RunCommand("cd " SATCHEL_BINARY_DIR " && cpack -G DEB -B '" + temp.Path().string() + "'");
  ASSERT_EQ(pack.exitCode, 0) << pack.output;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(temp.Path()))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << pack.output;
  EXPECT_TRUE(deb.filename().string().starts_with("satchel-siege_")) << deb;

  const GameRun depends = RunCommand("dpkg-deb -f '" + deb.string() + "' Depends");
  ASSERT_EQ(depends.exitCode, 0) << depends.output;
  const std::set<std::string> expected =
      PackagesOfLinkedLibraries(fs::path(SATCHEL_BINARY_DIR) / "satchel-siege");
  EXPECT_TRUE(expected.contains("libsdl2-2.0-0")) << "the lookup itself works";
  EXPECT_EQ(DependedPackages(depends.output), expected) << depends.output;
  EXPECT_NE(depends.output.find("libsdl2-2.0-0 (>= "), std::string::npos)
      << "versions from the symbols files";

  const GameRun info = RunCommand("dpkg-deb -I '" + deb.string() + "'");
  EXPECT_NE(info.output.find("Package: satchel-siege"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Section: games"), std::string::npos) << info.output;
  const GameRun contents = RunCommand("dpkg-deb -c '" + deb.string() + "'");
  for (const char* file :
       {"./usr/bin/satchel-siege", "./usr/share/satchel-siege/JSON/generalData.json",
        "./usr/share/applications/", "./usr/share/metainfo/", "./usr/share/icons/hicolor/"})
    EXPECT_NE(contents.output.find(file), std::string::npos) << file;
}

}  // namespace
