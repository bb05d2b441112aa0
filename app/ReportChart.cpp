/*
 * Draws a balance report as a PNG, using the engine's own scene, UI and offscreen renderer.
 * DrawReportChart sets the screen size, builds a temporary scene, lets the two panel functions
 * place boxes and labels through ChartCanvas, ticks once and saves the picture. Both panels
 * measure from the lower-left corner and colour a difficulty by its position in the summary, so
 * the colours match between them. The scene borrows the backend, so it has to be gone before the
 * backend is.
 */
#include "app/ReportChart.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 1600;  // pixels, and canvas units one for one
constexpr int kHeight = 1000;
constexpr Rect kWinPanel{130, 170, 640, 640};  // plot areas, from the lower-left corner
constexpr Rect kWavesPanel{910, 170, 640, 640};
constexpr Color kBackground{0.12f, 0.13f, 0.16f, 1};
constexpr Color kAxis{0.55f, 0.57f, 0.62f, 1};
constexpr Color kGrid{0.22f, 0.23f, 0.27f, 1};
constexpr Color kInk{0.93f, 0.93f, 0.95f, 1};
constexpr Color kWhisker{1, 1, 1, 1};
constexpr std::array<Color, 4> kDifficultyColours{
    Color{0.36f, 0.75f, 0.42f, 1}, Color{0.95f, 0.71f, 0.25f, 1}, Color{0.89f, 0.33f, 0.30f, 1},
    Color{0.45f, 0.55f, 0.95f, 1}};

// The palette wraps around: a fifth difficulty gets the first colour again.
Color DifficultyColour(std::size_t index) {
  return kDifficultyColours[index % kDifficultyColours.size()];
}

// Lays out elements on one canvas in units from its lower-left corner.
class ChartCanvas {
 public:
  explicit ChartCanvas(Scene& scene) : _scene(scene) {
    _root = scene.CreateGameObject("Chart");
    // The reference size equals the screen size set by DrawReportChart, which keeps one canvas
    // unit at one pixel.
    _root->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    // Covers the whole canvas, so it is placed before everything that must show on top of it.
    Box({0, 0, kWidth, kHeight}, kBackground);
  }

  void Box(const Rect& area, Color colour) { Place(area)->AddComponent<Image>()->color = colour; }

  void Label(const Rect& area, const std::string& content, int size, TextAnchor alignment,
             Color colour = kInk) {
    auto* text = Place(area)->AddComponent<Text>();
    text->text = content;
    text->fontSize = size;
    text->alignment = alignment;
    text->color = colour;
  }

 private:
  // Creates a child of the canvas root; the caller adds the Image or Text that makes it visible.
  GameObject* Place(const Rect& area) {
    GameObject* object = _scene.CreateGameObject("Element", _root->transform());
    auto* rect = object->AddComponent<RectTransform>();
    // With both anchors and the pivot at the lower-left corner, the anchored position is the
    // element's own corner and the size delta is its full size. Other anchors would make both
    // depend on the parent.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({area.x, area.y});
    rect->SetSizeDelta({area.width, area.height});
    return object;
  }

  Scene& _scene;
  GameObject* _root;
};

// Horizontal lines at 0, 25, 50, 75 and 100 % with their labels on the left.
void PercentAxis(ChartCanvas& chart, const Rect& panel) {
  for (int percent = 0; percent <= 100; percent += 25) {
    // For 50 % in a panel at y 170 with height 640, y is 490. The line starts one unit lower and
    // is two thick, so it is centred on the value.
    const float y = panel.y + panel.height * static_cast<float>(percent) / 100;
    chart.Box({panel.x, y - 1, panel.width, 2}, percent == 0 ? kAxis : kGrid);
    chart.Label({panel.x - 110, y - 15, 100, 30}, fmt::format("{} %", percent), 22, TextAnchor::MiddleRight,
                kAxis);
  }
}

void WinRatePanel(ChartCanvas& chart, const ReportSummary& summary) {
  const Rect& panel = kWinPanel;
  chart.Label({panel.x, panel.y + panel.height + 55, panel.width, 40}, "Win rate per difficulty", 30,
              TextAnchor::MiddleCenter);
  PercentAxis(chart, panel);
  const std::size_t count = summary.byDifficulty.size();
  // Leaves an empty, labelled axis when there are no results, and avoids dividing by zero below.
  if (count == 0) return;
  const float slot = panel.width / static_cast<float>(count);
  // Two difficulties get slots of 320 and bars capped at 140; five get slots of 128 and bars of
  // 76.8. The first of two bars is centred at 130 + 160 = 290.
  const float barWidth = std::min(140.0f, slot * 0.6f);
  for (std::size_t i = 0; i < count; ++i) {
    const DifficultySummary& entry = summary.byDifficulty[i];
    const float centre = panel.x + slot * (static_cast<float>(i) + 0.5f);
    // Rates are fractions from 0 to 1, so a rate of 1 reaches the 100 % line.
    const auto heightOf = [&](double rate) { return static_cast<float>(rate) * panel.height; };
    chart.Box({centre - barWidth / 2, panel.y, barWidth, heightOf(entry.WinRate())}, DifficultyColour(i));
    const float low = panel.y + heightOf(entry.winRateInterval.low);
    const float high = panel.y + heightOf(entry.winRateInterval.high);
    // The whisker's stem spans the interval, and the two boxes after it are its end caps, each
    // centred on its limit.
    chart.Box({centre - 2, low, 4, high - low}, kWhisker);
    chart.Box({centre - 20, low - 2, 40, 4}, kWhisker);
    chart.Box({centre - 20, high - 2, 40, 4}, kWhisker);
    // Sits above the upper whisker rather than the bar, so the two do not overlap. A rate of 0.5
    // with limits 0.4 and 0.6 reads "50 % (40-60)".
    chart.Label({centre - slot / 2, high + 8, slot, 30},
                fmt::format("{:.0f} % ({:.0f}-{:.0f})", 100 * entry.WinRate(),
                            100 * entry.winRateInterval.low, 100 * entry.winRateInterval.high),
                22, TextAnchor::MiddleCenter);
    chart.Label({centre - slot / 2, panel.y - 50, slot, 30}, fmt::format("difficulty {}", entry.difficulty),
                24, TextAnchor::MiddleCenter);
    chart.Label({centre - slot / 2, panel.y - 80, slot, 26}, fmt::format("{} runs", entry.runs), 20,
                TextAnchor::MiddleCenter, kAxis);
  }
}

// Draws a grouped histogram: one group per number of waves cleared, with one bar per difficulty
// inside it.
void WavesPanel(ChartCanvas& chart, const ReportSummary& summary) {
  const Rect& panel = kWavesPanel;
  chart.Label({panel.x, panel.y + panel.height + 55, panel.width, 40}, "Waves cleared (share of the runs)",
              30, TextAnchor::MiddleCenter);
  PercentAxis(chart, panel);
  // Finds the highest wave count over all difficulties, so they share one axis. The last key is
  // taken as the largest, which relies on the entries being ordered by waves.
  int mostWaves = 0;
  for (const DifficultySummary& entry : summary.byDifficulty)
    if (!entry.runsByWavesCleared.empty())
      mostWaves = std::max(mostWaves, entry.runsByWavesCleared.rbegin()->first);
  // The extra one makes room for runs that cleared no wave, and keeps the divisor above zero.
  const float group = panel.width / static_cast<float>(mostWaves + 1);
  // At least one, so that an empty summary does not divide by zero.
  const std::size_t count = std::max<std::size_t>(summary.byDifficulty.size(), 1);
  const float barWidth = group * 0.8f / static_cast<float>(count);
  for (std::size_t i = 0; i < summary.byDifficulty.size(); ++i) {
    const DifficultySummary& entry = summary.byDifficulty[i];
    for (const auto& [waves, runs] : entry.runsByWavesCleared) {
      // Shares rather than counts keep difficulties with different numbers of runs comparable.
      const float share = static_cast<float>(runs) / static_cast<float>(entry.runs);
      // Bars fill 80 % of a group, with a tenth free on each side. With 9 waves at most and two
      // difficulties, a group is 64 wide and a bar 25.6, so the second difficulty's bar for 3
      // waves starts at 910 + 198.4 + 25.6 = 1134.
      const float x = panel.x + group * (static_cast<float>(waves) + 0.1f) + barWidth * static_cast<float>(i);
      chart.Box({x, panel.y, barWidth, share * panel.height}, DifficultyColour(i));
    }
    // The coloured names below the axis serve as the legend.
    chart.Label({panel.x + 170 * static_cast<float>(i), panel.y - 110, 160, 26},
                fmt::format("difficulty {}", entry.difficulty), 20, TextAnchor::MiddleCenter,
                DifficultyColour(i));
  }
  // Groups get narrow as waves grow, so from 20 on only every fifth is labelled: 23 waves show 0,
  // 5, 10, 15 and 20.
  const int labelEvery = mostWaves >= 20 ? 5 : 1;
  for (int waves = 0; waves <= mostWaves; waves += labelEvery)
    chart.Label({panel.x + group * static_cast<float>(waves), panel.y - 50, group, 30}, std::to_string(waves),
                22, TextAnchor::MiddleCenter, kAxis);
}

// The canvas follows the screen's size; the chart draws at its own and puts the screen back.
class ScreenSizeScope {
 public:
  // Remembers the current size before changing it; the destructor restores it on every return
  // path.
  ScreenSizeScope(int width, int height) : _width(Screen::width()), _height(Screen::height()) {
    Screen::SetSize(width, height);
  }
  ~ScreenSizeScope() { Screen::SetSize(_width, _height); }
  ScreenSizeScope(const ScreenSizeScope&) = delete;
  ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;

 private:
  int _width;
  int _height;
};

}  // namespace

bool DrawReportChart(const ReportSummary& summary, const std::string& pngPath) {
  // Declared first so that it is destroyed last, after the scene and backend that work at the
  // chart's size.
  const ScreenSizeScope screen(kWidth, kHeight);
  const std::unique_ptr<OffscreenBackend> backend = OffscreenBackend::Create(kWidth, kHeight);
  if (!backend) {
    std::fprintf(stderr, "cannot draw the report chart: no offscreen renderer\n");
    return false;
  }
  // Lives outside the block so that the result outlasts the scene.
  bool saved = false;
  {
    Scene scene;
    // Passes a plain pointer; ownership stays with the unique_ptr outside the block.
    scene.GetSystem<RenderSystem>().SetBackend(backend.get());
    UiRenderer::Install(scene);
    ChartCanvas chart(scene);
    chart.Label({0, kHeight - 80, kWidth, 60}, "Balance runs of the built-in player", 40,
                TextAnchor::MiddleCenter);
    WinRatePanel(chart, summary);
    WavesPanel(chart, summary);
    chart.Label({0, 10, kWidth, 30},
                "Whiskers: 95 % confidence interval of the win rate (Wilson score interval)", 20,
                TextAnchor::MiddleCenter, kAxis);
    // One tick with no time passing, after every element is in place and before the picture is
    // saved.
    scene.Tick(0);
    saved = backend->SavePng(pngPath);
    // Detaches the backend while both still exist, so the scene is torn down without it.
    scene.GetSystem<RenderSystem>().SetBackend(nullptr);
  }
  if (!saved) std::fprintf(stderr, "cannot write the report chart %s\n", pngPath.c_str());
  return saved;
}
