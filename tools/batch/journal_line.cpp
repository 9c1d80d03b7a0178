/*
 * Turns a journal line into one line of text and back. Writing escapes each field before joining
 * them with tabs, so a raw tab in the text is always a separator and a raw line feed its end.
 * Reading can therefore split at the tabs first and unescape the pieces afterwards. A broken
 * escape or a wrong count of fields gives nothing rather than a partly filled line.
 */
#include "tools/batch/journal_line.h"

#include <vector>

namespace talvik {

namespace {

constexpr char kSeparator = '\t';
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr size_t kMinFields = 3;
constexpr size_t kMaxFields = 4;

void AppendEscaped(std::string& out, std::string_view field) {
  for (const char c : field) {
    // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then compare as below 0x20 and
    // be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < kFirstPrintable || byte == kDelete) {
      // The high half comes first: byte 0x1F is written \x1f.
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // A backslash that ends the field has nothing to escape, as when a line was cut short.
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        if (field.size() - i < 3) return std::nullopt;  // 'x' and two digits
        const int high = HexValue(field[i + 1]);
        const int low = HexValue(field[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high << 4 | low);
        // Stops on the second digit; the loop's own step moves past it.
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::string FormatJournalLine(const JournalLine& line) {
  std::string text;
  AppendEscaped(text, line.source);
  text += kSeparator;
  AppendEscaped(text, line.result);
  text += kSeparator;
  AppendEscaped(text, line.status);
  // Without a detail its separator is left out too, so the line has three fields and reads back
  // with an empty detail.
  if (!line.detail.empty()) {
    text += kSeparator;
    AppendEscaped(text, line.detail);
  }
  text += '\n';
  return text;
}

std::optional<JournalLine> ParseJournalLine(std::string_view text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(kSeparator, start);
    std::optional<std::string> field = Unescaped(text.substr(start, end == std::string_view::npos ? end : end - start));
    // Checked before the push, so a fifth field ends the reading at once.
    if (!field || fields.size() == kMaxFields) return std::nullopt;
    fields.push_back(std::move(*field));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Empty text still gives one empty field, and so is refused here.
  if (fields.size() < kMinFields) return std::nullopt;
  JournalLine line{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]), {}};
  if (fields.size() == kMaxFields) line.detail = std::move(fields[3]);
  return line;
}

}  // namespace talvik
