/*
 * Holds a pointer to the replay archive in play without owning it, so its publisher must withdraw
 * it before destroying the archive.
 */
#include "game/data/ReplayArchive.h"

#include "engine/core/StaticResets.h"

namespace {
ReplayArchive* current = nullptr;
const engine::StaticResets::Registrar kReset{[] { current = nullptr; }};
}  // namespace

ReplayArchive* ReplayArchive::Current() {
  return current;
}

void ReplayArchive::SetCurrent(ReplayArchive* archive) {
  current = archive;
}
