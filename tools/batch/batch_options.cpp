/*
 * Turns the arguments into BatchOptions in two stages: the table entry of each given option writes
 * its value into the struct, then the combination is checked. The checks look at the struct and
 * also at the names given, because a field that holds its default cannot tell whether its option
 * was typed. The first conflict found raises std::invalid_argument, so the order of the checks
 * decides which message the user sees. Help, version, summary and shard listing return early, past
 * the checks that matter only to a run.
 */
#include "tools/batch/batch_options.h"

#include <set>
#include <stdexcept>

#include "tools/batch/encoding_options.h"
#include "tools/batch/option_parser.h"
#include "tools/batch/option_table.h"
#include "tools/batch/output_template.h"
#include "tools/batch/run_settings.h"

namespace talvik {

namespace {

[[noreturn]] void Refuse(const std::string& reason) { throw std::invalid_argument(reason); }

// The option names that were typed, a repeated one counted once. It holds views, not copies, so
// the names in the option specs have to outlive it.
class GivenNames {
public:
  explicit GivenNames(const std::vector<GivenOption>& options) {
    for (const GivenOption& given : options) names_.insert(given.spec->name);
  }
  bool Has(std::string_view name) const { return names_.count(name) != 0; }

private:
  std::set<std::string_view> names_;
};

void CheckInputs(const BatchOptions& options) {
  if (options.inputs.empty() && options.listFile.empty()) Refuse("no INPUT given");
  if (options.nullSeparated && options.listFile.empty()) Refuse("--null goes with --from");
  if (options.sizedList && options.listFile.empty()) Refuse("--sized goes with --from");
  // Standard input can be read only once, so one reader at most may claim it: "- -" counts 2 and
  // is refused, and so is a single "-" beside --from -.
  size_t standardInputs = 0;
  for (const std::string& input : options.inputs) standardInputs += input == kStandardInput ? 1 : 0;
  if (standardInputs > 1) Refuse("- (standard input) is given more than once");
  if (standardInputs > 0 && options.listFile == kStandardInput)
    Refuse("- (standard input) cannot be an input and the list of --from - at once");
}

// The window's road takes the window's choices only.
void CheckWindowRoad(const BatchOptions& options, const std::vector<GivenOption>& given) {
  if (!options.asWindow) return;
  // Goes by what was typed, so a thumbnail option is refused even when its value equals the
  // default.
  for (const GivenOption& option : given)
    if (option.spec->road == OptionRoad::Thumbnail)
      Refuse(std::string(option.spec->name) + " cannot be given with --as-window");
  if (!options.outputTemplate.empty())
    Refuse("--output cannot be given with --as-window, which names results as the window does");
  for (const std::string& input : options.inputs)
    if (input == kStandardInput)
      Refuse("- (standard input) cannot be given with --as-window, which names results by their files");
}

// Besides checking, this may fill in the output format from the extension in --output, which is
// why it takes the options as mutable.
void CheckOutput(BatchOptions& options, const GivenNames& given) {
  if (options.outputFolder.empty() && options.outputTemplate.empty())
    Refuse("no output given: --out DIR, or -o with a file name or template");
  if (options.ToStandardOutput()) {
    if (options.inputs.size() != 1 || !options.listFile.empty()) Refuse("-o - writes one result: give one INPUT");
    if (options.jsonReport) Refuse("-o - cannot be given with --report json, which writes to standard output too");
    if (!options.journal.empty()) Refuse("-o - cannot be given with --journal");
    // --on-exist is looked up by name because its field always holds some choice; keepDates is
    // false unless set, so the field is enough.
    if (given.Has("--on-exist") || options.keepDates)
      Refuse(std::string(given.Has("--on-exist") ? "--on-exist" : "--keep-dates") + " cannot be given with -o -");
    // Leaves before the template is parsed, so "-" is not taken for a file name and the output
    // format stays as the options set it.
    return;
  }
  if (options.outputTemplate.empty()) return;
  const OutputTemplate outputTemplate(options.outputTemplate);
  // A template without fields gives the same name to every source, so it is accepted for a single
  // input only.
  if (!outputTemplate.HasFields() && (options.inputs.size() > 1 || !options.listFile.empty()))
    Refuse("--output \"" + options.outputTemplate +
           "\" names one file: give one INPUT, or fields such as {stem} to name each result");
  const FormatDescription* named = TemplateFormat(outputTemplate);
  if (named == nullptr) return;
  // Formats are compared by address, which relies on one shared description for each format.
  // Without --to, the format named by the template is taken over below; with --to, both have to be
  // the same.
  if (options.outputFormat != nullptr && options.outputFormat != named)
    Refuse("--to " + std::string(options.outputFormat->name) + " disagrees with the ." +
           outputTemplate.LiteralExtension() + " of --output");
  options.outputFormat = named;
}

void CheckSize(const BatchOptions& options, const GivenNames& given) {
  const bool sideGiven = given.Has("--width") || given.Has("--height");
  if (options.size && sideGiven) Refuse("--size cannot be given with --width or --height");
  // Here the values count, not the names: 0 stands for no side, and a fit needs two sides to work
  // with.
  if (given.Has("--fit") && (options.width == 0 || options.height == 0))
    Refuse("--fit goes with both --width and --height");
  // Gravity matters only where a cover cuts or a contain pads.
  const bool framed = options.fit == Fit::Cover || options.fit == Fit::Contain;
  if (given.Has("--gravity") && !framed) Refuse("--gravity goes with --fit cover or --fit contain");
  // With --fit contain a smart gravity passes the test above and is refused here, since padding
  // leaves no part of the picture to choose.
  if (IsSmartGravity(options.gravity) && options.fit != Fit::Cover)
    Refuse("--gravity " + std::string(options.gravity == Gravity::Entropy ? "entropy" : "attention") +
           " goes with --fit cover");
}

void CheckFeedback(const BatchOptions& options, const GivenNames& given) {
  // Asked by name, because the verbosity field can hold only one of the two.
  if (given.Has("--quiet") && given.Has("--verbose")) Refuse("--quiet cannot be given with --verbose");
  if (options.progress && options.verbosity == Verbosity::Quiet) Refuse("--progress cannot be given with --quiet");
  if (options.dryRun && !options.journal.empty())
    Refuse("--dry-run cannot be given with --journal, which a run writes to");
  if (options.dryRun && options.jsonReport) Refuse("--dry-run cannot be given with --report json");
}

// The options that decide what a run makes, as one text, whatever their
// spelling ("--size=50%" and "--size 50%" alike).
std::string RunOptionsOf(const std::vector<GivenOption>& given) {
  std::vector<std::string> noted;
  for (const GivenOption& option : given) {
    // Neutral options leave no trace, so runs that differ only in them get the same text. Presence
    // notes the name alone, so a changed value does not show; Value notes both.
    switch (option.spec->setting) {
      case RunSetting::Neutral: break;
      case RunSetting::Presence: noted.emplace_back(option.spec->name); break;
      case RunSetting::Value:
        noted.push_back(RunOptionText(option.spec->name, option.spec->TakesValue() ? &option.value : nullptr));
        break;
    }
  }
  return RunOptionsText(std::move(noted));
}

}  // namespace

BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments, int defaultJobs) {
  BatchOptions options;
  // Set before the options are applied, so that one of them can replace it. A default of 0 or less
  // becomes 1.
  options.jobs = defaultJobs < 1 ? 1 : defaultJobs;
  SplitArguments split = SplitCommandLine(BatchOptionTable(), arguments);
  // Options are applied one after another, so where two write the same field the later one stays.
  for (const GivenOption& given : split.options) given.spec->apply(options, given.value);
  options.inputs = std::move(split.operands);
  options.runOptions = RunOptionsOf(split.options);
  // Returns before any check, so that --help works without an input or an output.
  if (options.help || options.version) return options;
  if (options.summary) {
    // The operands are journals here, so the rules for picture inputs are not applied.
    if (options.inputs.empty()) Refuse("--summary needs the run's journals");
    return options;
  }
  const GivenNames given(split.options);
  if (options.listShard) {
    if (options.shard) Refuse("--list-shard cannot be given with --shard");
    // Listing a shard needs its sources only; no output has to be given.
    CheckInputs(options);
    return options;
  }
  CheckInputs(options);
  // Runs before the output check, so that --as-window with -o is refused for that pairing and not
  // for a detail of the template.
  CheckWindowRoad(options, split.options);
  CheckOutput(options, given);
  CheckSize(options, given);
  CheckFeedback(options, given);
  // Comes after CheckOutput, so that the options passed on already carry a format taken from the
  // output name.
  CheckEncodingOptions(options);
  return options;
}

}  // namespace talvik
