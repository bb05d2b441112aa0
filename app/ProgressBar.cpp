/*
 * Draws the count of finished runs as a bar on a terminal, or as plain lines elsewhere.
 */
#include "app/ProgressBar.h"

#include <unistd.h>

namespace {
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(int total, std::FILE* stream)
    : _total(total), _stream(stream), _redraw(isatty(fileno(stream)) == 1) {
  if (_redraw) std::fprintf(_stream, "%s", Bar().c_str());
}

std::string ProgressBar::Bar() const {
  // Integer division rounds down: 7 of 20 runs give 210 / 20 = 10 marks. A total of zero shows a
  // full bar instead of dividing by zero.
  const int filled = _total > 0 ? _done * kBarWidth / _total : kBarWidth;
  return "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
         std::to_string(_done) + "/" + std::to_string(_total) + " runs";
}

void ProgressBar::Advance(const std::string& what) {
  ++_done;
  // The escape sequence erases what a longer previous text left behind.
  if (_redraw)
    std::fprintf(_stream, "\r%s  %s\x1b[K", Bar().c_str(), what.c_str());
  else
    std::fprintf(_stream, "run %d/%d %s\n", _done, _total, what.c_str());
  std::fflush(_stream);
}

void ProgressBar::Finish() {
  if (_redraw) std::fprintf(_stream, "\n");
  std::fflush(_stream);
}
