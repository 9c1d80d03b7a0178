#include "tools/batch/batch_run.h"

#include <algorithm>
#include <atomic>
#include <deque>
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
#include "tools/batch/run_settings.h"
#include "tools/batch/temporary_names.h"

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

// The idle cores a file's road takes, given back when the file is done.
class IdleCores {
public:
  explicit IdleCores(std::atomic<int>& idle) : idle_(idle) {}
  ~IdleCores() { idle_.fetch_add(static_cast<int>(taken_)); }
  IdleCores(const IdleCores&) = delete;
  IdleCores& operator=(const IdleCores&) = delete;

  // Takes up to `most` of the cores idle now.
  unsigned Take(unsigned most) {
    int idle = idle_.load();
    int taking = 0;
    do {
      taking = std::min(std::max(idle, 0), static_cast<int>(most));
    } while (taking > 0 && !idle_.compare_exchange_weak(idle, idle - taking));
    taken_ += static_cast<unsigned>(taking);
    return static_cast<unsigned>(taking);
  }

private:
  std::atomic<int>& idle_;
  unsigned taken_ = 0;
};

// One run: workers take items from the sources and encode them; the calling
// thread saves and reports them in order.
class BatchRunner {
public:
  BatchRunner(const BatchOptions& options, Journal* journal, std::ostream& errors, std::ostream* report)
      : options_(options),
        journal_(journal),
        errors_(errors),
        report_(options.jsonReport ? report : nullptr),
        sources_(options, journal),
        saver_(PathFromUtf8(options.outputFolder), journal),
        results_(kItemsAheadPerJob * static_cast<size_t>(options.jobs)) {}

  int Run(const BatchProgress& progress) {
    idleCores_ = options_.jobs;
    if (HasOneItem()) {
      // A run over one file needs no thread of its own (nor its stack and
      // heap): the calling thread makes the result, then saves it.
      Work();
    } else {
      std::lock_guard lock(sourcesMutex_);
      workers_.reserve(static_cast<size_t>(options_.jobs));
      StartWorker();
    }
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
    // Every item is taken, so no worker starts another now.
    std::vector<std::jthread> workers;
    {
      std::lock_guard lock(sourcesMutex_);
      workers.swap(workers_);
    }
    workers.clear();
    return RecordEnd() ? status : 1;
  }

private:
  // Under sourcesMutex_. Workers start one by one, each as the one before
  // takes its first item and the sources hold another, so that a run over
  // fewer files than --jobs starts no more threads than it has files.
  void StartWorker() { workers_.emplace_back([this] { Work(); }); }

  // Under sourcesMutex_: the first item looked ahead at, or the sources'
  // next.
  std::optional<BatchItem> TakeItem() {
    if (!ahead_.empty()) {
      std::optional<BatchItem> item = std::move(ahead_.front());
      ahead_.pop_front();
      return item;
    }
    if (allFound_) return std::nullopt;
    return NextItem();
  }

  // Under sourcesMutex_: looks ahead for one more item; false (and every
  // item found) when the sources have no more.
  bool LookAhead() {
    std::optional<BatchItem> item;
    if (!allFound_) item = NextItem();
    if (!item) {
      allFound_ = true;
      return false;
    }
    ahead_.push_back(std::move(*item));
    return true;
  }

  // Whether the sources hold one item at most (looked ahead at).
  bool HasOneItem() {
    std::lock_guard lock(sourcesMutex_);
    return !LookAhead() || !LookAhead();
  }

  void Work() {
    for (;;) {
      std::optional<BatchItem> item;
      size_t index;
      {
        std::lock_guard lock(sourcesMutex_);
        item = TakeItem();
        if (!item) {
          allFound_ = true;
          results_.Finish(count_);
          return;
        }
        index = count_++;
        if (IsSource(*item)) ++found_;
        idleCores_.fetch_sub(1);
        if (index + 1 == workers_.size() && workers_.size() < static_cast<size_t>(options_.jobs)) {
          if (!ahead_.empty() || LookAhead()) StartWorker();
        }
      }
      results_.WaitForTurn(index);
      results_.Put(index, Process(std::move(*item)));
      idleCores_.fetch_add(1);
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
    IdleCores idle(idleCores_);
    try {
      const ResizeRequest request = RequestFor(options_, outcome->item.input);
      ResizeToMemory(request, outcome->result, [&](FilePlan& plan) {
        plan.helperThreads = idle.Take(plan.mostHelpers);
        outcome->memory = budget_.Reserve(plan.memoryBytes + plan.helperThreads * plan.bytesPerHelper);
      });
    } catch (...) {
      outcome->error = MessageOf(std::current_exception());
    }
    outcome->memory.Finish(static_cast<uint64_t>(outcome->result.bytes.Size()));
    return outcome;
  }

  // Saves, reports, records and counts one item; answers false when it failed.
  bool Settle(BatchOutcome& outcome) {
    const BatchItem& item = outcome.item;
    switch (item.kind) {
      case BatchItem::Kind::Note:
        errors_ << item.text + '\n';
        return true;
      case BatchItem::Kind::Failure:
        ++counts_.failed;
        ReportError(item.input.name, item.text);
        RecordFailure(item.input.name, item.text);
        Report({item.input.name, {}, std::string(kReportFailed), item.text, 0, 0, {}});
        return false;
      case BatchItem::Kind::DoneBefore:
        ++counts_.skipped;
        Report({item.input.name, item.text, std::string(kReportSkipped), kDoneBefore, 0, 0, {}});
        return true;
      case BatchItem::Kind::Source:
        break;
    }
    const bool saved = outcome.error.empty() ? SaveSource(outcome) : FailSource(outcome);
    ++(saved ? counts_.ok : counts_.failed);
    return saved;
  }

  // A run that went through all its sources says so in its journal.
  bool RecordEnd() {
    if (journal_ == nullptr) return true;
    try {
      journal_->RecordEnd(counts_);
      return true;
    } catch (...) {
      ReportError(options_.journal, MessageOf(std::current_exception()));
      return false;
    }
  }

  void RecordFailure(const std::string& source, const std::string& message) {
    try {
      saver_.RecordFailure(source, message);
    } catch (...) {
      ReportError(source, MessageOf(std::current_exception()));
    }
  }

  bool SaveSource(BatchOutcome& outcome) {
    const uint64_t bytes = static_cast<uint64_t>(outcome.result.bytes.Size());
    const std::string& source = outcome.item.input.name;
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
    const std::string& source = outcome.item.input.name;
    ReportError(source, outcome.error);
    RecordFailure(source, outcome.error);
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
  Journal* journal_;
  RunCounts counts_;
  std::ostream& errors_;
  std::ostream* report_;
  std::mutex sourcesMutex_;
  std::vector<std::jthread> workers_;
  // Items taken from the sources to learn whether another worker has work,
  // handed in turn to the workers that ask (under sourcesMutex_).
  std::deque<BatchItem> ahead_;
  // --jobs less the workers busy with an item and the helper threads their
  // roads use: the cores a file's road may take to run beside it.
  std::atomic<int> idleCores_{0};
  BatchSources sources_;
  ResultSaver saver_;
  OrderedResults results_;
  MemoryBudget budget_{MemoryBudget::DefaultBytes()};
  size_t count_ = 0;
  std::atomic<size_t> found_{0};
  std::atomic<bool> allFound_{false};
};

}  // namespace

// The output folder and the journal's folder are made when missing. The
// journal is checked, and the run record of a sharded run made or
// checked, before either records this run, so that a process refused leaves
// no trace of itself.
int RunBatch(const BatchOptions& options, std::ostream& errors, const BatchProgress& progress, std::ostream* report) {
  const fs::path outputFolder = PathFromUtf8(options.outputFolder);
  std::error_code created;
  fs::create_directories(outputFolder, created);
  std::unique_ptr<Journal> journal;
  std::string failedFile = options.journal;
  try {
    if (!options.journal.empty()) {
      fs::create_directories(PathFromUtf8(options.journal).parent_path(), created);
      journal = std::make_unique<Journal>(PathFromUtf8(options.journal),
                                          RunSettingsCheck{JournalSettings(options), options.newRun});
    }
    failedFile = options.outputFolder;
    if (options.shard)
      EnsureRunRecord(outputFolder, RunRecordSettings(options), options.newRun,
                      journal ? journal->RunName() : NewRunName());
    failedFile = options.journal;
    if (journal) journal->Begin();
  } catch (const EOtherSettings& e) {
    errors << "talvik-batch: " << e.what() << '\n';
    return kExitUsage;
  } catch (const EFileInUse& e) {
    errors << options.journal << ": " << e.what() << '\n';
    return kExitTryAgain;
  } catch (...) {
    errors << failedFile << ": " << MessageOf(std::current_exception()) << '\n';
    return 1;
  }
  BatchRunner runner(options, journal.get(), errors, report);
  return runner.Run(progress);
}

}  // namespace talvik
