// The progress reports of one read and its continue flag: whoever receives a
// report can stop the read between lines by clearing the flag.
#pragma once

#include "imaging/image_handler.h"

namespace talvik {

class DibReadProgress {
public:
  explicit DibReadProgress(ImageHandler& handler) : handler_(handler) {}

  // Sets Continue again and reports the start.
  void Start();
  // After stored line row (counted from the last line stored) of an image of
  // width x height pixels.
  void LineDone(int row, int width, int height);
  void End();

  bool Continue() const { return continue_; }

private:
  ImageHandler& handler_;
  bool continue_ = true;
};

}  // namespace talvik
