/*
 * Gives the sound effects' resource paths as compile-time constants, so a misspelt constant fails
 * to compile instead of failing when the sound is played. The array at the end repeats the paths
 * for code that has to walk the whole set.
 */
#pragma once
// The game's sound effects by resource path. Each is a WAV the build makes from its parameter set in
// assets/Sounds/sounds.json; play one with engine::SoundPlayer::PlayEffect(GameSounds::kRoll).
struct GameSounds {
  // The backpack
  static constexpr const char* kRoll = "Sounds/Roll";
  static constexpr const char* kPickUp = "Sounds/PickUp";
  static constexpr const char* kDrop = "Sounds/Drop";
  static constexpr const char* kTurn = "Sounds/Turn";
  static constexpr const char* kMerge = "Sounds/Merge";
  // The battle
  static constexpr const char* kDeckSlotSpawn = "Sounds/DeckSlotSpawn";
  static constexpr const char* kSwordHit = "Sounds/SwordHit";
  static constexpr const char* kBowShot = "Sounds/BowShot";
  static constexpr const char* kCatapultShot = "Sounds/CatapultShot";
  static constexpr const char* kHeal = "Sounds/Heal";
  static constexpr const char* kUnitDeath = "Sounds/UnitDeath";
  // CollectGameplayCoins plays this on every call, whatever the amount.
  static constexpr const char* kCoinPickup = "Sounds/CoinPickup";
  // CollectFood leaves this out when the position it gets is zero, which is how a sale arrives.
  static constexpr const char* kFoodPickup = "Sounds/FoodPickup";
  static constexpr const char* kWaveStart = "Sounds/WaveStart";
  static constexpr const char* kBossEntry = "Sounds/BossEntry";
  static constexpr const char* kWin = "Sounds/Win";
  static constexpr const char* kLoss = "Sounds/Loss";

  // Kept by hand: a new constant must be added here too, or a loop over the array misses it.
  static constexpr const char* kAll[] = {kRoll,          kPickUp,     kDrop,       kTurn,         kMerge,
                                         kDeckSlotSpawn, kSwordHit,   kBowShot,    kCatapultShot, kHeal,
                                         kUnitDeath,     kCoinPickup, kFoodPickup, kWaveStart,    kBossEntry,
                                         kWin,           kLoss};
};
