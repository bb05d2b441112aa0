#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"Satchel Siege"};
  app.set_version_flag("--version", SATCHEL_VERSION);
  CLI11_PARSE(app, argc, argv);
  std::printf("Satchel Siege is not assembled yet: the engine is being built. Nothing to play.\n");
  return 0;
}
