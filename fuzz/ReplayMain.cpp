// Plays a fuzz target without libFuzzer, so every test tree (GCC, with or without the sanitizers) runs the
// fuzz targets' regression: each seed as it is, then seeded mutations of the seeds until the number of runs
// is reached. The same inputs in the same order every time, so a failure here repeats.
//   fuzz-replay-json --runs 20000 DIR_OR_FILE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// Larger inputs add time, not coverage, in a regression run.
constexpr std::size_t kMaxInputBytes = 64 * 1024;

void AddFile(const fs::path& path, std::vector<std::string>& inputs) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() > kMaxInputBytes) bytes.resize(kMaxInputBytes);
  inputs.push_back(std::move(bytes));
}

std::vector<std::string> ReadSeeds(const std::vector<fs::path>& places) {
  std::vector<std::string> inputs;
  for (const fs::path& place : places) {
    std::error_code error;
    if (fs::is_regular_file(place, error)) {
      AddFile(place, inputs);
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(place, error)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // directory order differs between machines
    for (const fs::path& file : files) AddFile(file, inputs);
  }
  return inputs;
}

// One small change of the kinds that find parser faults: a byte flipped, replaced by a JSON delimiter,
// removed, a run duplicated, or the text cut short.
std::string Mutate(std::string input, std::mt19937& random) {
  static constexpr char kDelimiters[] = "{}[]\":,0-e.\\\n";
  if (input.empty()) return std::string(1, kDelimiters[random() % (sizeof kDelimiters - 1)]);
  const std::size_t at = random() % input.size();
  switch (random() % 5) {
    case 0:
      input[at] = static_cast<char>(input[at] ^ (1u << (random() % 8)));
      break;
    case 1:
      input[at] = kDelimiters[random() % (sizeof kDelimiters - 1)];
      break;
    case 2:
      input.erase(at, 1 + random() % 8);
      break;
    case 3:
      input.insert(at, input.substr(at, 1 + random() % 16));
      break;
    default:
      input.resize(at);
      break;
  }
  return input;
}

void Run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  long runs = 0;
  std::vector<fs::path> places;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = std::strtol(argv[++i], nullptr, 10);
    } else {
      places.emplace_back(argument);
    }
  }
  const std::vector<std::string> seeds = ReadSeeds(places);
  if (seeds.empty()) {
    std::fprintf(stderr, "fuzz replay: no seeds found\n");
    return 2;
  }
  for (const std::string& seed : seeds) Run(seed);
  std::mt19937 random(1);
  std::string input;
  for (long done = static_cast<long>(seeds.size()); done < runs; ++done) {
    // Mostly mutations of mutations, so a few steps away from the seeds is reached too.
    if (random() % 4 == 0 || input.empty()) input = seeds[random() % seeds.size()];
    input = Mutate(std::move(input), random);
    Run(input);
  }
  std::printf("fuzz replay: %zu seeds, %ld runs\n", seeds.size(), std::max<long>(runs, seeds.size()));
  return 0;
}
