// A row sink that hands its rows to another sink on a thread of its own, a
// few rows behind, so that what the other sink does (converting colours,
// encoding) runs beside the work that makes the rows. The rows arrive in
// order, as they would directly.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "imaging/row_source.h"

namespace talvik {

class ThreadedRowSink : public RowSink {
public:
  // Rows held between the two threads.
  static constexpr uint32_t kRowsHeld = 32;

  // Rows of rowBytes bytes for `next`, which must outlive this sink.
  ThreadedRowSink(size_t rowBytes, RowSink& next);
  // Stops the thread; rows not yet handed on are dropped.
  ~ThreadedRowSink() override;
  ThreadedRowSink(const ThreadedRowSink&) = delete;
  ThreadedRowSink& operator=(const ThreadedRowSink&) = delete;

  // Raises, for a row and for Finish, what the other sink raised on an
  // earlier row.
  void WriteRow(const uint8_t* row) override;
  // Waits until every row is handed on.
  void Finish();

  static uint64_t HeldBytes(size_t rowBytes) { return uint64_t{kRowsHeld} * rowBytes; }

private:
  void HandOn();
  void RaiseFailure();

  size_t rowBytes_;
  RowSink& next_;
  std::vector<uint8_t> rows_;  // a ring of kRowsHeld rows
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t written_ = 0;
  uint64_t handedOn_ = 0;
  bool stopping_ = false;
  // Each side wakes the other only while it waits.
  bool writerWaits_ = false;
  bool handerWaits_ = false;
  std::exception_ptr failure_;
  std::jthread thread_;
};

}  // namespace talvik
