/*
 * Passes rows between two threads through a ring indexed by two rising counters, written_ and
 * handedOn_. Their difference is the number of rows waiting, at most kRowsHeld. The mutex guards
 * counters and flags, while row bytes move outside it.
 */
#include "imaging/threaded_row_sink.h"

#include <cstring>

namespace talvik {

ThreadedRowSink::ThreadedRowSink(size_t rowBytes, RowSink& next)
    : rowBytes_(rowBytes), next_(next), rows_(rowBytes * kRowsHeld) {
  thread_ = std::jthread([this] { HandOn(); });
}

ThreadedRowSink::~ThreadedRowSink() {
  {
    std::lock_guard lock(mutex_);
    // The thread_ member is declared last, so it is destroyed and joined first, while the ring and
    // mutex still exist.
    stopping_ = true;
  }
  changed_.notify_all();
}

void ThreadedRowSink::RaiseFailure() { std::rethrow_exception(failure_); }

void ThreadedRowSink::WriteRow(const uint8_t* row) {
  {
    std::unique_lock lock(mutex_);
    writerWaits_ = true;
    changed_.wait(lock, [&] { return failure_ || written_ < handedOn_ + kRowsHeld; });
    writerWaits_ = false;
    if (failure_) RaiseFailure();
  }
  // This slot is the writer's alone until written_ rises. With written_ 35, slot 3 is free because
  // the wait required handedOn_ of at least 4.
  std::memcpy(rows_.data() + rowBytes_ * (written_ % kRowsHeld), row, rowBytes_);
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    ++written_;
    wake = handerWaits_;
  }
  if (wake) changed_.notify_all();
}

void ThreadedRowSink::Finish() {
  std::unique_lock lock(mutex_);
  writerWaits_ = true;
  changed_.wait(lock, [&] { return failure_ || handedOn_ == written_; });
  writerWaits_ = false;
  if (failure_) RaiseFailure();
}

void ThreadedRowSink::HandOn() {
  for (;;) {
    uint64_t index = 0;
    {
      std::unique_lock lock(mutex_);
      handerWaits_ = true;
      changed_.wait(lock, [&] { return stopping_ || handedOn_ < written_; });
      handerWaits_ = false;
      if (stopping_) return;
      index = handedOn_;
    }
    try {
      next_.WriteRow(rows_.data() + rowBytes_ * (index % kRowsHeld));
    } catch (...) {
      std::lock_guard lock(mutex_);
      // The failure is kept and the thread ends, so later calls raise it too instead of waiting
      // forever.
      failure_ = std::current_exception();
      changed_.notify_all();
      return;
    }
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      ++handedOn_;
      wake = writerWaits_;
    }
    if (wake) changed_.notify_all();
  }
}

}  // namespace talvik
