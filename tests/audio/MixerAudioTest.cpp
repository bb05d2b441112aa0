/*
 * Plays real files through MixerAudio on SDL's dummy driver, so the tests need no sound hardware.
 * The fixture writes one valid WAV and one unreadable file into a temporary folder and makes it
 * the static Resources root. Tests then open a mixer, play effects by path without extension, and
 * judge by return values, voice counts and the captured log.
 */
#include "engine/audio/MixerAudio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

// A mono 16-bit PCM WAV of `samples` samples of a square wave.
void WriteWav(const std::filesystem::path& file, int samples) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t dataSize = static_cast<uint32_t>(samples) * 2;
  out << "RIFF";
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
  // header make 36, plus the samples.
  u32(36 + dataSize);
  out << "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(44100);
  u32(44100 * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(dataSize);
  // The sign flips every 50 samples, so a period is 100 samples, or 441 Hz at 44100 samples a
  // second.
  for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 8000 : -8000));
}

class MixerAudioTest : public ::testing::Test {
 protected:
  MixerAudioTest() {
    // 44100 samples last one second, long enough for voices to be still sounding when they are
    // counted.
    WriteWav(assets / "Sounds/Beep.wav", 44100);
    std::filesystem::create_directories(assets / "Sounds");
    std::ofstream(assets / "Sounds/Broken.wav") << "not a wave";
    Resources::SetRoot(assets.Path());
  }
  // The root outlives the fixture, so it is cleared before the temporary folder goes.
  ~MixerAudioTest() override { Resources::SetRoot({}); }
  testing_support::TempDirectory assets;
  LogCapture log;
};

TEST_F(MixerAudioTest, PlaysEffectsOnTheDummyDriverAndReportsMissingOnesOnce) {
  auto audio = MixerAudio::Open(true);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->DriverName(), "dummy") << "runs without a window never touch the audio device";
  EXPECT_TRUE(audio->Play("Sounds/Beep", 0.5f));
  EXPECT_EQ(audio->PlayingVoices(), 1);
  // One voice is already busy, so the last of these calls finds none free; the count still ends at
  // kVoices.
  for (int i = 0; i < MixerAudio::kVoices; ++i) audio->Play("Sounds/Beep", 1.0f);
  EXPECT_EQ(audio->PlayingVoices(), MixerAudio::kVoices);
  EXPECT_FALSE(audio->Play("Sounds/Beep", 1.0f)) << "every voice busy: dropped, not queued";
  audio->SetVolumeOfPlaying(0.0f);

  EXPECT_FALSE(audio->Play("Sounds/Missing", 1.0f));
  EXPECT_FALSE(audio->Play("Sounds/Missing", 1.0f));
  EXPECT_FALSE(audio->Play("Sounds/Broken", 1.0f));
  EXPECT_FALSE(audio->Play("../outside", 1.0f)) << "confined to the assets folder";
  int missingLines = 0;
  for (const LogLine& line : log.Lines())
    missingLines += line.text.find("Sounds/Missing") != std::string::npos;
  EXPECT_EQ(missingLines, 1) << "told once";
  EXPECT_TRUE(log.Contains("Sound \"Sounds/Broken\" could not be decoded", LogLevel::Warning));
}

TEST_F(MixerAudioTest, AMachineWhoseAudioDeviceDoesNotOpenPlaysOnTheDummyDriver) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the text getenv returned; afterwards the old pointer is
  // only compared with null.
  const std::string saved = old != nullptr ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = MixerAudio::Open(false);
  // The variable is restored before the assertions, since a failing ASSERT_NE leaves the test at
  // once and would leak the bad driver name into later ones.
  if (old != nullptr)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(audio, nullptr) << "never fails";
  EXPECT_EQ(audio->DriverName(), "dummy");
  EXPECT_TRUE(log.Contains("Sound: no audio device", LogLevel::Info));
  EXPECT_TRUE(audio->Play("Sounds/Beep", 1.0f));
}

}  // namespace
