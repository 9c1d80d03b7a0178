/*
 * Paints the preview from a cached image made on demand. A repaint asks the preview for its drawn
 * size, cuts that to the widget, and has the raster sampled only when there is no cached image or
 * a size in device pixels differs. New picture content at the same sizes would pass that check
 * unnoticed, so PictureChanged drops the image.
 */
#include "app/qt/image_view.h"

#include <QPainter>

#include "app/qt/raster_qimage.h"

namespace talvik {

namespace {

// At a ratio of 1.5, 101 by 50 becomes 152 by 75: 151.5 is rounded up.
QSize DevicePixels(QSize size, qreal ratio) { return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)); }

}  // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::PictureChanged() {
  image_ = QImage();
  update();
}

QRect ImageView::DrawnRect() const {
  if (preview_ == nullptr) return QRect();
  const PreviewRect size = preview_->DrawnSize(width(), height());
  if (size.width <= 0 || size.height <= 0) return QRect();
  return QRect(0, 0, size.width, size.height);
}

const QImage& ImageView::ShownImage(const QRect& drawn, const QRect& shown) {
  const qreal ratio = devicePixelRatioF();
  const QSize drawnPixels = DevicePixels(drawn.size(), ratio);
  const QSize shownPixels = DevicePixels(shown.size(), ratio);
  if (image_.isNull() || drawnPixels != imageDrawnSize_ || shownPixels != imageShownSize_) {
    image_ = SampledImage(preview_->GetPicture().GetGraphic()->Raster(), drawnPixels, shownPixels);
    image_.setDevicePixelRatio(ratio);
    imageDrawnSize_ = drawnPixels;
    imageShownSize_ = shownPixels;
  }
  return image_;
}

void ImageView::paintEvent(QPaintEvent*) {
  const QRect drawn = DrawnRect();
  const QRect shown = drawn.intersected(rect());
  // Also ends the paint when no preview is set, which ShownImage relies on.
  if (shown.isEmpty()) return;
  const QImage& image = ShownImage(drawn, shown);
  if (image.isNull()) return;
  QPainter painter(this);
  painter.drawImage(shown, image);
}

}  // namespace talvik
