#pragma once

#include <QListWidget>

namespace talvik {

// The file list: single selection, unsorted. Besides the click it reports a
// selection moved with the keyboard, so the preview follows it too.
class ListBox : public QListWidget {
  Q_OBJECT

public:
  explicit ListBox(QWidget* parent = nullptr);
  // The selected entry's index, -1 when none is selected.
  int ItemIndex() const;

signals:
  void Click();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace talvik
