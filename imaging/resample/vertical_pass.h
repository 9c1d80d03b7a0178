// The vertical pass of the resampler: filtered rows, as the horizontal pass
// gives them group by group, weighted into target rows, top to bottom.
//
// It keeps whichever takes fewer rows: when enlarging, or shrinking a
// little, the filtered rows that a target row reads (a window of them);
// when shrinking more, the target rows that the filtered rows add to, each
// filtered row added to every target row it weighs in and then dropped. The
// second keeps a few rows however strong the reduction. Both add a target
// row's products in the same order, so they give the same values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/resample/resample_filter.h"
#include "imaging/resample/resample_kernels.h"
#include "imaging/resample/weight_table.h"
#include "imaging/resample/working_floats.h"

namespace talvik {

class VerticalPass {
 public:
  // Rows of rowFloats floats; the horizontal pass gives at most groupRows
  // rows at a time.
  VerticalPass(uint32_t sourceHeight, uint32_t targetHeight, size_t rowFloats, uint32_t groupRows,
               ResampleFilter filter, const ResampleKernels& kernels);

  // At least the working memory a pass for these sizes allocates, found
  // without looking at every target row (saturating instead of overflowing).
  static uint64_t WorkingBytes(uint32_t sourceHeight, uint32_t targetHeight, size_t rowFloats, uint32_t groupRows,
                               ResampleFilter filter);

  // Starts again at the first source and target rows.
  void Restart();
  // Where the horizontal pass puts the filtered source rows firstRow to
  // firstRow + count - 1.
  float* const* RowsFor(uint64_t firstRow, uint32_t count);
  // Takes those rows in, once they are there.
  void Take(uint64_t firstRow, uint32_t count);
  // The next target row that the rows taken so far complete, in order;
  // false when there is none yet. Its floats stay valid, and may be changed,
  // until the next call of Take.
  bool NextRow(float*& values);

 private:
  // The most target rows a group of source rows weighs in at once.
  uint32_t OpenTargetsBound() const;
  void OpenTargets(uint64_t end);
  float* SourceRow(uint64_t row) { return rows_ + (row % windowRows_) * rowFloats_; }
  float* TargetRow(uint64_t target) { return rows_ + (target % windowRows_) * rowFloats_; }
  float* StagedRow(uint32_t index) { return staged_ + index * rowFloats_; }

  AxisWeights axis_;
  ResampleKernels kernels_;
  size_t rowFloats_;
  uint32_t groupRows_;
  bool accumulating_ = false;  // keeps target rows rather than source rows
  uint32_t windowRows_ = 0;    // rows of rows_
  std::optional<WorkingFloats> floats_;
  float* rows_ = nullptr;    // the window of source rows, or the open target rows
  float* staged_ = nullptr;  // a group of filtered rows, when accumulating
  float* output_ = nullptr;  // one target row, when keeping source rows
  std::vector<float*> groupRowPointers_;
  std::vector<const float*> tapRows_;
  std::vector<float> weights_;
  std::vector<double> openSums_;  // kernel sums of the open target rows
  uint64_t rowsTaken_ = 0;        // source rows taken in so far
  uint32_t nextTarget_ = 0;       // the next target row to give out
  uint32_t openedTargets_ = 0;    // target rows begun so far, when accumulating
};

}  // namespace talvik
