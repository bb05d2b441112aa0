/*
 * Keeps the window's area in the settings store as four integers. Load gives an area only when all
 * four keys exist and both sides are positive, so an incomplete entry counts as none.
 */
#include "engine/render/WindowPlacementSetting.h"

#include "engine/data/SettingsStore.h"

namespace engine {

std::optional<WindowRect> WindowPlacementSetting::Load(const SettingsStore& store) {
  for (const char* key : {kXKey, kYKey, kWidthKey, kHeightKey})
    if (!store.HasKey(key)) return std::nullopt;
  const WindowRect area{store.GetInt(kXKey), store.GetInt(kYKey), store.GetInt(kWidthKey),
                        store.GetInt(kHeightKey)};
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  return area;
}

void WindowPlacementSetting::Save(SettingsStore& store, const WindowRect& area) {
  // The fallback differs from the value compared, so a missing position key cannot pass for an
  // unchanged one, even at 0.
  if (store.GetInt(kXKey, area.x - 1) == area.x && store.GetInt(kYKey, area.y - 1) == area.y &&
      store.GetInt(kWidthKey) == area.width && store.GetInt(kHeightKey) == area.height)
    return;  // unchanged: no write
  // Lives until the function returns, so it spans all four writes.
  auto batch = store.Batch();
  store.SetInt(kXKey, area.x);
  store.SetInt(kYKey, area.y);
  store.SetInt(kWidthKey, area.width);
  store.SetInt(kHeightKey, area.height);
}

}  // namespace engine
