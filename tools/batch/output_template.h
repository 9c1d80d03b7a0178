// The name template of -o/--output: a path whose fields in braces are
// filled in for each source ("thumbs/{stem}.{ext}", "{dir}/{stem}_{width}x{height}.jpg").
// "{{" and "}}" stand for the braces themselves. A template without fields
// names one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace talvik {

// What the fields stand for, for one source.
struct TemplateFields {
  std::string stem;       // the source file's name without its last extension
  std::string ext;        // the result's extension (its format's first, as "jpg")
  std::string name;       // the source file's name
  std::string dir;        // the source's folder below the input's folder or --root; "" for none
  uint64_t width = 0;     // the result's size
  uint64_t height = 0;
  size_t index = 0;       // the source's place among the run's sources, from 1
};

class OutputTemplate {
public:
  // Raises std::invalid_argument naming the template for an unknown field,
  // an unclosed brace or an empty template.
  explicit OutputTemplate(const std::string& text);

  // The path for a source. A {dir} with nothing in it takes the separator
  // after it along, so "{dir}/{stem}.jpg" names "photo.jpg" directly.
  std::string Expand(const TemplateFields& fields) const;

  // Whether any field stands in the template: without one it names a
  // single file.
  bool HasFields() const { return hasFields_; }
  // The extension after the last "." of the template's file name when it
  // is plain text ("webp" in "{stem}_small.webp"); "" when the file name
  // has none or a field stands in it ("{stem}.{ext}").
  const std::string& LiteralExtension() const { return literalExtension_; }
  // Whether the file name has an extension of any kind.
  bool NamesExtension() const { return namesExtension_; }
  // The folders before the first field ("thumbs/" of "thumbs/{dir}/{stem}.jpg"),
  // with their separator; the whole folder part when there is no field.
  const std::string& FixedFolder() const { return fixedFolder_; }
  // Whether the folder part holds no field but {dir}: then every source of
  // a subfolder goes into one folder, known before its name.
  bool FolderFollowsDir() const { return folderFollowsDir_; }

private:
  struct Piece {
    std::string text;  // literal text, when field is empty
    std::string field;
  };

  std::vector<Piece> pieces_;
  bool hasFields_ = false;
  std::string literalExtension_;
  bool namesExtension_ = false;
  std::string fixedFolder_;
  bool folderFollowsDir_ = true;
};

// The field names, for messages and the help: "stem, ext, name, dir, width, height, index".
std::string TemplateFieldList();

}  // namespace talvik
