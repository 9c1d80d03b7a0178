// The rows between a thumbnail's resampler (and colour conversion) and its
// encoding that frame the picture in the result: cut out of it by its
// content (a smart crop), padded to the box, or passed as they are.
#pragma once

#include <optional>

#include "imaging/row_source.h"
#include "road/background.h"
#include "road/file_plan.h"
#include "road/padded_rows.h"
#include "road/resize_request.h"
#include "road/smart_crop.h"

namespace talvik {

class ResultFraming {
public:
  // For the picture's rows, of the layout the resampler makes.
  ResultFraming(const ResizeRequest& request, const FilePlan& plan, const RowLayout& picture);

  // The layout of the result's rows.
  const RowLayout& ResultLayout() const { return result_; }
  // The sink the picture's rows go to, which passes the result's to `next`.
  RowSink& Start(RowSink& next);
  // After the picture's last row.
  void Finish();

private:
  RowLayout picture_;
  RowLayout result_;
  Colour8 background_;
  std::optional<PixelBox> at_;
  std::optional<Gravity> smart_;
  std::optional<SmartCropRows> smartRows_;
  std::optional<PaddedRows> padded_;
};

}  // namespace talvik
