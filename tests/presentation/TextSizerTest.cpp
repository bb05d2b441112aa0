/*
 * Checks how a panel is fitted to its text: the preferred size is held within a minimum and
 * maximum, padding is added, and only the controlled axes change. MakeSizer builds a panel with a
 * text child, sets the fields and steps one frame, in which the fitting takes place. A counting
 * subclass shows when fittings happen, so that idle frames can be told from frames with a change.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/TextSizer.h"
#include "tests/support/SceneFixture.h"

using engine::Vec2;
using Mode = TextSizer::Mode;

namespace {

constexpr const char* kLongText =
    "A sturdy blade forged in the tower's own smithy, handed to whoever holds the line longest";

// Counts the fittings through one of its extension points (each fitting reads MinX once).
class CountingTextSizer : public TextSizer {
 public:
  float MinX() const override {
    ++fittings;
    return TextSizer::MinX();
  }
  // Mutable because MinX is const yet has to count its calls.
  mutable int fittings = 0;
};

class TextSizerTest : public testing_support::SceneFixture {
 protected:
  // A 100 x 100 panel holding a text of the same size.
  CountingTextSizer* MakeSizer(const std::string& text, Mode axes, Vec2 minSize, Vec2 maxSize) {
    engine::GameObject* panel = Create("Panel");
    panelRect = panel->AddComponent<engine::RectTransform>();
    engine::GameObject* textObject = Create("Text", panel);
    textRect = textObject->AddComponent<engine::RectTransform>();
    label = textObject->AddComponent<engine::Text>();
    label->text = text;
    auto* sizer = panel->AddComponent<CountingTextSizer>();
    sizer->Text = label;
    sizer->ControlAxes = axes;
    sizer->MinSize = minSize;
    sizer->MaxSize = maxSize;
    sizer->Padding = {10, 6};
    StepFrames(1);
    return sizer;
  }

  Vec2 PanelSize() const { return {panelRect->rect().width, panelRect->rect().height}; }
  Vec2 TextSize() const { return {textRect->rect().width, textRect->rect().height}; }

  engine::RectTransform* panelRect = nullptr;
  engine::RectTransform* textRect = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(TextSizerTest, FitsTheControlledAxesWithinTheBoundsPlusPadding) {
  struct Case {
    const char* name;
    const char* text;
    Mode axes;
    Vec2 minSize;
    Vec2 maxSize;
    Vec2 expected;  // the panel's size, which the text's rectangle takes too
  };
  // Padding of {10, 6} comes on top of the bounded size. The long text is held to 200 and gives
  // 210 wide, with the height left at 100; "Hi" is raised to 80 x 50 and gives 90 x 56; with
  // crossed bounds 200 x 40 wins and gives 210 x 46.
  const Case cases[] = {
      // Too wide for the maximum: wraps within it, and only the width changes.
      {"horizontal, long", kLongText, Mode::Horizontal, {0, 0}, {200, 1000}, {210, 100}},
      // Smaller than the minimum on both axes.
      {"both, short", "Hi", Mode::Both, {80, 50}, {400, 400}, {90, 56}},
      // A minimum above the maximum gives the maximum.
      {"both, crossed bounds", "Hi", Mode::Both, {300, 80}, {200, 40}, {210, 46}},
      {"none", kLongText, Mode::None, {0, 0}, {200, 40}, {100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSizer(c.text, c.axes, c.minSize, c.maxSize);
    EXPECT_EQ(PanelSize(), c.expected);
    EXPECT_EQ(TextSize(), c.expected);
  }
}

TEST_F(TextSizerTest, VerticalFittingWrapsWithinThePresentWidth) {
  MakeSizer(kLongText, Mode::Vertical, {0, 0}, {1000, 1000});
  // The text wraps in the panel's width less the horizontal padding, 100 - 10 = 90, and the
  // vertical padding of 6 is then added to the wrapped height.
  const float wrappedHeight = label->GetPreferredValues(100 - 10).y;
  EXPECT_GT(wrappedHeight, label->GetPreferredValues(1e6f).y);  // it does wrap
  EXPECT_EQ(PanelSize(), Vec2(100, wrappedHeight + 6));
}

TEST_F(TextSizerTest, KeepsTheTextRectangleWhenToldNotToResizeIt) {
  engine::GameObject* panel = Create("Panel");
  panelRect = panel->AddComponent<engine::RectTransform>();
  engine::GameObject* textObject = Create("Text", panel);
  textRect = textObject->AddComponent<engine::RectTransform>();
  label = textObject->AddComponent<engine::Text>();
  label->text = "Hi";
  auto* sizer = panel->AddComponent<TextSizer>();
  sizer->Text = label;
  // Padding and axes keep their defaults here, and the panel ends at exactly the minimum size
  // while the text stays at 100 x 100.
  sizer->ResizeTextObject = false;
  sizer->MinSize = {80, 50};
  StepFrames(1);
  EXPECT_EQ(PanelSize(), Vec2(80, 50));
  EXPECT_EQ(TextSize(), Vec2(100, 100));
}

TEST_F(TextSizerTest, FitsOnlyWhenTheTextItsSizeOrTheAxesChange) {
  CountingTextSizer* sizer = MakeSizer("Hi", Mode::Horizontal, {0, 0}, {400, 400});
  // Later counts are multiples of this one, so each change must cost exactly as much as the first
  // fitting.
  const int afterFirst = sizer->fittings;
  EXPECT_GT(afterFirst, 0);
  StepFrames(5);
  EXPECT_EQ(sizer->fittings, afterFirst);

  label->text = "Hello there";
  // Two frames rather than one: if the sizer took its own resizing for a new change, the second
  // frame would fit again and the count would be too high.
  StepFrames(2);
  EXPECT_EQ(sizer->fittings, afterFirst * 2);
  panelRect->SetSizeDelta({300, 300});
  StepFrames(2);
  EXPECT_EQ(sizer->fittings, afterFirst * 3);
  sizer->ControlAxes = Mode::Both;
  StepFrames(2);
  EXPECT_EQ(sizer->fittings, afterFirst * 4);
  // Nothing has changed at this point, so the extra fitting comes from Refresh alone.
  sizer->Refresh();
  StepFrames(2);
  EXPECT_EQ(sizer->fittings, afterFirst * 5);
}

TEST_F(TextSizerTest, WithoutATextItDoesNothing) {
  engine::GameObject* panel = Create("Panel");
  panelRect = panel->AddComponent<engine::RectTransform>();
  // The Text field is left unset, so no fitting may start and the panel keeps its 100 x 100.
  auto* sizer = panel->AddComponent<CountingTextSizer>();
  StepFrames(3);
  EXPECT_EQ(sizer->fittings, 0);
  EXPECT_EQ(PanelSize(), Vec2(100, 100));
}

}  // namespace
