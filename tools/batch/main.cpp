// talvik-batch: the window's save road for scripts.
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "platform/command_line.h"
#include "platform/heap_reuse.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/batch_run.h"
#include "tools/batch/run_summary.h"
#include "tools/batch/shard_listing.h"
#include "talvik_version.h"

namespace {

constexpr int kBarWidth = 30;

bool barLineOpen = false;

// While sources are still being found, the count found so far carries a "+".
void DrawBar(size_t done, size_t found, bool allFound) {
  const size_t filled = found == 0 ? kBarWidth : done * kBarWidth / found;
  std::string bar(filled, '#');
  bar.resize(kBarWidth, ' ');
  std::fprintf(stderr, "\r[%s] %zu/%zu%s", bar.c_str(), done, found, allFound ? " " : "+");
  barLineOpen = !(allFound && done == found);
  if (!barLineOpen) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
  talvik::KeepFreedBlocksForReuse();
  const std::vector<std::string> arguments = talvik::CommandLineArguments(argc, argv);
  talvik::BatchOptions options;
  try {
    options = talvik::ParseBatchOptions(arguments, static_cast<int>(std::thread::hardware_concurrency()));
  } catch (const std::invalid_argument& e) {
    std::cerr << "talvik-batch: " << e.what() << "\n\n" << talvik::BatchUsage();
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
  if (options.summary) return talvik::RunSummaryCommand(options.inputs, options.jsonReport, std::cout, std::cerr);
  if (options.listShard) return talvik::ListShard(options, std::cout, std::cerr);
  talvik::BatchProgress progress;
  if (isatty(fileno(stderr))) progress = DrawBar;
  const int status = talvik::RunBatch(options, std::cerr, progress, &std::cout);
  if (barLineOpen) std::fputc('\n', stderr);
  return status;
}
