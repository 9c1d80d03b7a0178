#include "tools/batch/batch_run.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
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
#include "tools/batch/source_count.h"
#include "tools/batch/source_guard.h"
#include "tools/batch/standard_streams.h"
#include "tools/batch/temporary_names.h"

namespace talvik {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Workers may run this many items per worker ahead of the saver.
constexpr size_t kItemsAheadPerJob = 2;
constexpr const char* kDoneBefore = "done by an earlier run";
constexpr const char* kResultExists = "its result exists";
// Warnings name the program, as its own remarks do, so that they stand out
// from a run's error lines.
constexpr std::string_view kWarningPrefix = "talvik-batch: ";

// Thrown by a source's plan to end its road before anything is decoded: a
// dry run, or a result that exists and is to be skipped.
struct StopBeforeDecode {};

// Never answers an empty string: an exception with an empty what(), or one not derived from
// std::exception, gives the last line's text. Settle depends on this, since it takes an empty
// error for success.
std::string MessageOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    if (*e.what() != '\0') return e.what();
  } catch (...) {
  }
  return "Unknown error";
}

bool IsStandardInput(const BatchInput& input) { return input.path == kStandardInput; }

// The window's road takes the sides as the window's edits give them and
// nothing else; the thumbnail road a geometry, from --size or the sides.
ResizeRequest RequestFor(const BatchOptions& options, const BatchInput& input) {
  ResizeRequest request;
  request.sourcePath = input.path;
  request.entry = input.entry;
  request.outputFormat = options.outputFormat;
  request.recogniseByContent = true;
  request.depth = options.depth;
  request.newName = options.newName;
  request.quality = options.quality;
  if (options.asWindow) {
    request.width = options.width;
    request.height = options.height;
    return request;
  }
  request.geometry = options.size ? *options.size
                                  : GeometryOfBox(static_cast<uint32_t>(options.width),
                                                  static_cast<uint32_t>(options.height), options.fit);
  request.filter = options.filter.value_or(ResampleFilter::Lanczos3);
  request.filterByContent = !options.filter;
  request.applyOrientation = options.rotate;
  request.linearLight = options.linear;
  request.thumbnail = options.thumbnail;
  request.crop = options.crop;
  if (!options.size) {
    if (options.fit == Fit::Cover) request.boxFit = BoxFit::Cover;
    if (options.fit == Fit::Contain) request.boxFit = BoxFit::Contain;
  }
  request.gravity = options.gravity;
  request.background = options.background;
  request.firstFrame = options.firstFrame;
  return request;
}

// Tells which items count as progress. Notes and failures take a number in the order too, so two
// sources and one note make count_ 3 but found_ 2.
bool IsSource(const BatchItem& item) {
  return item.kind == BatchItem::Kind::Source || item.kind == BatchItem::Kind::DoneBefore;
}

// Whole milliseconds, rounded down; the steady clock keeps a change of the system's time out of
// the result.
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

SettledSource SettledOf(const BatchOutcome& outcome, SettledSource::Status status) {
  SettledSource settled;
  settled.status = status;
  settled.source = outcome.item.input.name;
  settled.width = outcome.size.width;
  settled.height = outcome.size.height;
  if (outcome.format != nullptr) settled.format = outcome.format->name;
  settled.sourceBytes = outcome.sourceBytes;
  return settled;
}

// One run: workers take items from the sources and encode them; the calling
// thread saves and reports them in order.
class BatchRunner {
public:
  BatchRunner(const BatchOptions& options, Journal* journal, std::ostream& errors, RunFeedback* feedback,
              std::ostream* report)
      : options_(options),
        journal_(journal),
        errors_(errors),
        feedback_(feedback),
        report_(options.jsonReport || options.dryRun ? report : nullptr),
        naming_(options),
        sources_(options, journal),
        results_(kItemsAheadPerJob * static_cast<size_t>(options.jobs)) {
    if (!options.dryRun && !options.ToStandardOutput()) saver_.emplace(naming_.TopFolder(), journal);
    if (options.onExist == OnExist::Overwrite) {
      guard_.emplace(options);
      sources_.GuardWith(&*guard_);
    }
  }

  int Run() {
    std::optional<SourceCount> count;
    if (feedback_ && feedback_->ShowsCount()) count.emplace(options_);
    idleCores_ = options_.jobs;
    if (HasOneItem()) {
      // A run over one item needs no thread of its own (nor its stack and
      // heap): the calling thread makes the result, then saves it.
      Work();
    } else {
      std::lock_guard lock(sourcesMutex_);
      workers_.reserve(static_cast<size_t>(options_.jobs));
      StartWorker();
    }
    int status = 0;
    for (size_t i = 0;; ++i) {
      std::unique_ptr<BatchOutcome> outcome = results_.Take(i);
      if (!outcome) break;
      if (feedback_) TellCount(count);
      if (!Settle(*outcome)) status = 1;
      outcome.reset();
      results_.MarkSaved();
    }
    // Every item is taken, so no worker starts another now.
    std::vector<std::jthread> workers;
    {
      std::lock_guard lock(sourcesMutex_);
      workers.swap(workers_);
    }
    workers.clear();
    if (!RecordEnd()) status = 1;
    if (feedback_) feedback_->Finished();
    return status;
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

  // The sources known: while the stream is still finding them, those the
  // count has found in the command line's inputs and those the list gave.
  void TellCount(const std::optional<SourceCount>& count) {
    const bool counted = count && count->Done();
    const size_t known = counted ? count->Sources() + fromList_.load() : found_.load();
    feedback_->Counted(std::max(known, found_.load()), allFound_.load() || (counted && options_.listFile.empty()));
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
        if (IsSource(*item)) {
          item->number = ++found_;
          if (sources_.FromList()) ++fromList_;
        }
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
      // The item made below still gets its number and is reported; the next worker to take the
      // lock then finishes the run.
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
      ResizeRequest request = RequestFor(options_, outcome->item.input);
      if (IsStandardInput(outcome->item.input)) request.sourceStream = ReadStandardInput();
      if (options_.keepDates && !request.sourceStream) {
        std::error_code error;
        const fs::file_time_type date = fs::last_write_time(PathFromUtf8(request.sourcePath), error);
        if (!error) outcome->sourceDate = date;
      }
      const uint64_t heldInput = request.sourceStream ? static_cast<uint64_t>(request.sourceStream->Size()) : 0;
      ResizeToMemory(request, outcome->result, [&](FilePlan& plan) {
        Planned(*outcome, plan);
        plan.helperThreads = idle.Take(plan.mostHelpers);
        outcome->memory = budget_.Reserve(plan.memoryBytes + heldInput + plan.helperThreads * plan.bytesPerHelper);
      });
    } catch (const StopBeforeDecode&) {
    } catch (...) {
      outcome->error = MessageOf(std::current_exception());
    }
    outcome->memory.Finish(static_cast<uint64_t>(outcome->result.bytes.Size()));
    return outcome;
  }

  // What the plan tells before the decode: the result's name, size and
  // type. A source whose result exists ends there when such a source is
  // skipped or failed, and so does every source of a dry run.
  void Planned(BatchOutcome& outcome, const FilePlan& plan) {
    outcome.size = plan.size.value_or(TargetSize{});
    outcome.format = plan.resultFormat;
    outcome.sourceBytes = plan.sourceBytes;
    if (naming_.NamesOneFile() && outcome.item.number > 1)
      throw EFCreateError("--output \"" + options_.outputTemplate + "\" names one file, which an earlier source takes");
    if (!options_.ToStandardOutput())
      outcome.name = naming_.NameFor(outcome.item.input, outcome.item.number, outcome.size, *plan.resultFormat);
    if (options_.onExist == OnExist::Skip || options_.onExist == OnExist::Fail) {
      const fs::path path = OutputCandidate(outcome.name->folder, outcome.name->FileName());
      if (OutputNameTaken(path, path)) {
        if (options_.onExist == OnExist::Fail)
          throw EFCreateError("Unable to create file \"" + PathText(path) + "\": it exists");
        outcome.existing = path;
        throw StopBeforeDecode{};
      }
    }
    if (options_.dryRun) throw StopBeforeDecode{};
  }

  // Saves, reports, records and counts one item; answers false when it failed.
  bool Settle(BatchOutcome& outcome) {
    const BatchItem& item = outcome.item;
    switch (item.kind) {
      case BatchItem::Kind::Note:
        if (options_.verbosity != Verbosity::Quiet) errors_ << item.text + '\n';
        return true;
      case BatchItem::Kind::Failure:
        ++counts_.failed;
        ReportError(item.input.name, item.text);
        RecordFailure(item.input.name, item.text);
        Report({item.input.name, {}, std::string(kReportFailed), item.text, 0, 0, {}});
        Tell(SettledOf(outcome, SettledSource::Status::Failed));
        return false;
      case BatchItem::Kind::DoneBefore:
        ++counts_.skipped;
        Report({item.input.name, item.text, std::string(kReportSkipped), kDoneBefore, 0, 0, {}});
        Tell(SettledOf(outcome, SettledSource::Status::DoneBefore));
        return true;
      case BatchItem::Kind::Source:
        break;
    }
    if (!outcome.error.empty()) return FailSource(outcome);
    if (outcome.existing) {
      SkipExisting(outcome, *outcome.existing);
      return true;
    }
    if (options_.dryRun) return PlanDryRun(outcome);
    return SaveSource(outcome);
  }

  void SkipExisting(const BatchOutcome& outcome, const fs::path& path) {
    ++counts_.skipped;
    const std::string& source = outcome.item.input.name;
    if (options_.dryRun && report_) *report_ << source + ": skipped, " + PathText(path) + " exists\n";
    Report({source, PathText(path), std::string(kReportSkipped), kResultExists, 0, 0, {}});
    SettledSource settled = SettledOf(outcome, SettledSource::Status::Exists);
    settled.result = PathText(path);
    settled.sourceBytes = 0;  // only its header was read
    Tell(settled);
  }

  // The name the result would get, numbered past the names taken and past
  // those this dry run has given already.
  bool PlanDryRun(BatchOutcome& outcome) {
    ++counts_.ok;
    SettledSource settled = SettledOf(outcome, SettledSource::Status::Done);
    std::string line = outcome.item.input.name + " -> ";
    if (outcome.name) {
      const fs::path path = DryRunPath(*outcome.name);
      settled.result = PathText(path);
      settled.replaced = options_.onExist == OnExist::Overwrite && OutputNameTaken(path, path);
      line += settled.result;
    } else {
      line += "standard output";
    }
    line += " (" + std::to_string(settled.width) + " x " + std::to_string(settled.height) + " " + settled.format +
            (settled.replaced ? ", replacing it)" : ")");
    if (report_) *report_ << line + '\n';
    Tell(settled);
    return true;
  }

  fs::path DryRunPath(const ResultName& name) {
    const auto taken = [&](const fs::path& path) {
      return plannedNames_.count(PathText(path)) != 0 || OutputNameTaken(path, path);
    };
    fs::path path = OutputCandidate(name.folder, name.FileName());
    if (options_.onExist == OnExist::Number) {
      for (int n = 0; taken(path) && n <= kLastCollisionNumber; ++n) {
        const std::string number = name.numbering == Numbering::Window ? std::to_string(n) : "-" + std::to_string(n + 1);
        path = OutputCandidate(name.folder, name.base + number + "." + name.extension);
      }
    }
    plannedNames_.insert(PathText(path));
    return path;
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
    if (!saver_) return;
    try {
      saver_->RecordFailure(source, message);
    } catch (...) {
      ReportError(source, MessageOf(std::current_exception()));
    }
  }

  bool SaveSource(BatchOutcome& outcome) {
    const uint64_t bytes = static_cast<uint64_t>(outcome.result.bytes.Size());
    const std::string& source = outcome.item.input.name;
    if (options_.verbosity != Verbosity::Quiet)
      for (const std::string& warning : outcome.result.warnings) ReportWarning(source, warning);
    SettledSource settled = SettledOf(outcome, SettledSource::Status::Done);
    settled.resultBytes = bytes;
    try {
      if (!saver_) {
        WriteStandardOutput(outcome.result.bytes);
      } else {
        const SaveChoices choices{options_.onExist, outcome.sourceDate, guard_ ? &*guard_ : nullptr};
        const SavedResult saved = saver_->Save(source, *outcome.name, outcome.result, choices);
        settled.result = PathText(saved.path);
        settled.replaced = saved.replaced;
        if (!saved.written) {
          ++counts_.skipped;
          settled.status = SettledSource::Status::Exists;
          settled.resultBytes = 0;
          Report({source, settled.result, std::string(kReportSkipped), kResultExists, 0, 0, {}});
          Tell(settled);
          return true;
        }
        if (!saved.dateKept && options_.verbosity != Verbosity::Quiet)
          ReportWarning(source, "its date could not be given to the result");
      }
      ++counts_.ok;
      Report({source, settled.result, std::string(kReportOk), {}, bytes, MillisecondsSince(outcome.started),
              outcome.result.warnings});
      Tell(settled);
      return true;
    } catch (...) {
      outcome.error = MessageOf(std::current_exception());
    }
    return FailSource(outcome);
  }

  bool FailSource(BatchOutcome& outcome) {
    ++counts_.failed;
    const std::string& source = outcome.item.input.name;
    ReportError(source, outcome.error);
    RecordFailure(source, outcome.error);
    Report({source, {}, std::string(kReportFailed), outcome.error, 0, MillisecondsSince(outcome.started), {}});
    Tell(SettledOf(outcome, SettledSource::Status::Failed));
    return false;
  }

  // One write per line, so that an unbuffered error stream gets whole lines.
  void ReportError(const std::string& path, const std::string& message) { errors_ << path + ": " + message + '\n'; }

  void ReportWarning(const std::string& path, const std::string& warning) {
    errors_ << std::string(kWarningPrefix) + path + ": warning: " + warning + '\n';
  }

  void Report(const SourceReport& line) {
    if (report_ == nullptr || !options_.jsonReport) return;
    *report_ << JsonReportLine(line);
    report_->flush();
  }

  void Tell(const SettledSource& settled) {
    if (feedback_) feedback_->Settled(settled);
  }

  const BatchOptions& options_;
  Journal* journal_;
  RunCounts counts_;
  std::ostream& errors_;
  RunFeedback* feedback_;
  std::ostream* report_;
  ResultNaming naming_;
  std::optional<SourceGuard> guard_;
  std::mutex sourcesMutex_;
  std::vector<std::jthread> workers_;
  // Items taken from the sources to learn whether another worker has work,
  // handed in turn to the workers that ask (under sourcesMutex_).
  std::deque<BatchItem> ahead_;
  // --jobs less the workers busy with an item and the helper threads their
  // roads use: the cores a file's road may take to run beside it.
  std::atomic<int> idleCores_{0};
  BatchSources sources_;
  std::optional<ResultSaver> saver_;
  OrderedResults results_;
  MemoryBudget budget_{MemoryBudget::DefaultBytes()};
  std::set<std::string> plannedNames_;  // a dry run's names so far
  size_t count_ = 0;
  std::atomic<size_t> found_{0};
  std::atomic<size_t> fromList_{0};
  std::atomic<bool> allFound_{false};
};

}  // namespace

// The output folder and the journal's folder are made when missing. The
// journal is checked, and the run record of a sharded run made or
// checked, before either records this run, so that a process refused leaves
// no trace of itself. A dry run makes nothing.
int RunBatch(const BatchOptions& options, std::ostream& errors, RunFeedback* feedback, std::ostream* report) {
  const fs::path outputFolder = PathFromUtf8(options.outputFolder);
  std::error_code created;
  if (!options.dryRun && !options.outputFolder.empty()) fs::create_directories(outputFolder, created);
  std::unique_ptr<Journal> journal;
  std::string failedFile = options.journal;
  try {
    if (!options.journal.empty()) {
      fs::create_directories(PathFromUtf8(options.journal).parent_path(), created);
      journal = std::make_unique<Journal>(PathFromUtf8(options.journal),
                                          RunSettingsCheck{JournalSettings(options), options.newRun});
    }
    const ResultNaming naming(options);
    failedFile = PathText(naming.TopFolder());
    if (options.shard && !options.dryRun) {
      fs::create_directories(naming.TopFolder(), created);
      EnsureRunRecord(naming.TopFolder(), RunRecordSettings(options), options.newRun,
                      journal ? journal->RunName() : NewRunName());
    }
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
  BatchRunner runner(options, journal.get(), errors, feedback, report);
  return runner.Run();
}

}  // namespace talvik
