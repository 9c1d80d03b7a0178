/*
 * Turns text into a tree of YamlNode in two passes. The first cuts the text into lines with their
 * indentation, dropping comments and blank lines; the second walks those lines by recursive
 * descent, with one cursor shared by every block method. A block ends at the first line that is
 * not its own and leaves the cursor there for its caller. Values on a single line are parsed
 * without the cursor, and anything unsupported throws with the line's number.
 */
#include "tests/batch/small_yaml.h"

#include <sstream>

namespace talvik::testing {

namespace {

// Number counts from 1 and includes skipped lines. For lines that Lines returns, text has no
// indentation, comment or trailing spaces and is never empty, so the parser reads its first and
// last characters unchecked.
struct Line {
  size_t number;
  size_t indent;
  std::string text;
};

[[noreturn]] void Refuse(const Line& line, const std::string& why) {
  throw std::invalid_argument("line " + std::to_string(line.number) + ": " + why);
}

// The line without a comment: a '#' at its start or after a space, outside quotes.
std::string WithoutComment(const std::string& text) {
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      // Skips the escaped character, so \" does not end the quoted part.
      if (c == '\\' && quote == '"') ++i;
      else if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '#' && (i == 0 || text[i - 1] == ' ')) {
      return text.substr(0, i);
    }
  }
  return text;
}

std::vector<Line> Lines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  size_t number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    // Indentation is counted in spaces alone, so a tab is refused wherever it stands, even in a
    // comment.
    if (raw.find('\t') != std::string::npos) Refuse({number, 0, raw}, "a tab");
    std::string content = WithoutComment(raw);
    while (!content.empty() && content.back() == ' ') content.pop_back();
    const size_t indent = content.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    lines.push_back({number, indent, content.substr(indent)});
  }
  return lines;
}

YamlNode Scalar(std::string text) {
  YamlNode node;
  node.scalar = std::move(text);
  return node;
}

YamlNode QuotedScalar(const Line& line, const std::string& text) {
  const char quote = text[0];
  std::string value;
  size_t i = 1;
  for (; i < text.size() && text[i] != quote; ++i) {
    if (text[i] == '\\' && quote == '"') {
      if (++i == text.size() || (text[i] != '"' && text[i] != '\\')) Refuse(line, "an escape outside the subset");
    }
    value += text[i];
  }
  // The closing quote must be the last character: "ab" has size 4 and the loop stops at 3. Without
  // a closing quote i reaches the size, which fails too.
  if (i + 1 != text.size()) Refuse(line, "an unclosed or followed quote");
  YamlNode node = Scalar(value);
  node.quoted = true;
  return node;
}

YamlNode FlowSequence(const Line& line, const std::string& text) {
  // A lone "[" fails here as well, so the text has at least two characters below. "[]" leaves
  // nothing to split and gives an empty sequence.
  if (text.back() != ']') Refuse(line, "an unclosed flow sequence");
  YamlNode node;
  node.kind = YamlNode::Kind::Sequence;
  std::string inside = text.substr(1, text.size() - 2);
  std::istringstream items(inside);
  for (std::string item; std::getline(items, item, ',');) {
    const size_t start = item.find_first_not_of(' ');
    const size_t end = item.find_last_not_of(' ');
    if (start == std::string::npos) Refuse(line, "an empty flow item");
    const std::string trimmed = item.substr(start, end - start + 1);
    node.sequence.push_back(trimmed[0] == '"' || trimmed[0] == '\'' ? QuotedScalar(line, trimmed) : Scalar(trimmed));
  }
  return node;
}

YamlNode Value(const Line& line, const std::string& text) {
  if (text[0] == '"' || text[0] == '\'') return QuotedScalar(line, text);
  if (text[0] == '[') return FlowSequence(line, text);
  if (text[0] == '{' || text[0] == '&' || text[0] == '*' || text[0] == '|' || text[0] == '>' || text[0] == '!')
    Refuse(line, "a form outside the subset");
  // Plain text is kept as written: true or 12 stays a string, with quoted left false.
  return Scalar(text);
}

// The split of "key: value" or "key:"; false for other text.
bool SplitEntry(const std::string& text, std::string& key, std::string& value) {
  if (text[0] == '"' || text[0] == '\'' || text[0] == '-') return false;
  const size_t colon = text.find(": ");
  if (colon != std::string::npos) {
    key = text.substr(0, colon);
    // Trailing spaces are already gone, so some character always follows the ": ".
    value = text.substr(text.find_first_not_of(' ', colon + 1));
    return true;
  }
  if (text.back() != ':') return false;
  key = text.substr(0, text.size() - 1);
  value.clear();
  return true;
}

bool IsItem(const Line& line) { return line.text == "-" || line.text.compare(0, 2, "- ") == 0; }

class Parser {
public:
  explicit Parser(std::vector<Line> lines) : lines_(std::move(lines)) {}

  YamlNode Document() {
    if (lines_.empty()) return YamlNode{};
    YamlNode node = Block(lines_[0].indent);
    // Indents 0, 4, 2 end here: the line at 2 closes the block at 4 but does not fit the one at 0.
    if (at_ != lines_.size()) Refuse(lines_[at_], "indentation outside the document's blocks");
    return node;
  }

private:
  // Needs an unread line at the cursor.
  YamlNode Block(size_t indent) { return IsItem(lines_[at_]) ? Sequence(indent) : Mapping(indent); }

  YamlNode Sequence(size_t indent) {
    YamlNode node;
    node.kind = YamlNode::Kind::Sequence;
    while (at_ < lines_.size() && lines_[at_].indent == indent && IsItem(lines_[at_])) {
      Line& line = lines_[at_];
      if (line.text == "-") {
        ++at_;
        node.sequence.push_back(Nested(indent, false));
        continue;
      }
      const std::string rest = line.text.substr(line.text.find_first_not_of(' ', 1));
      std::string key, value;
      if (SplitEntry(rest, key, value)) {
        // "- key: value" opens a mapping whose entries line up with its key.
        line.indent += line.text.size() - rest.size();
        // The cursor stays put so that Mapping reads this rewritten line as its first entry. For
        // "- name: x" at indent 2, the text shrinks from 9 to 7 characters and the indent becomes
        // 4, where the following keys must stand.
        line.text = rest;
        node.sequence.push_back(Mapping(line.indent));
      } else {
        node.sequence.push_back(Value(line, rest));
        ++at_;
      }
    }
    return node;
  }

  YamlNode Mapping(size_t indent) {
    YamlNode node;
    node.kind = YamlNode::Kind::Mapping;
    while (at_ < lines_.size() && lines_[at_].indent == indent && !IsItem(lines_[at_])) {
      const Line line = lines_[at_++];
      std::string key, value;
      if (!SplitEntry(line.text, key, value)) Refuse(line, "neither an entry nor an item");
      for (const auto& entry : node.mapping)
        if (entry.first == key) Refuse(line, "a repeated key");
      // An empty value means nothing followed the colon; a written "" still holds its two quotes
      // here and becomes a quoted scalar.
      node.mapping.emplace_back(key, value.empty() ? Nested(indent, true) : Value(line, value));
    }
    return node;
  }

  // The block under an entry or an item: deeper, or for an entry a sequence
  // at the entry's own indentation.
  YamlNode Nested(size_t indent, bool entry) {
    if (at_ == lines_.size()) return YamlNode{};
    const Line& next = lines_[at_];
    if (next.indent > indent || (entry && next.indent == indent && IsItem(next))) return Block(next.indent);
    // With nothing nested below, the value is an empty, unquoted scalar.
    return YamlNode{};
  }

  std::vector<Line> lines_;
  // Index of the next unread line; it only moves forward.
  size_t at_ = 0;
};

}  // namespace

const YamlNode& YamlNode::operator[](const std::string& key) const {
  for (const auto& entry : mapping)
    if (entry.first == key) return entry.second;
  throw std::out_of_range("no \"" + key + "\"");
}

YamlNode ParseYaml(const std::string& text) { return Parser(Lines(text)).Document(); }

// Line numbers in errors restart after each separator. A leading "---" yields an empty first
// document.
std::vector<YamlNode> ParseYamlDocuments(const std::string& text) {
  std::vector<YamlNode> documents;
  std::istringstream in(text);
  std::string document;
  for (std::string line; std::getline(in, line);) {
    if (line == "---") {
      documents.push_back(ParseYaml(document));
      document.clear();
    } else {
      document += line + "\n";
    }
  }
  documents.push_back(ParseYaml(document));
  return documents;
}

}  // namespace talvik::testing
