/*
 * Keeps an ordered colour table in a vector whose size is the capacity, while count_ marks how
 * many leading entries are in use. IndexOf appends a colour it cannot find, and Merge relies on
 * that to add just the missing ones. Clear resets the count and leaves the capacity as it is.
 */
#include "imaging/palette.h"

#include "imaging/error_texts.h"

namespace talvik {

Palette::Palette(int capacity) {
  if (capacity >= 1) entries_.resize(static_cast<size_t>(capacity));
}

void Palette::SetCount(int count) {
  if (count == count_) return;
  if (count < 0) RaiseIndexError(StrPalette, count);
  // Asking for 40 entries with a capacity of 32 makes 48 slots.
  if (Capacity() < count) entries_.resize(static_cast<size_t>(count) + 8);
  // Entries above the old count may hold colours left from before a shrink, so they are reset.
  for (int i = count_; i < count; ++i) entries_[static_cast<size_t>(i)] = ColorBlack;
  count_ = count;
}

Rgba16 Palette::GetColor(int index) const {
  CheckIndex(index);
  return entries_[static_cast<size_t>(index)];
}

void Palette::SetColor(int index, const Rgba16& color) {
  if (index == count_) {
    Add(color);
    return;
  }
  CheckIndex(index);
  entries_[static_cast<size_t>(index)] = color;
}

void Palette::CopyFrom(const Palette& source) {
  // Clear would empty the source before it is copied.
  if (&source == this) return;
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add(source.entries_[static_cast<size_t>(i)]);
}

void Palette::Merge(const Palette& source) {
  for (int i = 0; i < source.Count(); ++i) IndexOf(source.entries_[static_cast<size_t>(i)]);
}

int Palette::IndexOf(const Rgba16& color) {
  for (int i = count_ - 1; i >= 0; --i)
    if (ColorsEqual(entries_[static_cast<size_t>(i)], color)) return i;
  return Add(color);
}

int Palette::Add(const Rgba16& color) {
  if (count_ >= Capacity()) Grow();
  entries_[static_cast<size_t>(count_)] = color;
  return count_++;
}

void Palette::Clear() { SetCount(0); }

void Palette::CheckIndex(int index) const {
  if (index < 0 || index >= count_) RaiseIndexError(StrPalette, index);
}

void Palette::Grow() {
  const int capacity = Capacity();
  int grown;
  if (capacity <= 16)
    grown = 32;
  else if (capacity <= 128)
    grown = 256;
  else
    grown = capacity * 2;
  entries_.resize(static_cast<size_t>(grown));
}

}  // namespace talvik
