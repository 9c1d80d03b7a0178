/*
 * Reports the user's choice in the list as Click: a left button release emits it even on the entry
 * already selected, while a key press emits it only when the selected row differs afterwards.
 */
#include "app/qt/list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace talvik {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
}

int ListBox::ItemIndex() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  const int before = ItemIndex();
  QListWidget::keyPressEvent(event);
  if (ItemIndex() != before) emit Click();
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit Click();
}

}  // namespace talvik
