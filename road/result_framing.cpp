/*
 * Decides how the picture sits in the result and puts at most one sink, a smart crop or padding,
 * before the next one. ResultLayout is ready after construction, so the encoding can be set up
 * before Start joins the two.
 */
#include "road/result_framing.h"

namespace talvik {

ResultFraming::ResultFraming(const ResizeRequest& request, const FilePlan& plan, const RowLayout& picture)
    : picture_(picture) {
  const TargetSize result = StoredSizeOf(plan);
  result_ = picture;
  result_.width = static_cast<uint32_t>(result.width);
  result_.height = static_cast<uint32_t>(result.height);
  if (plan.pictureAt.width != plan.size->width || plan.pictureAt.height != plan.size->height) {
    // The padding is white unless --background says otherwise.
    background_ = request.background.value_or(Colour8{255, 255, 255, 255});
    // The rows are still as stored and are turned only later, so the upright box is mapped back to
    // stored positions.
    at_ = StoredBox(plan.orientation, result.width, result.height, plan.pictureAt);
    result_ = PaddedLayout(picture, result_.width, result_.height, background_);
  }
  if (plan.smartCrop) smart_ = request.gravity;
}

RowSink& ResultFraming::Start(RowSink& next) {
  if (smart_) return smartRows_.emplace(picture_, result_.width, result_.height, *smart_, next);
  if (at_) return padded_.emplace(picture_, *at_, result_, background_, next);
  return next;
}

void ResultFraming::Finish() {
  if (smartRows_) smartRows_->Finish();
  if (padded_) padded_->Finish();
}

}  // namespace talvik
