/*
 * Paints the preview from a cached image that covers only the visible part of the picture. On each
 * paint DrawnRect places the picture, the result is cut to the view, and ShownImage reuses or
 * rebuilds the cache. The cache is checked by size alone, so a changed picture must be announced
 * through PictureChanged.
 */
#include "app/image_view.h"

#include <QPainter>

#include "app/core/preview_rect.h"
#include "app/raster_qimage.h"

namespace talvik {

namespace {

// At a ratio of 1.5 a view of 384 x 271 becomes 576 x 407 device pixels.
QSize DevicePixels(QSize size, qreal ratio) { return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)); }

}  // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::PictureChanged() {
  image_ = QImage();
  update();
}

void ImageView::ClearPicture() {
  picture_.Clear();
  PictureChanged();
}

void ImageView::SetStretch(bool on) {
  stretch_ = on;
  update();
}

void ImageView::SetProportional(bool on) {
  proportional_ = on;
  update();
}

// Without stretch the proportional flag has no effect and the rectangle may be larger than the
// view. Stretch alone fills the view and may distort the picture.
QRect ImageView::DrawnRect() const {
  const int width = picture_.Width(), height = picture_.Height();
  if (width <= 0 || height <= 0) return QRect();
  if (!stretch_) return QRect(0, 0, width, height);
  if (!proportional_) return rect();
  const PreviewRect size = ProportionalSize(width, height, this->width(), this->height());
  return QRect(0, 0, size.width, size.height);
}

// Call only with a picture that has a size, since the graphic is used unchecked; paintEvent
// ensures this by leaving early when nothing is visible.
const QImage& ImageView::ShownImage(const QRect& drawn, const QRect& shown) {
  const qreal ratio = devicePixelRatioF();
  const QSize drawnPixels = DevicePixels(drawn.size(), ratio);
  const QSize shownPixels = DevicePixels(shown.size(), ratio);
  if (image_.isNull() || drawnPixels != imageDrawnSize_ || shownPixels != imageShownSize_) {
    image_ = SampledImage(picture_.GetGraphic()->Raster(), drawnPixels, shownPixels);
    // Marks the image as already being in device pixels, so its logical size matches the rectangle
    // it is painted into.
    image_.setDevicePixelRatio(ratio);
    imageDrawnSize_ = drawnPixels;
    imageShownSize_ = shownPixels;
  }
  return image_;
}

void ImageView::paintEvent(QPaintEvent*) {
  const QRect drawn = DrawnRect();
  const QRect shown = drawn.intersected(rect());
  if (shown.isEmpty()) return;
  const QImage& image = ShownImage(drawn, shown);
  // An image that could not be made stays null, so the next paint tries again.
  if (image.isNull()) return;
  QPainter painter(this);
  painter.drawImage(shown, image);
}

}  // namespace talvik
