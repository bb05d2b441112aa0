/*
 * Empties SDL's event queue and passes what it finds to the engine: mouse and key events go to
 * InputFeed, focus and minimise changes go through SetPaused to the scene and the routing's
 * callback. A request to quit is only reported in the result, for the caller to act on. While the
 * routing does not feed the game, events are still taken off the queue but only quitting has an
 * effect.
 */
#include "app/WindowInput.h"

#include <SDL2/SDL.h>

#include <optional>

#include "engine/core/Scene.h"
#include "engine/input/InputFeed.h"

using namespace engine;

namespace {

// Letters, digits and function keys map by their distance from the first of their run: SDLK_c is 2
// past SDLK_a, so it becomes KeyCode::A + 2. This relies on KeyCode keeping each run unbroken and
// in the same order. A key not listed here gives nothing, and the callers skip it.
std::optional<KeyCode> MapKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(int(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(int(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(int(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return std::nullopt;
  }
}

// Focus loss and minimising often come together; the game hears of each change once.
void SetPaused(Scene& scene, bool paused, const WindowInputRouting& routing) {
  // Kept between calls and shared by all scenes. It starts as not paused, so a focus gain before
  // the first loss does nothing.
  static bool applicationPaused = false;
  if (paused == applicationPaused) return;
  applicationPaused = paused;
  scene.SetApplicationPaused(paused);
  if (routing.onApplicationPause) routing.onApplicationPause(paused);
}

// Left is 0 and right is 1; the middle button and any further ones all become 2.
int MapButton(Uint8 button) {
  return button == SDL_BUTTON_LEFT ? 0 : button == SDL_BUTTON_RIGHT ? 1 : 2;
}

}  // namespace

WindowEvents PumpWindowEvents(Scene& scene, int pixelWidth, int pixelHeight,
                              const WindowInputRouting& routing) {
  WindowEvents result;
  SDL_Window* window = SDL_GetMouseFocus();
  // With no window under the mouse the point size stays equal to the pixel size, which makes the
  // scale 1.
  int pointWidth = pixelWidth, pointHeight = pixelHeight;
  if (window != nullptr) SDL_GetWindowSize(window, &pointWidth, &pointHeight);
  // Mouse positions come in points from the top-left; the engine wants pixels from the bottom-left.
  const auto toScreen = [&](int x, int y) {
    const float sx = pointWidth > 0 ? float(pixelWidth) / float(pointWidth) : 1.0f;
    const float sy = pointHeight > 0 ? float(pixelHeight) / float(pointHeight) : 1.0f;
    // For a frame 1920 pixels high in a window 960 points high, sy is 2: y = 0 at the top gives
    // 1920, and y = 960 gives 0.
    return Vec2{x * sx, pixelHeight - y * sy};
  };
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (!routing.feedGame) {
      // Watching: only the ways out still work.
      if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
        result.quit = true;
      continue;
    }
    switch (event.type) {
      case SDL_QUIT:
        result.quit = true;
        break;
      case SDL_MOUSEMOTION:
        InputFeed::MovePointer(toScreen(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        // The pointer moves first so that the press lands where the button went down, even if no
        // motion event came before it.
        InputFeed::MovePointer(toScreen(event.button.x, event.button.y));
        InputFeed::PressPointer(MapButton(event.button.button));
        break;
      case SDL_MOUSEBUTTONUP:
        InputFeed::MovePointer(toScreen(event.button.x, event.button.y));
        InputFeed::ReleasePointer(MapButton(event.button.button));
        break;
      case SDL_KEYDOWN:
        // A held key sends repeated key-downs; only the first counts as a press.
        if (event.key.repeat) break;
        // Escape both asks to quit and reaches the game as a key press.
        if (event.key.keysym.sym == SDLK_ESCAPE) result.quit = true;
        if (auto key = MapKey(event.key.keysym.sym)) InputFeed::PressKey(*key);
        break;
      case SDL_KEYUP:
        if (auto key = MapKey(event.key.keysym.sym)) InputFeed::ReleaseKey(*key);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            event.window.event == SDL_WINDOWEVENT_MINIMIZED)
          SetPaused(scene, true, routing);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED)
          SetPaused(scene, false, routing);
        break;
      default:
        break;
    }
  }
  return result;
}
