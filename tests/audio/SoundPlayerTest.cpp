/*
 * Checks the rules SoundPlayer applies before an effect reaches its output: a limit per effect and
 * frame, volume and mute, and keeping both in the settings. RecordingAudio takes the place of a
 * device and records the name, volume and frame number of what was started. The limit is counted
 * by frame, so tests step the scene to begin a new count. Output and settings may each be null,
 * and PlayEffect goes through a static current player.
 */
#include "engine/audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/data/SettingsStore.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

class SoundPlayerTest : public testing_support::SceneFixture {
 protected:
  testing_support::TempDirectory data;
  RecordingAudio output;
};

TEST_F(SoundPlayerTest, EachEffectStartsAtMostItsVoiceLimitInOneFrame) {
  SoundPlayer player(&output, nullptr);
  StepFrames(1);
  int started = 0;
  for (int hit = 0; hit < 2000; ++hit) started += player.Play("Sounds/SwordHit") ? 1 : 0;
  EXPECT_EQ(started, SoundPlayer::kDefaultVoiceLimit) << "2,000 hits in one frame";
  EXPECT_TRUE(player.Play("Sounds/BowShot")) << "another effect has voices of its own";
  StepFrames(1);
  EXPECT_TRUE(player.Play("Sounds/SwordHit")) << "the next frame starts afresh";

  player.SetVoiceLimit(0);
  EXPECT_EQ(player.VoiceLimit(), 1) << "at least one voice";
  StepFrames(1);
  EXPECT_TRUE(player.Play("Sounds/SwordHit"));
  EXPECT_FALSE(player.Play("Sounds/SwordHit"));
  // The full limit of sword hits in the first frame, then the bow shot, the hit in the next frame
  // and the one under the limit of 1; refused calls leave no record.
  ASSERT_EQ(output.Played().size(), size_t{SoundPlayer::kDefaultVoiceLimit + 3});
  // Two single-frame steps lie between the first and the last recorded effect.
  EXPECT_EQ(output.Played().back().frameCount, output.Played().front().frameCount + 2);
}

TEST_F(SoundPlayerTest, VolumeAndMuteApplyAtOnceAndAreKeptInTheSettings) {
  {
    // The inner scope ends this store and player before a second pair opens the same folder, so
    // the values read later must have come from what was saved.
    SettingsStore settings(data.Path());
    SoundPlayer player(&output, &settings);
    EXPECT_FLOAT_EQ(player.Volume(), SoundPlayer::kDefaultVolume) << "a first start";
    EXPECT_FLOAT_EQ(output.PlayingVolume(), SoundPlayer::kDefaultVolume);
    player.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(output.PlayingVolume(), 0.5f) << "the voices sounding follow at once";
    ASSERT_TRUE(player.Play("Sounds/Roll"));
    EXPECT_FLOAT_EQ(output.Played().back().volume, 0.5f);

    player.SetMuted(true);
    EXPECT_FLOAT_EQ(output.PlayingVolume(), 0.0f) << "mute silences what is sounding";
    EXPECT_FALSE(player.Play("Sounds/Merge"));
    EXPECT_EQ(output.Effects(), std::vector<std::string>{"Sounds/Roll"}) << "nothing starts while muted";
    // Muting leaves the stored volume alone and has its own key, which lets unmuting return to 0.5
    // further down.
    EXPECT_FLOAT_EQ(settings.GetFloat(SoundPlayer::kVolumeKey), 0.5f);
    EXPECT_EQ(settings.GetInt(SoundPlayer::kMutedKey), 1);
  }
  SettingsStore settings(data.Path());
  SoundPlayer next(&output, &settings);
  EXPECT_FLOAT_EQ(next.Volume(), 0.5f) << "read at start";
  EXPECT_TRUE(next.IsMuted());
  next.SetMuted(false);
  EXPECT_FLOAT_EQ(output.PlayingVolume(), 0.5f);
  next.SetVolume(0.0f);
  EXPECT_FALSE(next.Play("Sounds/Roll")) << "volume 0 plays nothing";
}

TEST_F(SoundPlayerTest, AStoredVolumeOutOfRangeIsClampedAndNaNIsTheDefault) {
  struct Case {
    float stored;
    float expected;
  };
  SettingsStore settings(data.Path());
  for (const Case& c :
       std::vector<Case>{{7.0f, 1.0f},
                         {-2.0f, 0.0f},
                         {0.25f, 0.25f},
                         {std::numeric_limits<float>::quiet_NaN(), SoundPlayer::kDefaultVolume}}) {
    // The volume is read when a player is constructed, so each case stores first and then builds a
    // new one. NaN needs its own handling, as it compares false with both bounds and an ordinary
    // clamp could let it through.
    settings.SetFloat(SoundPlayer::kVolumeKey, c.stored);
    const SoundPlayer player(&output, &settings);
    EXPECT_FLOAT_EQ(player.Volume(), c.expected) << c.stored;
  }
}

TEST_F(SoundPlayerTest, WithoutAnOutputOrACurrentPlayerNothingFails) {
  SoundPlayer::PlayEffect("Sounds/Roll");  // no current player
  SoundPlayer silent(nullptr, nullptr);
  EXPECT_FALSE(silent.Play("Sounds/Roll"));
  silent.SetVolume(0.3f);
  {
    SoundPlayer player(&output, nullptr);
    // The current player is held as a pointer that does not own it, so the player's destruction
    // has to clear it or the later PlayEffect would use a dead object.
    SoundPlayer::SetCurrent(&player);
    SoundPlayer::PlayEffect("Sounds/Win");
  }
  EXPECT_EQ(SoundPlayer::Current(), nullptr) << "a destroyed player is no longer current";
  SoundPlayer::PlayEffect("Sounds/Loss");
  // Roll was requested with no current player and then on one without an output, and Loss came
  // after the current player was gone, so Win alone is recorded.
  EXPECT_EQ(output.Effects(), std::vector<std::string>{"Sounds/Win"});
}

}  // namespace
