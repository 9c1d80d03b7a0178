/*
 * Cuts a stream of bytes into entries with one buffer of fixed size. Next searches the unread
 * part, from position_ to filled_, for the separator and calls Fill when it is used up, so an
 * entry may span several reads. An entry that is too long and a failed read come back as entries
 * with a failure text, not as exceptions.
 */
#include "tools/batch/input_list.h"

#include <cerrno>
#include <cstring>

#include "imaging/exception.h"
#include "platform/file_names.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace talvik {

namespace {

constexpr size_t kReadPiece = size_t{64} << 10;

// Reads take what is there, up to a piece: a list coming down a pipe is
// worked on as it comes, not once a piece is full.
#if defined(_WIN32)
int OpenList(const std::string& name) { return _wopen(PathFromUtf8(name).c_str(), _O_RDONLY | _O_BINARY); }

int StandardInput() {
  // Bytes as they come: no line-end translation, no end at a Ctrl-Z.
  _setmode(_fileno(stdin), _O_BINARY);
  return _fileno(stdin);
}

long ReadSome(int descriptor, char* buffer, size_t count) {
  return _read(descriptor, buffer, static_cast<unsigned>(count));
}

void CloseList(int descriptor) { _close(descriptor); }
#else
// Programs started by this process do not inherit the descriptor.
int OpenList(const std::string& name) { return open(PathFromUtf8(name).c_str(), O_RDONLY | O_CLOEXEC); }

int StandardInput() { return STDIN_FILENO; }

long ReadSome(int descriptor, char* buffer, size_t count) {
  for (;;) {
    const ssize_t got = read(descriptor, buffer, count);
    // A signal that arrives before any byte is read is no failure of the list; the read is tried
    // again.
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

void CloseList(int descriptor) { close(descriptor); }
#endif

}  // namespace

InputList::InputList(const std::string& name, bool nullSeparated)
    : separator_(nullSeparated ? '\0' : '\n'), buffer_(kReadPiece) {
  if (name == "-") {
    // ownsDescriptor_ stays false, so the destructor leaves standard input open.
    descriptor_ = StandardInput();
    return;
  }
  descriptor_ = OpenList(name);
  if (descriptor_ < 0) throw EFOpenError("Unable to open file \"" + name + "\"");
  ownsDescriptor_ = true;
}

InputList::~InputList() {
  if (ownsDescriptor_) CloseList(descriptor_);
}

// Overwrites the buffer, so it may be called only when all of it is used. After an end or a
// failure it does not read again.
bool InputList::Fill() {
  if (ended_) return false;
  position_ = 0;
  const long got = ReadSome(descriptor_, buffer_.data(), buffer_.size());
  filled_ = got > 0 ? static_cast<size_t>(got) : 0;
  if (got <= 0) {
    ended_ = true;
    readFailed_ = got < 0;
  }
  return filled_ > 0;
}

std::optional<ListEntry> InputList::Next() {
  for (;;) {
    ListEntry entry;
    bool tooLong = false;
    bool complete = false;
    while (!complete) {
      // The end without a separator: a last entry that lacks one is still taken below.
      if (position_ == filled_ && !Fill()) break;
      const char* start = buffer_.data() + position_;
      const size_t available = filled_ - position_;
      const void* found = std::memchr(start, separator_, available);
      const size_t length = found ? static_cast<size_t>(static_cast<const char*>(found) - start) : available;
      if (!tooLong && entry.path.size() + length <= kMaxListEntryBytes) {
        entry.path.append(start, length);
      } else {
        // The rest is read but not kept, so the next entry starts in the right place. An entry of
        // 65536 bytes fits and one of 65537 does not, counting a carriage return.
        tooLong = true;
        entry.path.clear();
      }
      position_ += length + (found ? 1 : 0);
      complete = found != nullptr;
    }
    if (readFailed_) {
      // Cleared so that the failure is given once; the next call finds the end. A partly read
      // entry is dropped.
      readFailed_ = false;
      return ListEntry{{}, "the list cannot be read further"};
    }
    if (!complete && entry.path.empty() && !tooLong) return std::nullopt;
    // Empty entries count too, so in a list of lines the number is the line's.
    ++entryNumber_;
    if (tooLong)
      return ListEntry{{}, "entry " + std::to_string(entryNumber_) + " is longer than " +
                               std::to_string(kMaxListEntryBytes) + " bytes"};
    // A line holding just a carriage return becomes empty and is passed over.
    if (separator_ == '\n' && !entry.path.empty() && entry.path.back() == '\r') entry.path.pop_back();
    if (!entry.path.empty()) return entry;
  }
}

}  // namespace talvik
