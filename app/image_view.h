#pragma once

#include <QImage>
#include <QWidget>

#include "platform/picture.h"

namespace talvik {

// The preview area: one picture, drawn from the top-left corner, at its own
// size or, with stretch and proportional on, scaled to fit with its
// proportions kept. Only the pixels shown are made into an image, at the
// screen's resolution, so a picture of any size is drawn without a copy of
// its size.
class ImageView : public QWidget {
  Q_OBJECT

public:
  explicit ImageView(QWidget* parent = nullptr);

  Picture& GetPicture() { return picture_; }
  // Call after the picture was loaded or changed: the view repaints.
  void PictureChanged();
  void ClearPicture();

  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool on);

  // Where the picture is drawn now (empty when nothing is drawn).
  QRect DrawnRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The picture's pixels for the part of the drawn rectangle that lies in the
  // view; made again when the picture or the sizes change.
  const QImage& ShownImage(const QRect& drawn, const QRect& shown);

  Picture picture_;
  QImage image_;
  QSize imageDrawnSize_;  // in device pixels: what image_ was made for
  QSize imageShownSize_;
  bool stretch_ = false;
  bool proportional_ = false;
};

}  // namespace talvik
