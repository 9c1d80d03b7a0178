#include "tools/batch/batch_run.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "road/memory_estimate.h"
#include "road/resize_file.h"
#include "platform/file_names.h"
#include "tools/batch/batch_inputs.h"
#include "tools/batch/memory_budget.h"

namespace talvik {

namespace {

struct Outcome {
  EncodedResult result;
  std::string error;  // empty on success
  // What the file's road may take while it runs; the encoded result's bytes
  // until it is saved.
  MemoryBudget::Reservation memory;
};

// Results wait here until the saver takes them in input order. Workers stay
// at most `window` files ahead of the saver, which bounds memory.
class OrderedResults {
public:
  OrderedResults(size_t count, size_t window) : outcomes_(count), window_(window) {}

  // Blocks until file index may be started.
  void WaitForTurn(size_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return index < saved_ + window_; });
  }
  void Put(size_t index, std::unique_ptr<Outcome> outcome) {
    {
      std::lock_guard lock(mutex_);
      outcomes_[index] = std::move(outcome);
    }
    changed_.notify_all();
  }
  std::unique_ptr<Outcome> Take(size_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return outcomes_[index] != nullptr; });
    return std::move(outcomes_[index]);
  }
  void MarkSaved() {
    {
      std::lock_guard lock(mutex_);
      ++saved_;
    }
    changed_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Outcome>> outcomes_;
  size_t saved_ = 0;
  size_t window_;
};

std::string MessageOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

std::unique_ptr<Outcome> Encode(const BatchOptions& options, const BatchInput& input, MemoryBudget& budget) {
  auto outcome = std::make_unique<Outcome>();
  try {
    ResizeRequest request;
    request.sourcePath = input.path;
    request.entry = input.entry;
    request.outputType = options.outputType.value_or(SourceTypeOfPath(input.path).value_or(FileType::Bmp));
    request.widthText = options.width;
    request.heightText = options.height;
    request.depth = options.depth;
    request.newName = options.newName;
    request.jpegQuality = options.quality;
    request.geometry = options.size;
    request.filter = options.filter.value_or(options.size ? ResampleFilter::Lanczos3 : ResampleFilter::Nearest);
    request.applyOrientation = options.rotate;
    outcome->memory = budget.Reserve(EstimateRoadBytes(request));
    ResizeToMemory(request, outcome->result);
  } catch (...) {
    outcome->error = MessageOf(std::current_exception());
    if (outcome->error.empty()) outcome->error = "Unknown error";
  }
  outcome->memory.Finish(static_cast<uint64_t>(outcome->result.bytes.Size()));
  return outcome;
}

}  // namespace

int RunBatch(const BatchOptions& options, std::ostream& errors, const BatchProgress& progress) {
  const std::filesystem::path folder = PathFromUtf8(options.outputFolder);
  std::error_code created;
  std::filesystem::create_directories(folder, created);
  const std::vector<BatchInput> inputs = ExpandInputs(options.inputs);
  const size_t jobs = std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(options.jobs), inputs.size()));
  MemoryBudget budget(MemoryBudget::DefaultBytes());
  OrderedResults results(inputs.size(), 2 * jobs);
  std::atomic<size_t> next{0};
  std::vector<std::jthread> workers;
  for (size_t w = 0; w < jobs && !inputs.empty(); ++w)
    workers.emplace_back([&] {
      for (size_t i = next++; i < inputs.size(); i = next++) {
        results.WaitForTurn(i);
        results.Put(i, Encode(options, inputs[i], budget));
      }
    });

  int status = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::unique_ptr<Outcome> outcome = results.Take(i);
    if (outcome->error.empty()) {
      try {
        SaveEncoded(outcome->result, folder);
      } catch (...) {
        outcome->error = MessageOf(std::current_exception());
      }
    }
    if (!outcome->error.empty()) {
      errors << inputs[i].path << ": " << outcome->error << '\n';
      status = 1;
    }
    outcome.reset();
    results.MarkSaved();
    if (progress) progress(i + 1, inputs.size());
  }
  return status;
}

}  // namespace talvik
