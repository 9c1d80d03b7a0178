// A list of inputs, one path a line or separated by NUL bytes, read a piece
// at a time so that a list of any length costs the same memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace talvik {

// The longest entry taken; a longer one is reported and skipped.
constexpr size_t kMaxListEntryBytes = size_t{64} << 10;

struct ListEntry {
  std::string path;     // the entry, when it is one
  std::string failure;  // why the entry could not be taken; then path is empty
};

class InputList {
public:
  // Opens the list ("-": standard input). Raises EFOpenError "Unable to open
  // file "<name>"" when it cannot be opened.
  InputList(const std::string& name, bool nullSeparated);
  ~InputList();
  InputList(const InputList&) = delete;
  InputList& operator=(const InputList&) = delete;

  // The next entry; none at the end of the list. Empty entries are passed
  // over; in a list of lines, a carriage return ending a line is dropped.
  std::optional<ListEntry> Next();

private:
  bool Fill();

  int descriptor_ = -1;
  bool ownsDescriptor_ = false;
  char separator_;
  std::vector<char> buffer_;
  size_t position_ = 0;
  size_t filled_ = 0;
  bool ended_ = false;
  bool readFailed_ = false;
  size_t entryNumber_ = 0;
};

}  // namespace talvik
