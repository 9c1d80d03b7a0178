#include "app/image_view.h"

#include <QPainter>

#include "app/core/preview_rect.h"
#include "app/raster_qimage.h"

namespace talvik {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::PictureChanged() {
  Graphic* graphic = picture_.GetGraphic();
  image_ = graphic != nullptr ? ImageFromRaster(graphic->Raster()) : QImage();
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

QRect ImageView::DrawnRect() const {
  if (image_.isNull()) return QRect();
  if (!stretch_) return QRect(0, 0, image_.width(), image_.height());
  if (!proportional_) return rect();
  const PreviewRect size = ProportionalSize(image_.width(), image_.height(), width(), height());
  return QRect(0, 0, size.width, size.height);
}

void ImageView::paintEvent(QPaintEvent*) {
  const QRect target = DrawnRect();
  if (target.isEmpty()) return;
  QPainter painter(this);
  painter.drawImage(target, image_);
}

}  // namespace talvik
