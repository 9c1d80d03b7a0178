/*
 * Chains the steps that turn a result's rows into the file's bytes. The constructor works out the
 * layouts from the incoming rows towards the encoder, then builds the sinks in the opposite
 * direction, leaving out those not needed. Rows enter at the first sink, and Finish must follow
 * the last one.
 */
#include "road/result_encoding.h"

#include "imaging/orientation.h"

namespace talvik {

ResultEncoding::ResultEncoding(const RowLayout& rows, int orientation, DepthChoice depth,
                               const FormatDescription& format, const EncodeSettings& settings, Stream& out,
                               const std::optional<Colour8>& flattenOnto)
    : encoder_(format.createEncoder(settings)) {
  const uint32_t sampleBytes = ResultSampleBytes(rows.sampleBytes, depth, format);
  // Deep rows of an 8-bit result are narrowed first; 8-bit rows of a deep
  // result are widened by the depth step.
  const RowLayout stored = sampleBytes == 1 ? NarrowLayout(rows) : rows;
  const RowLayout upright = OrientedLayout(stored, orientation);
  const DepthPlan plan = PlanDepth(stored.channels, depth, format.keepsAlpha, sampleBytes, flattenOnto);
  EncoderInput input;
  input.layout = upright;
  input.layout.channels = plan.channels;
  input.layout.sampleBytes = plan.sampleBytes;
  input.opaqueAlpha = plan.opaqueAlpha;
  encoder_->Start(input, out);

  // Each sink takes a reference to the one after it, so the chain is built from its end and first_
  // moves forward with each step added.
  depth_.emplace(upright, plan, *encoder_);
  first_ = &*depth_;
  if (IsOrientation(orientation) && orientation != kOrientationAsStored) {
    upright_.emplace(stored, orientation, *first_);
    first_ = &*upright_;
  }
  if (rows.sampleBytes != stored.sampleBytes) {
    narrowed_.emplace(rows, *first_);
    first_ = &*narrowed_;
  }
}

void ResultEncoding::WriteRow(const uint8_t* row) { first_->WriteRow(row); }

void ResultEncoding::Finish() {
  // The turned rows pass through the depth step to the encoder, so these steps finish in the order
  // the rows travel.
  if (upright_) upright_->Finish();
  depth_->Finish();
  encoder_->Finish();
}

}  // namespace talvik
