#pragma once

#include <QImage>
#include <QWidget>

#include "app/core/preview.h"

namespace talvik {

// The preview area: draws the core's preview, from the top-left corner, at
// the picture's own size or, with stretch and proportional on, scaled to fit
// with its proportions kept. Only the pixels shown are made into an image,
// at the screen's resolution, so a picture of any size is drawn without a
// copy of its size.
class ImageView : public QWidget {
  Q_OBJECT

public:
  explicit ImageView(QWidget* parent = nullptr);

  // The preview drawn; it must outlive the view.
  void SetPreview(Preview& preview) { preview_ = &preview; }
  Preview& GetPreview() { return *preview_; }
  // Call after the preview changed: the view repaints.
  void PictureChanged();

  // Where the picture is drawn now (empty when nothing is drawn).
  QRect DrawnRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The picture's pixels for the part of the drawn rectangle that lies in the
  // view; made again when the picture or the sizes change.
  const QImage& ShownImage(const QRect& drawn, const QRect& shown);

  Preview* preview_ = nullptr;
  QImage image_;
  QSize imageDrawnSize_;  // in device pixels: what image_ was made for
  QSize imageShownSize_;
};

}  // namespace talvik
