#pragma once

namespace talvik {

struct PreviewRect {
  int width = 0;
  int height = 0;
};

// The size a picture of pictureWidth x pictureHeight is drawn at in an area
// of areaWidth x areaHeight with its proportions kept: the full area width
// unless the height would then exceed the area (integer divisions). Nothing is
// drawn for an empty picture.
PreviewRect ProportionalSize(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

}  // namespace talvik
