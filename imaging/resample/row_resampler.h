// The streaming resampler: pulls source rows, filters them horizontally in
// small groups into a window of as many filtered rows as the vertical filter
// needs, and pushes each target row as soon as its window is complete. The
// source is never held whole.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/resample/resample_filter.h"
#include "imaging/resample/resample_kernels.h"
#include "imaging/resample/weight_table.h"
#include "imaging/resample/working_floats.h"
#include "imaging/row_source.h"

namespace talvik {

// The source's layout at the target's size.
RowLayout ResampledLayout(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight);

class RowResampler {
 public:
  // Computes the weights and allocates the working rows. Raises
  // ImageException as CheckResampleRequest does.
  RowResampler(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight, ResampleFilter filter);

  const RowLayout& SourceLayout() const { return source_; }
  const RowLayout& TargetLayout() const { return target_; }

  // Reads source rows top to bottom, each at most once, and writes every
  // target row to the sink, top to bottom. Colours are weighted by alpha
  // while filtering (except with Nearest, which copies samples unchanged).
  // The source must give SourceLayout(); the source's exceptions pass
  // through. May be called again with another source.
  void Run(RowSource& source, RowSink& sink);

  // The same for rows held in memory: `pixels` holds the source's rows and
  // `target` receives the target's, each packed (RowBytes() apart).
  void Run(const uint8_t* pixels, uint8_t* target);

 private:
  // nextRow(r) gives the next source row, to be held as row r of a group;
  // targetRow(y) where to store target row y; rowDone(row) is called once it
  // is there.
  template <typename NextRow, typename TargetRow, typename RowDone>
  void Resample(NextRow nextRow, TargetRow targetRow, RowDone rowDone);
  // Loads the group of rows from firstRow (rows past the source's last keep
  // old values) and filters it into the window.
  template <typename NextRow>
  void FilterGroup(NextRow& nextRow, uint64_t firstRow);
  float* WindowRow(uint64_t row) { return window_ + (row % windowRows_) * rowFloats_; }

  RowLayout source_;
  RowLayout target_;
  WeightTable columns_;
  WeightTable rows_;
  ResampleKernels kernels_{};
  uint32_t groupRows_ = 0;
  uint32_t windowRows_ = 0;
  size_t rowFloats_ = 0;
  std::optional<WorkingFloats> floats_;
  float* group_ = nullptr;                    // the row group
  float* filtered_ = nullptr;                 // the row group filtered horizontally
  float* window_ = nullptr;                   // windowRows_ filtered rows
  float* verticalRow_ = nullptr;              // one target row before rounding
  std::vector<const uint8_t*> groupSources_;  // the source rows of a group
  std::vector<float*> groupTargets_;          // the window rows a group is filtered into
  std::vector<const float*> windowTaps_;      // the window rows of one target row
  std::vector<uint8_t> sourceRows_;           // a group's rows, for sources that copy them
  std::vector<uint8_t> targetRow_;            // for sinks that take rows
};

}  // namespace talvik
