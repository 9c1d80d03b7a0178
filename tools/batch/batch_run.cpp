#include "tools/batch/batch_run.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "imaging/file_stream.h"
#include "platform/file_names.h"
#include "road/resize_file.h"
#include "tools/batch/batch_sources.h"
#include "tools/batch/journal.h"
#include "tools/batch/json_report.h"
#include "tools/batch/memory_budget.h"
#include "tools/batch/ordered_results.h"
#include "tools/batch/result_saver.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Workers may run this many items per worker ahead of the saver.
constexpr size_t kItemsAheadPerJob = 2;
constexpr const char* kDoneBefore = "done by an earlier run";
// Warnings name the program, as its own remarks do, so that they stand out
// from a run's error lines.
constexpr std::string_view kWarningPrefix = "talvik-batch: ";

std::string MessageOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    if (*e.what() != '\0') return e.what();
  } catch (...) {
  }
  return "Unknown error";
}

ResizeRequest RequestFor(const BatchOptions& options, const BatchInput& input) {
  ResizeRequest request;
  request.sourcePath = input.path;
  request.entry = input.entry;
  request.outputFormat = options.outputFormat;
  request.recogniseByContent = true;
  request.width = options.width;
  request.height = options.height;
  request.depth = options.depth;
  request.newName = options.newName;
  request.quality = options.quality;
  request.geometry = options.size;
  request.filter = options.filter.value_or(options.size ? ResampleFilter::Lanczos3 : ResampleFilter::Nearest);
  request.filterByContent = options.size && !options.filter;
  request.applyOrientation = options.rotate;
  request.linearLight = options.linear;
  request.thumbnail = options.thumbnail;
  return request;
}

bool IsSource(const BatchItem& item) {
  return item.kind == BatchItem::Kind::Source || item.kind == BatchItem::Kind::DoneBefore;
}

uint64_t MillisecondsSince(Clock::time_point start) {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// One run: workers take items from the sources and encode them; the calling
// thread saves and reports them in order.
class BatchRunner {
public:
  BatchRunner(const BatchOptions& options, Journal* journal, std::ostream& errors, std::ostream* report)
      : options_(options),
        errors_(errors),
        report_(options.jsonReport ? report : nullptr),
        sources_(options, journal),
        saver_(PathFromUtf8(options.outputFolder), journal),
        results_(kItemsAheadPerJob * static_cast<size_t>(options.jobs)) {}

  int Run(const BatchProgress& progress) {
    std::vector<std::jthread> workers;
    for (int w = 0; w < options_.jobs; ++w) workers.emplace_back([this] { Work(); });
    int status = 0;
    size_t done = 0;
    for (size_t i = 0;; ++i) {
      std::unique_ptr<BatchOutcome> outcome = results_.Take(i);
      if (!outcome) break;
      if (!Settle(*outcome)) status = 1;
      const bool source = IsSource(outcome->item);
      outcome.reset();
      results_.MarkSaved();
      if (progress && source) progress(++done, found_.load(), allFound_.load());
    }
    return status;
  }

private:
  void Work() {
    for (;;) {
      std::optional<BatchItem> item;
      size_t index;
      {
        std::lock_guard lock(sourcesMutex_);
        if (!allFound_) item = NextItem();
        if (!item) {
          allFound_ = true;
          results_.Finish(count_);
          return;
        }
        index = count_++;
        if (IsSource(*item)) ++found_;
      }
      results_.WaitForTurn(index);
      results_.Put(index, Process(std::move(*item)));
    }
  }

  // A failure of the stream itself (out of memory) ends it with a message.
  std::optional<BatchItem> NextItem() {
    try {
      return sources_.Next();
    } catch (...) {
      allFound_ = true;
      return BatchItem{BatchItem::Kind::Failure, {}, MessageOf(std::current_exception())};
    }
  }

  std::unique_ptr<BatchOutcome> Process(BatchItem item) {
    auto outcome = std::make_unique<BatchOutcome>();
    outcome->started = Clock::now();
    outcome->item = std::move(item);
    if (outcome->item.kind != BatchItem::Kind::Source) return outcome;
    try {
      const ResizeRequest request = RequestFor(options_, outcome->item.input);
      ResizeToMemory(request, outcome->result,
                     [&](const FilePlan& plan) { outcome->memory = budget_.Reserve(plan.memoryBytes); });
    } catch (...) {
      outcome->error = MessageOf(std::current_exception());
    }
    outcome->memory.Finish(static_cast<uint64_t>(outcome->result.bytes.Size()));
    return outcome;
  }

  // Saves, reports and records one item; answers false when it failed.
  bool Settle(BatchOutcome& outcome) {
    const BatchItem& item = outcome.item;
    switch (item.kind) {
      case BatchItem::Kind::Note:
        errors_ << item.text + '\n';
        return true;
      case BatchItem::Kind::Failure:
        ReportError(item.input.path, item.text);
        return false;
      case BatchItem::Kind::DoneBefore:
        Report({item.input.path, item.text, std::string(kReportSkipped), kDoneBefore, 0, 0, {}});
        return true;
      case BatchItem::Kind::Source:
        break;
    }
    return outcome.error.empty() ? SaveSource(outcome) : FailSource(outcome);
  }

  bool SaveSource(BatchOutcome& outcome) {
    const uint64_t bytes = static_cast<uint64_t>(outcome.result.bytes.Size());
    const std::string& source = outcome.item.input.path;
    for (const std::string& warning : outcome.result.warnings) ReportWarning(source, warning);
    try {
      const fs::path path = saver_.Save(source, outcome.item.input.subfolder, outcome.result);
      Report({source, PathText(path), std::string(kReportOk), {}, bytes, MillisecondsSince(outcome.started),
              outcome.result.warnings});
      return true;
    } catch (...) {
      outcome.error = MessageOf(std::current_exception());
    }
    return FailSource(outcome);
  }

  bool FailSource(BatchOutcome& outcome) {
    const std::string& source = outcome.item.input.path;
    ReportError(source, outcome.error);
    try {
      saver_.RecordFailure(source, outcome.error);
    } catch (...) {
      ReportError(source, MessageOf(std::current_exception()));
    }
    Report({source, {}, std::string(kReportFailed), outcome.error, 0, MillisecondsSince(outcome.started), {}});
    return false;
  }

  // One write per line, so that an unbuffered error stream gets whole lines.
  void ReportError(const std::string& path, const std::string& message) { errors_ << path + ": " + message + '\n'; }

  void ReportWarning(const std::string& path, const std::string& warning) {
    errors_ << std::string(kWarningPrefix) + path + ": warning: " + warning + '\n';
  }

  void Report(const SourceReport& line) {
    if (report_ == nullptr) return;
    *report_ << JsonReportLine(line);
    report_->flush();
  }

  const BatchOptions& options_;
  std::ostream& errors_;
  std::ostream* report_;
  std::mutex sourcesMutex_;
  BatchSources sources_;
  ResultSaver saver_;
  OrderedResults results_;
  MemoryBudget budget_{MemoryBudget::DefaultBytes()};
  size_t count_ = 0;
  std::atomic<size_t> found_{0};
  std::atomic<bool> allFound_{false};
};

}  // namespace

int RunBatch(const BatchOptions& options, std::ostream& errors, const BatchProgress& progress, std::ostream* report) {
  std::error_code created;
  fs::create_directories(PathFromUtf8(options.outputFolder), created);
  std::unique_ptr<Journal> journal;
  if (!options.journal.empty()) {
    try {
      journal = std::make_unique<Journal>(PathFromUtf8(options.journal));
    } catch (...) {
      errors << options.journal << ": " << MessageOf(std::current_exception()) << '\n';
      return 1;
    }
  }
  BatchRunner runner(options, journal.get(), errors, report);
  return runner.Run(progress);
}

}  // namespace talvik
