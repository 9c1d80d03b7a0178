/*
 * Builds a roff manual page, a bash completion script and a Markdown table as strings, each by
 * walking the same option table in order. The page and the Markdown table start a heading when an
 * option's group differs from that of the entry before it, so the options of a group have to stand
 * together in the table. Options that are not offered get no entry in any of the three. Option
 * names and help texts are escaped for roff or Markdown on their way in, while the completion
 * takes its words as they are.
 */
#include "tools/batch/batch_manual.h"

#include <string_view>

#include "tools/batch/batch_usage.h"
#include "tools/batch/option_table.h"

namespace talvik {

namespace {

// Text for roff: backslashes and minus signs escaped (so that options copy
// as they are typed), and a line that would start with a request guarded.
std::string Roff(std::string_view text) {
  std::string escaped;
  // Separators are converted before escaping, so that a backslash put in by that step is escaped
  // too. "--out" becomes "\-\-out".
  for (const char c : WithNativeSeparators(text)) {
    if (c == '\\')
      escaped += "\\e";
    else if (c == '-')
      escaped += "\\-";
    else
      escaped += c;
  }
  // Roff takes a leading dot or apostrophe as a request; the zero-width \& keeps it as text. Only
  // the first character of the whole string is looked at, so callers pass one line at a time.
  if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) escaped.insert(0, "\\&");
  return escaped;
}

// Each paragraph (one a line feed) of the text, the later ones after `between`.
std::string RoffParagraphs(std::string_view text, std::string_view between) {
  std::string result;
  bool first = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (!first) result += between;
    result += Roff(text.substr(0, end)) + "\n";
    first = false;
    // In the last paragraph `end` is npos, and end + 1 would wrap to 0, remove nothing and loop
    // for ever. A line feed at the very end adds no empty paragraph.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return result;
}

// Names in bold, the value in italics: short name o, name --output and value FILE give "\fB\-o\fR,
// \fB\-\-output\fR \fIFILE\fR". A short name of 0 means there is none.
std::string RoffOptionTag(const OptionSpec& option) {
  std::string tag;
  if (option.shortName != 0) tag += "\\fB" + Roff(std::string("-") + option.shortName) + "\\fR, ";
  tag += "\\fB" + Roff(option.name) + "\\fR";
  if (option.TakesValue()) tag += " \\fI" + Roff(option.valueName) + "\\fR";
  return tag;
}

// The words are joined unquoted and the script's compgen -W splits them at white space, so a word
// must not contain any.
std::string ShellWords(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// The completion's case arm for the option's value.
std::string CompletionArm(const OptionSpec& option) {
  std::string pattern(option.name);
  if (option.shortName != 0) pattern += std::string("|-") + option.shortName;
  std::string reply;
  // An arm sets either `words` or `kind`. With `words` the kind stays empty, which leads to the
  // script's last case, the one that completes from a word list.
  switch (option.kind) {
    case ValueKind::Words: reply = "words=\"" + ShellWords(option.words()) + "\""; break;
    case ValueKind::File: reply = "kind=-f"; break;
    case ValueKind::Folder: reply = "kind=-d"; break;
    case ValueKind::Text:
    case ValueKind::None: reply = "kind=none"; break;
  }
  return "    " + pattern + ") " + reply + " ;;\n";
}

// A bare | would end the cell, so "a|b" is written "a\|b".
std::string MarkdownCell(std::string_view text) {
  std::string cell;
  for (const char c : text) cell += c == '|' ? std::string("\\|") : std::string(1, c);
  return cell;
}

}  // namespace

std::string BatchManualPage(const std::string& version) {
  std::string page = ".TH TALVIK-BATCH 1 \"\" \"Talvik " + version + "\" \"User Commands\"\n";
  page += ".SH NAME\ntalvik-batch \\- resize and convert pictures in batches, for scripts and clusters\n";
  page += ".SH SYNOPSIS\n";
  bool first = true;
  for (const std::string& form : SynopsisForms()) {
    if (!first) page += ".br\n";
    page += ".B talvik-batch\n" + Roff(form) + "\n";
    first = false;
  }
  page += ".SH DESCRIPTION\n" + RoffParagraphs(DescriptionText(), ".PP\n") + ".PP\n" +
          RoffParagraphs(InputText(), ".PP\n") + ".SH OPTIONS\n";
  const std::vector<OptionSpec>& table = BatchOptionTable();
  for (size_t i = 0; i < table.size(); ++i) {
    // The heading comes before the skip: the comparison is with the previous table entry, offered
    // or not, so skipping first would lose the heading of a group whose first option is not
    // offered.
    if (i == 0 || table[i].group != table[i - 1].group) page += ".SS " + Roff(GroupHeading(table[i].group)) + "\n";
    if (!table[i].Offered()) continue;
    // .TP takes the next line as the tag. Later paragraphs use .IP, which keeps them indented
    // under it, where .PP would return to the margin.
    page += ".TP\n" + RoffOptionTag(table[i]) + "\n" + RoffParagraphs(table[i].help(), ".IP\n");
  }
  page += ".SH EXAMPLES\n";
  for (const UsageExample& example : UsageExamples())
    page += ".PP\n.nf\n" + Roff(example.command) + "\n.fi\n.RS\n" + Roff(example.meaning) + "\n.RE\n";
  page += ".SH FILES\n" + RoffParagraphs(FilesText(), ".PP\n");
  page += ".SH EXIT STATUS\n" + RoffParagraphs(ExitStatusText(), ".PP\n");
  page += ".SH SEE ALSO\n.BR talvik (1)\n";
  return page;
}

std::string BatchBashCompletion() {
  std::string options;
  std::string arms;
  for (const OptionSpec& option : BatchOptionTable()) {
    if (!option.Offered()) continue;
    options += (options.empty() ? "" : " ") + std::string(option.name);
    if (option.shortName != 0) options += std::string(" -") + option.shortName;
    // Only options with a value need an arm, since an arm completes the word after its option.
    // After other options the script falls to the operand case.
    if (option.TakesValue()) arms += CompletionArm(option);
  }
  // For "--to=p" the current word is "p" and the one before it "=", so the option is looked up two
  // words back. With the cursor right after the =, the current word is the = itself: it is emptied
  // for matching, and every reply gets a = in front, because the reply replaces that word.
  return "# bash completion for talvik-batch, made from its option table by talvik-batch-docs\n"
         "_talvik_batch() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev= equals= words= kind=\n"
         "  (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  # Bash splits --to=png at the =: the option then stands before it.\n"
         "  if [[ $cur == = ]]; then\n"
         "    cur= equals==\n"
         "  elif [[ $prev == = ]] && (( COMP_CWORD > 1 )); then\n"
         "    prev=${COMP_WORDS[COMP_CWORD-2]}\n"
         "  fi\n"
         "  case $prev in\n" +
         arms +
         "    *) kind=operand ;;\n"
         "  esac\n"
         "  if [[ $kind == operand && $cur == -* ]]; then\n"
         "    words=\"" + options + "\" kind=\n"
         "  fi\n"
         "  case $kind in\n"
         "    none) COMPREPLY=() ;;\n"
         "    -f|-d) COMPREPLY=($(compgen $kind -- \"$cur\")) ;;\n"
         "    operand) COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
         "    *) COMPREPLY=($(compgen -W \"$words\" -- \"$cur\")) ;;\n"
         "  esac\n"
         "  [[ -n $equals ]] && COMPREPLY=(\"${COMPREPLY[@]/#/=}\")\n"
         "  return 0\n"
         "}\n"
         "complete -o filenames -o bashdefault -F _talvik_batch talvik-batch\n";
}

std::string BatchOptionsMarkdown() {
  std::string table = "| option | what it does |\n|---|---|\n";
  const std::vector<OptionSpec>& options = BatchOptionTable();
  for (size_t i = 0; i < options.size(); ++i) {
    if (i == 0 || options[i].group != options[i - 1].group)
      table += "| **" + std::string(GroupHeading(options[i].group)) + "** | |\n";
    if (!options[i].Offered()) continue;
    // The escaping is needed inside the backticks too, as a table row is split at | before code
    // spans are read.
    table += "| `" + MarkdownCell(OptionSpelling(options[i])) + "` | " + MarkdownCell(options[i].brief) + " |\n";
  }
  return table;
}

}  // namespace talvik
