/*
 * Parses the text of an --output template once into pieces, literal text or a field name, and
 * joins them into a path for each source. While it parses, the constructor builds a parallel shape
 * in which every field is one mark, so dots and separators can be placed before any field has a
 * value. The answers about extension and folders are worked out from that shape; Expand reads only
 * the pieces.
 */
#include "tools/batch/output_template.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "platform/file_search.h"

namespace talvik {

namespace {

constexpr std::array<std::string_view, 7> kFields = {"stem", "ext", "name", "dir", "width", "height", "index"};
constexpr std::string_view kDirField = "dir";
// Stands for a field in the template's shape, where only the places of
// separators, dots and fields count.
constexpr char kFieldMark = '\x01';

bool IsSeparator(char c) { return c == '/' || IsPathSeparator(c); }

size_t LastSeparator(const std::string& text) {
  for (size_t i = text.size(); i > 0; --i)
    if (IsSeparator(text[i - 1])) return i - 1;
  return std::string::npos;
}

std::invalid_argument Invalid(const std::string& text, const std::string& reason) {
  return std::invalid_argument("--output \"" + text + "\" " + reason);
}

}  // namespace

std::string TemplateFieldList() {
  std::string list;
  for (const std::string_view field : kFields) {
    if (!list.empty()) list += ", ";
    list += field;
  }
  return list;
}

OutputTemplate::OutputTemplate(const std::string& text) {
  if (text.empty()) throw std::invalid_argument("--output needs a file name or template");
  std::string shape;
  std::string literal;
  // Empty literals are never stored, so an empty field marks a literal and Expand may look at the
  // first character of its text.
  const auto endLiteral = [&] {
    if (!literal.empty()) pieces_.push_back({std::move(literal), {}});
    literal.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Doubled braces are tested first, so "{{stem}}" comes out as the plain text "{stem}" and not
    // as a field.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      literal += c;
      shape += c;
      ++i;
    } else if (c == '{') {
      const size_t close = text.find('}', i);
      if (close == std::string::npos) throw Invalid(text, "has a { without its }");
      const std::string field = text.substr(i + 1, close - i - 1);
      bool known = false;
      for (const std::string_view name : kFields) known = known || name == field;
      if (!known) throw Invalid(text, "has an unknown field {" + field + "} (fields: " + TemplateFieldList() + ")");
      endLiteral();
      pieces_.push_back({{}, field});
      shape += kFieldMark;
      hasFields_ = true;
      i = close;
    } else if (c == '}') {
      throw Invalid(text, "has a } without its { (write }} for a brace)");
    } else {
      literal += c;
      shape += c;
    }
  }
  endLiteral();

  const size_t separator = LastSeparator(shape);
  const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  const std::string nameShape = shape.substr(nameStart);
  if (nameShape.empty()) throw Invalid(text, "names no file (for a folder, give --out)");
  const size_t dot = nameShape.rfind('.');
  // A dot at the very end is no extension. In "{stem}.{ext}" the mark after the dot leaves
  // literalExtension_ empty, though namesExtension_ is true.
  namesExtension_ = dot != std::string::npos && dot + 1 < nameShape.size();
  if (namesExtension_ && nameShape.find(kFieldMark, dot) == std::string::npos)
    literalExtension_ = nameShape.substr(dot + 1);

  const std::string folderShape = shape.substr(0, nameStart);
  const size_t firstField = folderShape.find(kFieldMark);
  // With no separator before the first field, npos + 1 wraps to 0 and the fixed folder is empty.
  // "thumbs/a{dir}/x.jpg" gives "thumbs/", since "a" is only part of a folder's name.
  const size_t fixedEnd = firstField == std::string::npos ? nameStart : LastSeparator(folderShape.substr(0, firstField)) + 1;
  fixedFolder_ = folderShape.substr(0, fixedEnd == std::string::npos ? 0 : fixedEnd);
  // Whether the folder part's fields are all {dir}: each piece's place in
  // the shape tells whether it stands before the name.
  size_t place = 0;
  // In "{dir}/{stem}.jpg" the name starts at 2: {dir} stands at 0, "/" at 1, and {stem} at 2 ends
  // the loop.
  for (const Piece& piece : pieces_) {
    if (place >= nameStart) break;
    if (!piece.field.empty() && piece.field != kDirField) folderFollowsDir_ = false;
    place += piece.field.empty() ? piece.text.size() : 1;
  }
}

std::string OutputTemplate::Expand(const TemplateFields& fields) const {
  std::string path;
  bool dropSeparator = false;
  for (const Piece& piece : pieces_) {
    if (piece.field.empty()) {
      // Without this, an empty {dir} would turn "{dir}/{stem}.jpg" into "/photo.jpg", a path from
      // the root.
      const bool drop = dropSeparator && IsSeparator(piece.text.front());
      path.append(piece.text, drop ? 1 : 0);
      dropSeparator = false;
      continue;
    }
    const std::string_view field = piece.field;
    std::string value;
    // The constructor has refused unknown fields, so the last branch can only be index; a name
    // added to kFields needs its own branch here.
    if (field == "stem") value = fields.stem;
    else if (field == "ext") value = fields.ext;
    else if (field == "name") value = fields.name;
    else if (field == kDirField) value = fields.dir;
    else if (field == "width") value = std::to_string(fields.width);
    else if (field == "height") value = std::to_string(fields.height);
    else value = std::to_string(fields.index);
    dropSeparator = field == kDirField && value.empty();
    path += value;
  }
  return path;
}

}  // namespace talvik
