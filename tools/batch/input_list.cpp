#include "tools/batch/input_list.h"

#include <cstring>

#include "imaging/exception.h"
#include "platform/file_names.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace talvik {

namespace {

constexpr size_t kReadPiece = size_t{64} << 10;

std::FILE* OpenList(const std::string& name) {
#if defined(_WIN32)
  return _wfopen(PathFromUtf8(name).c_str(), L"rb");
#else
  return std::fopen(PathFromUtf8(name).c_str(), "rb");
#endif
}

std::FILE* StandardInput() {
#if defined(_WIN32)
  // Bytes as they come: no line-end translation, no end at a Ctrl-Z.
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  return stdin;
}

}  // namespace

InputList::InputList(const std::string& name, bool nullSeparated)
    : separator_(nullSeparated ? '\0' : '\n'), buffer_(kReadPiece) {
  if (name == "-") {
    file_ = StandardInput();
    return;
  }
  file_ = OpenList(name);
  if (file_ == nullptr) throw EFOpenError("Unable to open file \"" + name + "\"");
  ownsFile_ = true;
}

InputList::~InputList() {
  if (ownsFile_) std::fclose(file_);
}

bool InputList::Fill() {
  if (ended_) return false;
  position_ = 0;
  filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (filled_ == 0) {
    ended_ = true;
    readFailed_ = std::ferror(file_) != 0;
  }
  return filled_ > 0;
}

std::optional<ListEntry> InputList::Next() {
  for (;;) {
    ListEntry entry;
    bool tooLong = false;
    bool complete = false;
    while (!complete) {
      if (position_ == filled_ && !Fill()) break;
      const char* start = buffer_.data() + position_;
      const size_t available = filled_ - position_;
      const void* found = std::memchr(start, separator_, available);
      const size_t length = found ? static_cast<size_t>(static_cast<const char*>(found) - start) : available;
      if (!tooLong && entry.path.size() + length <= kMaxListEntryBytes) {
        entry.path.append(start, length);
      } else {
        tooLong = true;
        entry.path.clear();
      }
      position_ += length + (found ? 1 : 0);
      complete = found != nullptr;
    }
    if (readFailed_) {
      readFailed_ = false;
      return ListEntry{{}, "the list cannot be read further"};
    }
    if (!complete && entry.path.empty() && !tooLong) return std::nullopt;
    ++entryNumber_;
    if (tooLong)
      return ListEntry{{}, "entry " + std::to_string(entryNumber_) + " is longer than " +
                               std::to_string(kMaxListEntryBytes) + " bytes"};
    if (separator_ == '\n' && !entry.path.empty() && entry.path.back() == '\r') entry.path.pop_back();
    if (!entry.path.empty()) return entry;
  }
}

}  // namespace talvik
