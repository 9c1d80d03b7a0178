/*
 * Turns one JSON object into a map from member names to texts, for tests that check report lines.
 * ParseFlatJson walks the text once with a Reader, whose position moves forward as each piece is
 * taken; an empty optional means that a piece did not fit. Values may be strings, whole numbers
 * without a sign, or arrays of strings; nested objects and white space between the pieces are not
 * accepted.
 */
#include "tests/batch/flat_json.h"

namespace talvik::testing {

namespace {

// Holds a reference to the text, not a copy, so the text must outlive the reader.
class Reader {
public:
  explicit Reader(const std::string& text) : text_(text) {}

  // Moves on only when the character matches; otherwise the position stays, so a caller can try
  // something else at the same place.
  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool AtEnd() const { return at_ == text_.size(); }

  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      // Raw control characters are not allowed in a JSON string. The cast matters where char is
      // signed: without it the bytes of "ő" would count as negative and be refused.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ == text_.size()) return std::nullopt;
      const char e = text_[at_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          // Only the control characters the report escapes.
          if (text_.compare(at_, 2, "00") != 0 || at_ + 4 > text_.size()) return std::nullopt;
          out += static_cast<char>(std::stoi(text_.substr(at_ + 2, 2), nullptr, 16));
          at_ += 4;
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> Number() {
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    // A lone "0" is a number, but JSON allows no leading zeros, so "056" is refused.
    if (at_ == start || (text_[start] == '0' && at_ - start > 1)) return std::nullopt;
    return text_.substr(start, at_ - start);
  }

  // An array of strings, as its members each followed by a line feed.
  std::optional<std::string> StringArray() {
    if (!Take('[')) return std::nullopt;
    std::string out;
    // "[]" gives an empty text, while ["a","b"] gives "a" and "b", each with a line feed after it.
    // A comma before the closing bracket fails, because another string must follow it.
    if (Take(']')) return out;
    do {
      const std::optional<std::string> member = String();
      if (!member) return std::nullopt;
      out += *member + '\n';
    } while (Take(','));
    if (!Take(']')) return std::nullopt;
    return out;
  }

private:
  const std::string& text_;
  size_t at_ = 0;
};

}  // namespace

std::optional<std::map<std::string, std::string>> ParseFlatJson(const std::string& text) {
  Reader reader(text);
  std::map<std::string, std::string> members;
  if (!reader.Take('{')) return std::nullopt;
  // At least one member is needed, so "{}" is refused.
  do {
    std::optional<std::string> name = reader.String();
    if (!name || !reader.Take(':')) return std::nullopt;
    std::optional<std::string> value = reader.String();
    // String takes nothing when the value does not start with a quote, so Number can try at the
    // same place, and after it StringArray.
    if (!value) value = reader.Number();
    if (!value) value = reader.StringArray();
    // Emplace reports a name that is already there, and a repeated member makes the whole text
    // invalid instead of hiding one of the two values.
    if (!value || !members.emplace(*name, *value).second) return std::nullopt;
  } while (reader.Take(','));
  // Nothing may follow the closing brace, not even a line feed.
  if (!reader.Take('}') || !reader.AtEnd()) return std::nullopt;
  return members;
}

}  // namespace talvik::testing
