// Where each result of a run goes: its folder and its name, from --out and
// the road's naming (the window's base names, or the thumbnail road's
// source stems), or from the -o template; and what a name that is taken
// gets (--on-exist).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/format_description.h"
#include "road/geometry.h"
#include "road/output_name.h"
#include "tools/batch/output_template.h"

namespace talvik {

struct BatchInput;
struct BatchOptions;

// What a result whose name is taken gets.
enum class OnExist {
  Number,     // the next free numbered name
  Overwrite,  // it replaces what holds the name, in one rename
  Skip,       // nothing is made: the source counts as skipped
  Fail,       // nothing is made: the source fails
};

std::optional<OnExist> OnExistFromName(std::string_view name);
std::vector<std::string> OnExistNames();

// The input "-": standard input.
inline constexpr std::string_view kStandardInput = "-";
// The stem that names the result of standard input.
inline constexpr std::string_view kStandardInputStem = "stdin";

struct ResultName {
  std::filesystem::path folder;
  std::string base;
  std::string extension;  // without its dot
  Numbering numbering = Numbering::Separated;

  std::string FileName() const { return base + "." + extension; }
};

class ResultNaming {
public:
  // Reads the template of the options (they must outlive the naming); raises
  // std::invalid_argument as OutputTemplate does.
  explicit ResultNaming(const BatchOptions& options);

  // The name of the source's result, of that size and format, the source
  // being the index-th of the run (from 1).
  ResultName NameFor(const BatchInput& input, size_t index, const TargetSize& size,
                     const FormatDescription& format) const;

  // Whether the names are one file's, a template without fields: then one
  // source only may have it.
  bool NamesOneFile() const { return template_ && !template_->HasFields(); }

  // The folder every result goes into or below, which a recursive walk does
  // not enter.
  const std::filesystem::path& TopFolder() const { return top_; }
  // The folder the results of a walked subfolder's files go into; none where
  // each file's own name decides.
  std::optional<std::filesystem::path> FolderFor(const std::string& subfolder) const;

private:
  std::filesystem::path Below(const std::string& path) const;

  const BatchOptions& options_;
  std::optional<OutputTemplate> template_;
  std::filesystem::path top_;
};

// The format a template's extension names ("webp" of "{stem}.webp"): null
// when its name's extension is not plain text. Raises std::invalid_argument
// when the extension names no format this build writes.
const FormatDescription* TemplateFormat(const OutputTemplate& outputTemplate);

}  // namespace talvik
