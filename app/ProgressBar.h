#pragma once
// Balance runs' progress on stderr: one line redrawn in place on a terminal, a plain line per finished run
// otherwise (a log file, a pipe).
#include <cstdio>
#include <string>

class ProgressBar {
 public:
  ProgressBar(int total, std::FILE* stream);
  // One more run done; `what` says how it went ("seed 12: won").
  void Advance(const std::string& what);
  // Ends the redrawn line.
  void Finish();

 private:
  std::string Bar() const;

  int _total;
  int _done = 0;
  std::FILE* _stream;
  bool _redraw;
};
