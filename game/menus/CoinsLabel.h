#pragma once
// Writes a coin amount into a label in the abbreviated form (1.5K), rebuilding the text only when the amount
// changes, so a label refreshed every frame costs no text building while the amount stands still.
#include <cstdint>
#include <optional>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/foundation/StringUtilities.h"

class CoinsLabel {
 public:
  void Show(engine::Text& label, int64_t coins) {
    if (_shown == coins && _label == &label) return;
    label.text = BrindlewoodGames::StringUtilities::longToVisualStringAbbreviated(coins);
    _shown = coins;
    _label = &label;
  }

 private:
  std::optional<int64_t> _shown;
  engine::Ref<engine::Text> _label;  // the label last written, so a swapped label is written afresh
};
