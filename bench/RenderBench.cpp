// One offscreen frame of a busy battlefield: 1,000 overlapping sprites sorted and drawn in software.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

std::shared_ptr<Texture> MakeTexture(int size) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 180, 90, 255));
  return Texture::FromSurface(surface);
}

void BM_OffscreenFrameWithSprites(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const bool turned = state.range(1) != 0;  // turned quads take the software renderer's slow path
  auto backend = OffscreenBackend::Create(540, 960);
  Scene scene;
  scene.CreateGameObject("Main Camera")->AddComponent<Camera>();
  scene.GetSystem<RenderSystem>().SetBackend(backend.get());
  auto texture = MakeTexture(64);
  for (int i = 0; i < sprites; ++i) {
    auto* renderer = scene.CreateGameObject("unit")->AddComponent<SpriteRenderer>();
    renderer->SetSprite(Sprite::FromTexture(texture));
    renderer->sortingOrder = (i * 7) % 13;
    renderer->color = {1, 1, 1, 0.8f};
    renderer->transform()->SetPosition({(i % 40) * 0.13f - 2.6f, (i / 40) * 0.37f - 4.6f, 0});
    renderer->transform()->SetLocalEulerAngles({0, 0, turned ? static_cast<float>(i % 4) * 15 : 0});
  }
  scene.Tick(1.0f / 60);
  for (auto _ : state) scene.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * sprites);
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}
BENCHMARK(BM_OffscreenFrameWithSprites)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
