// One offscreen frame of a busy battlefield: 1,000 overlapping sprites sorted and drawn in software, alone
// and under a full canvas (an inventory grid of pictures, labels and radial cooldowns).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;

namespace {

// Times whole scene ticks whose drawing goes to an offscreen backend, so no window is needed. The
// helpers fill the scene with sprites or canvas elements, and a benchmark connects camera and
// backend, ticks once untimed so that first-frame work stays out, then ticks in the loop. The
// render system gets a plain pointer to the backend, which is declared before the scene and so
// destroyed after it. The screen size is shared by the whole process, which is why each benchmark
// sets it back to the default at its end.
std::shared_ptr<Texture> MakeTexture(int size) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 180, 90, 255));
  return Texture::FromSurface(surface);
}

// Fills rows of 40 from the lower left: i = 999 is column 39 of row 24, at about (2.47, 4.28).
// Both divisions by 40 are on integers, which keeps a row level.
void AddSprites(Scene& scene, const std::shared_ptr<Texture>& texture, int sprites, bool turned) {
  for (int i = 0; i < sprites; ++i) {
    auto* renderer = scene.CreateGameObject("unit")->AddComponent<SpriteRenderer>();
    renderer->SetSprite(Sprite::FromTexture(texture));
    // 7 and 13 share no factor, so the orders run 0, 7, 1, 8, 2 and so on through all 13 values.
    // Creation order is thus far from drawing order, and the sort has real work.
    renderer->sortingOrder = (i * 7) % 13;
    renderer->color = {1, 1, 1, 0.8f};
    renderer->transform()->SetPosition({(i % 40) * 0.13f - 2.6f, (i / 40) * 0.37f - 4.6f, 0});
    // Angles cycle through 0, 15, 30 and 45 degrees, so a quarter of the sprites stay upright even
    // in the turned case.
    renderer->transform()->SetLocalEulerAngles({0, 0, turned ? static_cast<float>(i % 4) * 15 : 0});
  }
}

// Hands back the rect so that a caller can attach graphics to its object or use it as the parent
// of the next rect.
RectTransform* AddRect(Scene& scene, const char* name, Transform* parent, Vec2 position, Vec2 size) {
  GameObject* object = scene.CreateGameObject(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

// A 6 × 8 grid of cells, each a picture with a level label, every third one under a radial cooldown, below a
// title and a half-transparent coin bar.
void AddFullCanvas(Scene& scene, const Sprite& picture) {
  GameObject* canvas = scene.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  RectTransform* bar = AddRect(scene, "CoinBar", canvas->transform(), {0, 860}, {1000, 120});
  bar->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  bar->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.2f, 1};
  // A child of the bar, so the group's alpha covers the label as well as the background.
  auto* coins = AddRect(scene, "Coins", bar, {0, 0}, {900, 100})->gameObject()->AddComponent<Text>();
  coins->text = "Coins: 12,345";
  coins->fontSize = 64;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 6; ++column) {
      const int index = row * 6 + column;
      // Steps of 180 with cells of 160 leave gaps of 20. Columns run from x = -450 to 450 and rows
      // from y = 600 down to -660.
      RectTransform* cell = AddRect(
          scene, "Cell", canvas->transform(),
          {-450.0f + static_cast<float>(column) * 180, 600.0f - static_cast<float>(row) * 180}, {160, 160});
      auto* image = cell->gameObject()->AddComponent<Image>();
      // All 48 cells are given the address of the one sprite owned by the caller.
      image->SetResolvedSprite(&picture);
      image->preserveAspect = true;
      auto* label = AddRect(scene, "Level", cell, {0, -60}, {160, 40})->gameObject()->AddComponent<Text>();
      label->text = "Lv " + std::to_string(index % 9 + 1);
      label->fontSize = 32;
      label->alignment = TextAnchor::MiddleCenter;
      if (index % 3 == 0) {
        auto* cooldown =
            AddRect(scene, "Cooldown", cell, {0, 0}, {160, 160})->gameObject()->AddComponent<Image>();
        cooldown->color = {0, 0, 0, 0.5f};
        cooldown->type = Image::Type::Filled;
        // Follows the last digit of the index: cell 27 is filled to 0.7, while cells 0 and 30 get
        // an empty overlay.
        cooldown->fillAmount = static_cast<float>(index % 10) / 10;
      }
    }
  }
}

void BM_OffscreenFrameWithSprites(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const bool turned = state.range(1) != 0;  // turned quads take the software renderer's slow path
  const bool withCanvas = state.range(2) != 0;
  auto backend = OffscreenBackend::Create(540, 960);
  Scene scene;
  scene.CreateGameObject("Main Camera")->AddComponent<Camera>();
  scene.GetSystem<RenderSystem>().SetBackend(backend.get());
  auto texture = MakeTexture(64);
  const Sprite picture = Sprite::FromTexture(MakeTexture(128));
  AddSprites(scene, texture, sprites, turned);
  // Installed only for the canvas cases, so the sprite-only runs carry no UI drawing in their
  // time.
  if (withCanvas) {
    UiRenderer::Install(scene);
    AddFullCanvas(scene, picture);
  }
  scene.Tick(1.0f / 60);
  for (auto _ : state) scene.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * sprites);
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}
BENCHMARK(BM_OffscreenFrameWithSprites)
    ->ArgNames({"sprites", "turned", "canvas"})
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({1000, 0, 1})
    ->Args({0, 0, 1})
    ->Unit(benchmark::kMillisecond);

// The render system's own walk: 2,000 sprite renderers with nothing to draw among 2,000 objects without
// one, so the frame is the collection and the sort.
void BM_RenderFrameCollectingSprites(benchmark::State& state) {
  // A tiny target keeps the cost per pixel from hiding the walk over the objects.
  auto backend = OffscreenBackend::Create(54, 96);
  Scene scene;
  scene.CreateGameObject("Main Camera")->AddComponent<Camera>();
  scene.GetSystem<RenderSystem>().SetBackend(backend.get());
  for (int i = 0; i < 2000; ++i) {
    GameObject* unit = scene.CreateGameObject("unit");
    // Only five orders for 2,000 renderers, so 400 share each one and the sort meets many ties.
    scene.CreateGameObject("body", unit->transform())->AddComponent<SpriteRenderer>()->sortingOrder = i % 5;
  }
  scene.Tick(1.0f / 60);
  for (auto _ : state) scene.Tick(1.0f / 60);
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}
BENCHMARK(BM_RenderFrameCollectingSprites)->Unit(benchmark::kMicrosecond);

}  // namespace
