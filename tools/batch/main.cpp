// talvik-batch: thumbnails and converted copies of pictures for scripts and
// clusters, and the window's save road.
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <io.h>
// The Windows runtime spells these two POSIX calls with an underscore; the macros let main write
// them one way.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "platform/command_line.h"
#include "platform/heap_reuse.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/batch_run.h"
#include "tools/batch/batch_usage.h"
#include "tools/batch/console_feedback.h"
#include "tools/batch/run_summary.h"
#include "tools/batch/shard_listing.h"
#include "talvik_version.h"

int main(int argc, char* argv[]) {
  talvik::KeepFreedBlocksForReuse();
  const std::vector<std::string> arguments = talvik::CommandLineArguments(argc, argv);
  talvik::BatchOptions options;
  try {
    // hardware_concurrency may return 0 where the processor count cannot be told, so the parser
    // can be handed 0.
    options = talvik::ParseBatchOptions(arguments, static_cast<int>(std::thread::hardware_concurrency()));
  } catch (const std::invalid_argument& e) {
    std::cerr << "talvik-batch: " << e.what() << "; see --help\n";
    return talvik::kExitUsage;
  }
  if (options.help) {
    std::cout << talvik::BatchUsage();
    return 0;
  }
  if (options.version) {
    std::cout << "talvik-batch " TALVIK_VERSION "\n";
    return 0;
  }
  // Tested before --list-shard, so --summary wins when both are given; its inputs are journals,
  // not pictures.
  if (options.summary) return talvik::RunSummaryCommand(options.inputs, options.jsonReport, std::cout, std::cerr);
  if (options.listShard) return talvik::ListShard(options, std::cout, std::cerr);
  // Standard error is the stream asked about, since standard output goes to RunBatch for its own
  // output and may be piped.
  talvik::ConsoleFeedback feedback(options, isatty(fileno(stderr)) != 0);
  return talvik::RunBatch(options, feedback.Errors(), &feedback, &std::cout);
}
