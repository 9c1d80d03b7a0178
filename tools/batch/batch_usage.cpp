/*
 * Builds the --help text from prose and the option table, in lines of at most 80 columns where
 * words allow. BatchUsage() joins the pieces from top to bottom: synopsis, description, inputs,
 * options by group, examples, files, exit status. The text functions return their prose unwrapped,
 * so a caller can lay it out its own way; the line breaking is done in Wrapped(), which
 * Paragraphs(), OptionUsage() and CommandLines() call with their own indents. Path markers in help
 * and commands become the system's separator before wrapping, so widths are measured on what is
 * printed.
 */
#include "tools/batch/batch_usage.h"

#include "codecs/format_registry.h"
#include "platform/file_search.h"
#include "tools/batch/option_table.h"

namespace talvik {

namespace {

constexpr size_t kColumns = 80;
constexpr size_t kOptionIndent = 2;
constexpr size_t kHelpColumn = 24;
constexpr size_t kExampleIndent = 2;
constexpr size_t kMeaningIndent = 6;
constexpr std::string_view kSeparatorMark = "%/";
// How the system's shell continues a command on the next line.
#if defined(_WIN32)
constexpr std::string_view kContinuation = " ^";
#else
constexpr std::string_view kContinuation = " \\";
#endif

// The paragraph's words in lines of at most kColumns, the first starting at
// column `first` (where the caller has written up to), the others at
// `indent`; each line but the last ends in `lineEnd` (a shell's
// continuation, which a line then leaves room for).
std::string Wrapped(std::string_view paragraph, size_t first, size_t indent, std::string_view lineEnd = {}) {
  std::string text;
  size_t column = first;
  // True at the start even when `first` is not 0: the caller's text already ends where the first
  // word belongs, so that word gets no space and no break before it.
  bool lineEmpty = true;
  while (!paragraph.empty()) {
    const size_t space = paragraph.find(' ');
    const std::string_view word = paragraph.substr(0, space);
    paragraph.remove_prefix(space == std::string_view::npos ? paragraph.size() : space + 1);
    // A run of spaces yields empty words, which are dropped, so words end up one space apart.
    if (word.empty()) continue;
    // The last word has no continuation after it and may use the full width.
    const size_t room = paragraph.empty() ? 0 : lineEnd.size();
    // With a two-character continuation, column 70 and a word of 8 letters, 70 + 1 + 8 + 2 = 81
    // breaks the line; as the last word it makes 79 and stays. A word longer than a line is not
    // split: it stands on a line of its own and runs past the edge.
    if (!lineEmpty && column + 1 + word.size() + room > kColumns) {
      text += std::string(lineEnd) + '\n' + std::string(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    lineEmpty = false;
  }
  return text + '\n';
}

// Each paragraph (one a line feed) wrapped at the indent.
std::string Paragraphs(std::string_view text, size_t indent) {
  std::string result;
  // Empty text gives no line at all, and a line feed at the very end adds no blank one.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    result += std::string(indent, ' ') + Wrapped(text.substr(0, end), indent, indent);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return result;
}

// The option's spelling, then its help from column kHelpColumn, on the
// same line where the spelling leaves room.
std::string OptionUsage(const OptionSpec& option) {
  std::string text = std::string(kOptionIndent, ' ') + OptionSpelling(option);
  std::string_view help;
  // `help` is a view into this string, so it must live until the loop is done.
  const std::string full = WithNativeSeparators(option.help());
  help = full;
  bool first = true;
  while (!help.empty()) {
    const size_t end = help.find('\n');
    const std::string_view paragraph = help.substr(0, end);
    // A spelling that ends by column 22 keeps at least two spaces before its help. At 23
    // characters, 23 + 1 < 24 fails and the help starts on the next line.
    if (first && text.size() + 1 < kHelpColumn) {
      text += std::string(kHelpColumn - text.size(), ' ') + Wrapped(paragraph, kHelpColumn, kHelpColumn);
    } else {
      if (first) text += '\n';
      text += std::string(kHelpColumn, ' ') + Wrapped(paragraph, kHelpColumn, kHelpColumn);
    }
    first = false;
    help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
  }
  return text;
}

// A command in lines of at most kColumns, each but the last ending as the
// shell continues a line, the later ones indented.
std::string CommandLines(std::string_view command) {
  // The indent is written here and also passed as the starting column, so Wrapped() counts it.
  // Later lines go in to column 6.
  return std::string(kExampleIndent, ' ') + Wrapped(command, kExampleIndent, kMeaningIndent, kContinuation);
}

}  // namespace

std::string WithNativeSeparators(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // At the last character substr() gives just one character, which can't equal the mark, so
    // nothing is read past the end. A lone percent sign, as in "--size 50% --filter", is copied as
    // it is.
    if (text.substr(i, kSeparatorMark.size()) == kSeparatorMark) {
      result += NativeSeparator();
      // Skips the mark's second character; the loop's own step passes the first.
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::vector<std::string> SynopsisForms() {
  return {"[options] INPUT... --out DIR", "[options] INPUT... -o TEMPLATE", "[options] --from LIST --out DIR",
          "--summary [--report json] JOURNAL..."};
}

std::string DescriptionText() {
  // The names come from the format registry, so the sentence follows the formats it reports.
  return "Resizes and converts pictures (" + ReadableFormatNames() +
         "). By default each result is its source turned upright by its orientation, converted into sRGB, with "
         "its metadata, at the size asked with the aspect ratio kept, and filtered with Lanczos-3; with no size "
         "it keeps the source's. --as-window gives instead what the Talvik window saves, byte for byte.";
}

std::string InputText() {
  // Adjacent literals join into one string, so the sentence on wildcards is added or left out by
  // the preprocessor without touching the rest.
  return "Each INPUT is a file of any of these formats, known by its content whatever its name; a folder, whose "
         "files of these formats are taken (it says on the error output how many entries it skipped and why); or "
         "- for standard input. An animated WebP or GIF file stays an animation written as WebP or GIF, and gives "
         "its first frame in the other types or with --first-frame."
#if defined(_WIN32)
         " The wildcards * and ? in an INPUT's last part stand for any run of characters and any one character."
#endif
      ;
}

const std::vector<UsageExample>& UsageExamples() {
  // Built once, at the first call, and kept for the whole run. The views point at literals, so
  // they and the returned reference stay valid. A windowsCommand is given only where the pipeline
  // or its tools differ.
  static const std::vector<UsageExample> examples = {
      {"talvik-batch --width 800 --out small photos%/", "",
       "every picture in photos 800 pixels wide, its height keeping the ratio, upright and in sRGB"},
      {"talvik-batch --width 800 --height 600 -o thumbs%/{stem}_{width}x{height}.webp photos%/", "",
       "each fitted inside 800 x 600 and written as WebP under a name that tells its size"},
      {"talvik-batch --width 300 --height 300 --fit cover --gravity attention --out squares photos%/", "",
       "square thumbnails of exactly 300 x 300, each cut where its content draws the eye"},
      {"talvik-batch --size 50% --filter mitchell --to png --out half a.jpg b.bmp", "",
       "two pictures at half their size, written as PNG"},
      {"talvik-batch -o small.webp photo.jpg", "", "one file converted, under the name given"},
      {"cat photo.jpg | talvik-batch --width 200 -o - - > small.jpg",
       "type photo.jpg | talvik-batch --width 200 -o - - > small.jpg",
       "from standard input to standard output"},
      {"talvik-batch -n --on-exist skip --out small photos%/", "",
       "what a rerun would write, leaving the results that exist"},
      {"talvik-batch --as-window --width 800 --height 600 --out saved photos%/", "",
       "what the window saves, byte for byte: exactly 800 x 600, nearest pixels"},
      {"find photos -name '*.jpg' -print0 | talvik-batch --size 800 --from - --null --shard 0/4 --journal "
       "shard0.journal --out thumbs",
       "dir /s /b photos\\*.jpg | talvik-batch --size 800 --from - --shard 0/4 --journal shard0.journal --out thumbs",
       "the first of four shards of a list, resumable"},
  };
  return examples;
}

std::string FilesText() {
  return "Existing files are never overwritten unless --on-exist overwrite says so: names are numbered instead. "
         "A result is written under a temporary name (.talvik-tmp-...) and then given its own, so no result is "
         "ever left half-written, and sources are only ever read.";
}

std::string ExitStatusText() {
  return "0 all files done (or skipped), 1 some failed, 2 usage error or other settings than the run's, 75 journal "
         "in use by another process (try again later).";
}

std::string ExampleCommand(const UsageExample& example) {
#if defined(_WIN32)
  // This form is returned as written, without replacing marks, so its paths must already use
  // backslashes.
  if (!example.windowsCommand.empty()) return std::string(example.windowsCommand);
#endif
  return WithNativeSeparators(example.command);
}

std::string BatchUsage() {
  std::string usage;
  const std::vector<std::string> forms = SynopsisForms();
  // The later forms start with seven spaces, the length of "Usage: ", which lines them up under
  // the first.
  for (size_t i = 0; i < forms.size(); ++i) usage += (i == 0 ? "Usage: " : "       ") + ("talvik-batch " + forms[i]) + "\n";
  usage += "\n" + Paragraphs(DescriptionText(), 0) + "\n" + Paragraphs(InputText(), 0);
  const std::vector<OptionSpec>& table = BatchOptionTable();
  for (size_t i = 0; i < table.size(); ++i) {
    // A heading is written wherever the group differs from the row before, so the rows of a group
    // must stand together in the table or the heading is repeated. The test comes before
    // Offered(), so a group whose first row is not offered still gets its heading.
    if (i == 0 || table[i].group != table[i - 1].group) usage += "\n" + std::string(GroupHeading(table[i].group)) + ":\n";
    if (table[i].Offered()) usage += OptionUsage(table[i]);
  }
  usage += "\nExamples:\n";
  for (const UsageExample& example : UsageExamples())
    usage += CommandLines(ExampleCommand(example)) + Paragraphs(example.meaning, kMeaningIndent);
  // 13 is the length of "Exit status: ", which is already on the line when wrapping starts.
  usage += "\n" + Paragraphs(FilesText(), 0) + "Exit status: " + Wrapped(ExitStatusText(), 13, 0);
  return usage;
}

}  // namespace talvik
