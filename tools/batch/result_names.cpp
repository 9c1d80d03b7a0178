/*
 * Works out the folder, base name and extension of each source's result, without looking at what
 * is on disk. The constructor settles which of two ways applies. With a template, the expanded
 * path is taken apart into those three; without one, or when writing to standard output, they come
 * from the output folder, the source's subfolder and the source's own name.
 */
#include "tools/batch/result_names.h"

#include <array>
#include <stdexcept>

#include "codecs/format_registry.h"
#include "platform/file_names.h"
#include "road/output_base_name.h"
#include "tools/batch/batch_inputs.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/named_values.h"
#include "tools/batch/written_format_list.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;

constexpr std::array<NamedValue<OnExist>, 4> kOnExistNames = {{
    {"number", OnExist::Number},
    {"overwrite", OnExist::Overwrite},
    {"skip", OnExist::Skip},
    {"fail", OnExist::Fail},
}};

bool IsStandardInput(const BatchInput& input) { return input.path == kStandardInput && input.name == kStandardInput; }

std::string FileNameOf(const BatchInput& input) {
  if (IsStandardInput(input)) return std::string(kStandardInputStem);
  return Utf8FromPath(PathFromUtf8(input.path).filename());
}

// The file's name without its last extension. A stem of dots alone would
// name a folder in a template ("{stem}/x.jpg"), so it is written "_".
std::string StemOf(const BatchInput& input) {
  if (IsStandardInput(input)) return std::string(kStandardInputStem);
  std::string stem = Utf8FromPath(PathFromUtf8(input.path).filename().stem());
  // A file called "..jpg" has the stem ".", and one called "..." has "..".
  if (stem == "." || stem == "..") stem = "_";
  return stem;
}

// A bare "photo.jpg" has an empty parent path; "." keeps the folder usable as a path.
fs::path FolderOrHere(const fs::path& path) { return path.empty() ? fs::path(".") : path; }

}  // namespace

std::optional<OnExist> OnExistFromName(std::string_view name) { return ValueNamed(kOnExistNames, name); }

std::vector<std::string> OnExistNames() { return NamesOf(kOnExistNames); }

// Null means the template leaves the type open, as "{stem}.{ext}" does; an extension that can't be
// written throws.
const FormatDescription* TemplateFormat(const OutputTemplate& outputTemplate) {
  const std::string& extension = outputTemplate.LiteralExtension();
  if (extension.empty()) return nullptr;
  const FormatDescription* format = FormatForExtension(extension);
  if (format == nullptr || !format->CanWrite())
    throw std::invalid_argument("--output ends in ." + extension + ", which is no type this build writes (" +
                                WrittenTypeList() + ")");
  return format;
}

ResultNaming::ResultNaming(const BatchOptions& options) : options_(options) {
  // template_ must be set before top_, which is worked out from it.
  if (!options.outputTemplate.empty() && !options.ToStandardOutput()) template_.emplace(options.outputTemplate);
  top_ = FolderOrHere(template_ ? Below(template_->FixedFolder()) : PathFromUtf8(options.outputFolder));
}

// A template's path lies below --out when it is relative and --out is given.
fs::path ResultNaming::Below(const std::string& path) const {
  if (options_.outputFolder.empty()) return PathFromUtf8(path);
  // An absolute right side replaces the left in path's operator/, so an absolute template ignores
  // --out.
  return PathFromUtf8(options_.outputFolder) / PathFromUtf8(path);
}

ResultName ResultNaming::NameFor(const BatchInput& input, size_t index, const TargetSize& size,
                                 const FormatDescription& format) const {
  ResultName name;
  name.extension = format.extensions.front();
  if (!template_) {
    name.folder = FolderOrHere(PathFromUtf8(options_.outputFolder) / PathFromUtf8(input.subfolder));
    name.numbering = options_.asWindow ? Numbering::Window : Numbering::Separated;
    const bool windowBase = options_.asWindow || !options_.newName.empty();
    name.base = windowBase ? OutputBaseName(input.entry, options_.newName) : StemOf(input);
    return name;
  }
  // The values go by position and several are strings, so a changed order in TemplateFields would
  // still compile and mix them up.
  const TemplateFields fields{StemOf(input), name.extension, FileNameOf(input), input.subfolder,
                              size.width,    size.height,    index};
  const fs::path path = Below(template_->Expand(fields));
  name.folder = FolderOrHere(path.parent_path());
  std::string file = Utf8FromPath(path.filename());
  const size_t dot = file.rfind('.');
  // For the template "{stem}", a source "a.b.jpg" gives "a.b": that dot belongs to the stem, so
  // the name stays whole and the format's extension stands. A leading dot doesn't split the name
  // either.
  if (template_->NamesExtension() && dot != std::string::npos && dot > 0) {
    name.extension = file.substr(dot + 1);
    file.resize(dot);
  }
  name.base = std::move(file);
  return name;
}

std::optional<fs::path> ResultNaming::FolderFor(const std::string& subfolder) const {
  if (!template_) return FolderOrHere(PathFromUtf8(options_.outputFolder) / PathFromUtf8(subfolder));
  if (!template_->FolderFollowsDir()) return std::nullopt;
  TemplateFields fields;
  // The "x" can only land in the file name, which parent_path drops: "thumbs/{dir}/{stem}.jpg"
  // with the subfolder "a/b" gives "thumbs/a/b".
  fields.stem = fields.name = fields.ext = "x";
  fields.dir = subfolder;
  return FolderOrHere(Below(template_->Expand(fields)).parent_path());
}

}  // namespace talvik
