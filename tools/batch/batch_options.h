// Command line of talvik-batch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "road/resize_request.h"
#include "tools/batch/result_names.h"
#include "tools/batch/shard.h"

namespace talvik {

// What a run says on standard error besides its errors.
enum class Verbosity {
  Quiet,    // errors only
  Normal,   // warnings, folders' skipped entries, the summary line
  Verbose,  // and one line a file
};

struct BatchOptions {
  // The window's road (--as-window): the window's sides, naming and pixels.
  // Otherwise the thumbnail road, whose size comes from `size`, or from the
  // sides and the fit.
  bool asWindow = false;
  std::string outputFolder;                 // --out; empty: results where the template says
  std::string outputTemplate;               // -o; empty: the default names; "-": standard output
  OnExist onExist = OnExist::Number;
  bool keepDates = false;                   // the result takes its source's modification time
  int width = 0;                            // 0: none given (the window's road: the source's)
  int height = 0;
  Fit fit = Fit::Inside;                    // how both sides are fitted (thumbnail road)
  Gravity gravity = Gravity::Centre;        // what a cover keeps, where a padded picture goes
  std::optional<PixelBox> crop;             // --crop: a box of the source first
  std::optional<Colour8> background;        // padding, and transparency without alpha
  bool firstFrame = false;                  // an animation gives its first frame, still
  DepthChoice depth = DepthChoice::Auto;
  const FormatDescription* outputFormat = nullptr;  // null: the source's own format
  std::string newName;
  int quality = kDefaultQuality;
  std::optional<Geometry> size;             // --size, instead of the sides
  std::optional<ResampleFilter> filter;     // none: lanczos3, or box for flat art
  bool rotate = true;                       // apply the EXIF orientation
  bool linear = false;                      // resample in linear light
  ThumbnailChoices thumbnail;               // encoding, profile and metadata
  int jobs = 1;
  std::vector<std::string> inputs;          // "-": standard input
  std::string listFile;                     // --from: more inputs, "-" for standard input
  bool nullSeparated = false;               // the list's entries end with NUL, not a line feed
  bool sizedList = false;                   // --sized: the list's entries are "SIZE PATH"
  bool recursive = false;                   // folders: walk subfolders too
  std::string root;                         // --root: sources named relative to it; none when empty
  std::optional<Shard> shard;
  std::string journal;                      // none when empty
  bool newRun = false;                      // --new-run: start afresh when the settings differ
  std::string runOptions;                   // the options that decide what a run makes, as given
  std::optional<Shard> listShard;           // --list-shard: print the shard's sources, do nothing else
  bool summary = false;                     // --summary: the inputs are journals to sum up
  bool jsonReport = false;                  // one JSON line per source on standard output
  Verbosity verbosity = Verbosity::Normal;
  bool progress = false;                    // --progress: a progress line on a pipe too
  bool dryRun = false;                      // say what each source would become, write nothing
  bool help = false;
  bool version = false;

  bool ToStandardOutput() const { return outputTemplate == "-"; }
};

// Parses the arguments (without the program name). Raises
// std::invalid_argument with a one-line reason, naming the option, on a
// usage error.
BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments, int defaultJobs);

// The request for one source, by the options' road.
ResizeRequest RequestFor(const BatchOptions& options);

}  // namespace talvik
