// Command line of talvik-batch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "road/resize_request.h"
#include "tools/batch/shard.h"

namespace talvik {

struct BatchOptions {
  std::string outputFolder;
  int width = 0;   // 0: the source's
  int height = 0;
  DepthChoice depth = DepthChoice::Auto;
  const FormatDescription* outputFormat = nullptr;  // null: the source's own format
  std::string newName;
  int quality = kDefaultQuality;
  std::optional<Geometry> size;             // thumbnail mode
  std::optional<ResampleFilter> filter;     // none: lanczos3 with --size, nearest without
  bool rotate = true;                       // with --size: apply the EXIF orientation
  bool linear = false;                      // with --size: resample in linear light
  ThumbnailChoices thumbnail;               // with --size: encoding, profile and metadata
  int jobs = 1;
  std::vector<std::string> inputs;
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
  bool help = false;
  bool version = false;
};

// Parses the arguments (without the program name). Raises
// std::invalid_argument with a one-line reason on a usage error.
BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments, int defaultJobs);

std::string BatchUsage();

}  // namespace talvik
