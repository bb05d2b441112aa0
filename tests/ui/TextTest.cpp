/*
 * Checks how a Text measures itself: the size it prefers for its content, font size, wrap mode and
 * width limit, and where its font comes from. MakeText builds a label on a fresh canvas, and the
 * tests then change its public fields and measure again, so a new value has to show in the very
 * next measurement. Expected sizes are compared with other measurements rather than fixed numbers,
 * which keeps the tests independent of the font's exact metrics.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Resources.h"
#include "engine/render/Font.h"
#include "tests/ui/UiFixture.h"

namespace {
using engine::Text;

class TextTest : public testing_support::UiFixture {
 protected:
  // The width matters only where the text wraps within its own rect, as preferredHeight does;
  // GetPreferredValues takes its limit as an argument.
  Text* MakeText(const std::string& content, float width = 300) {
    engine::RectTransform* rect =
        MakeRect("Label", MakeCanvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 40});
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->text = content;
    text->fontSize = 20;
    return text;
  }
};

TEST_F(TextTest, PreferredSizeGrowsWithTheText) {
  Text* text = MakeText("");
  EXPECT_EQ(text->GetPreferredValues(1000), engine::Vec2(0, 0));
  text->text = "Sword";
  const engine::Vec2 one = text->GetPreferredValues(1000);
  EXPECT_GT(one.x, 0);
  EXPECT_GT(one.y, 0);
  text->text = "Sword of the rare kind";
  EXPECT_GT(text->preferredWidth(), one.x);
  text->fontSize = 40;
  EXPECT_GT(text->preferredWidth(), 1.8f * text->GetPreferredValues(1000).x / 2);
  EXPECT_GT(text->GetPreferredValues(1000).y, one.y);
}

TEST_F(TextTest, WrapsWithinTheGivenWidth) {
  Text* text = MakeText("one two three four five six seven eight nine ten");
  const engine::Vec2 unwrapped = text->GetPreferredValues(10000);
  // Half the one-line width cannot hold all ten words, so at least two lines are needed, hence the
  // doubled height below.
  const engine::Vec2 wrapped = text->GetPreferredValues(unwrapped.x / 2);
  EXPECT_LE(wrapped.x, unwrapped.x / 2);
  EXPECT_GE(wrapped.y, 2 * unwrapped.y);
  EXPECT_FLOAT_EQ(text->preferredWidth(), unwrapped.x);

  // preferredHeight wraps within the rect's own width; overflowing text keeps one line.
  EXPECT_GT(text->preferredHeight(), unwrapped.y);
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  EXPECT_FLOAT_EQ(text->preferredHeight(), unwrapped.y);
  // In Overflow mode the width limit has no effect: half the width still gives the one-line size.
  EXPECT_EQ(text->GetPreferredValues(unwrapped.x / 2), unwrapped);

  // A word longer than the width keeps a line of its own; line breaks always break.
  text->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  text->text = "incomprehensibilities";
  EXPECT_EQ(text->GetPreferredValues(5), text->GetPreferredValues(10000));
  // unless it is a path: that breaks after its slashes, each line within the width where it can be.
  text->text = "in /home/player/.local/share/satchel-siege";
  const engine::Vec2 path = text->GetPreferredValues(10000);
  const engine::Vec2 wrappedPath = text->GetPreferredValues(path.x / 2);
  EXPECT_LE(wrappedPath.x, path.x / 2);
  EXPECT_GE(wrappedPath.y, 2 * path.y);
  text->text = "a\nb\n\nc";
  // Four lines, because the empty one between the two breaks counts too. The one-line height from
  // the start still serves as the unit, since font and size have not changed.
  EXPECT_FLOAT_EQ(text->GetPreferredValues(10000).y, 4 * unwrapped.y);
}

TEST_F(TextTest, FontsComeThroughTheResolverAndFallBackToTheDefault) {
  Text* text = MakeText("Sword");
  const float regular = text->preferredWidth();
  text->font = "Fonts/DefaultFontBold";
  EXPECT_GT(text->preferredWidth(), regular);
  text->font = "Fonts/NoSuchFont";
  EXPECT_FLOAT_EQ(text->preferredWidth(), regular);

  std::string asked;
  int askedSize = 0;
  // The lambda writes to locals of this test by reference, so it must not be called once they are
  // gone; it is replaced below, and the fixture clears the resolver after the test.
  Text::SetFontResolver([&](const std::string& path, int size) {
    asked = path;
    askedSize = size;
    return engine::Resources::LoadFont("Fonts/DefaultFontBold", size);
  });
  text->font = "Fonts/SlavicFont";
  // Measuring is what makes the text ask for its font, so this line has to run before asked and
  // askedSize are read.
  EXPECT_GT(text->preferredWidth(), regular);
  EXPECT_EQ(asked, "Fonts/SlavicFont");
  EXPECT_EQ(askedSize, 20);

  Text::SetFontResolver([](const std::string&, int) { return std::shared_ptr<engine::Font>(); });
  // A resolver that returns null gives an empty size, not the default font. The font path is
  // unchanged since the last measurement, so the font found by the earlier resolver must not be
  // reused either.
  EXPECT_EQ(text->GetPreferredValues(1000), engine::Vec2(0, 0));
}

}  // namespace
