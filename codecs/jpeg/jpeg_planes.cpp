#include "codecs/jpeg/jpeg_planes.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace talvik {

namespace {

// How many times the luma is sampled across or down a chroma plane.
bool CommonFactor(int factor) { return factor == 1 || factor == 2; }

uint32_t DivideRoundingUp(uint64_t size, unsigned denominator) {
  return static_cast<uint32_t>((size + denominator - 1) / denominator);
}

}  // namespace

bool JpegPlanes::Suits(const jpeg_decompress_struct& info) {
  if (info.jpeg_color_space != JCS_YCbCr || info.num_components != 3 || info.data_precision != 8) return false;
  if (info.scale_num != info.scale_denom) return false;
  const jpeg_component_info* c = info.comp_info;
  for (int i = 1; i < 3; ++i)
    if (c[i].h_samp_factor != 1 || c[i].v_samp_factor != 1) return false;
  return CommonFactor(c[0].h_samp_factor) && CommonFactor(c[0].v_samp_factor);
}

ChromaSpans JpegPlanes::SpansOf(const jpeg_decompress_struct& info) {
  return {static_cast<unsigned>(info.comp_info[0].h_samp_factor),
          static_cast<unsigned>(info.comp_info[0].v_samp_factor)};
}

JpegPlanes::JpegPlanes(JpegDecoder& decoder, std::function<void(JpegWarnings)> noteWarnings)
    : decoder_(decoder), noteWarnings_(std::move(noteWarnings)) {
  jpeg_decompress_struct& info = decoder_.Info();
  info.raw_data_out = TRUE;
  decoder_.Guard([&] { jpeg_start_decompress(&info); });
  noteWarnings_(decoder_.Warnings());
  const jpeg_component_info* c = info.comp_info;
  size_t widest = 0;
  for (unsigned p = 0; p < kCodedPlaneCount; ++p) {
    PlaneRows& plane = planes_[p];
    plane.owner = this;
    plane.spanAcross = static_cast<unsigned>(info.max_h_samp_factor / c[p].h_samp_factor);
    plane.spanDown = static_cast<unsigned>(info.max_v_samp_factor / c[p].v_samp_factor);
    plane.layout.width = DivideRoundingUp(info.image_width, plane.spanAcross);
    plane.layout.height = DivideRoundingUp(info.image_height, plane.spanDown);
    plane.layout.channels = 1;
    plane.layout.sampleBytes = 1;
    plane.codedRows = static_cast<uint32_t>(c[p].v_samp_factor) * DCTSIZE;
    plane.stride = size_t{c[p].width_in_blocks} * DCTSIZE;
    widest = std::max(widest, plane.stride);
  }
  spare_.resize(widest);
}

JpegPlanes::~JpegPlanes() = default;

// Two rows of blocks at first; twice as many whenever the next would not fit.
void JpegPlanes::PlaneRows::MakeRoom() {
  if (queued + codedRows <= ringRows) return;
  const uint32_t rows = std::max(2 * codedRows, 2 * ringRows);
  std::vector<uint8_t> grown(size_t{rows} * stride);
  for (uint32_t i = 0; i < queued; ++i) std::memcpy(grown.data() + size_t{i} * stride, Slot(i), stride);
  ring = std::move(grown);
  ringRows = rows;
  head = 0;
}

// Every plane's next row of blocks: rows below a plane's last go to a
// spare row, which the library overwrites.
void JpegPlanes::DecodeRowOfBlocks() {
  jpeg_decompress_struct& info = decoder_.Info();
  JSAMPARRAY arrays[kCodedPlaneCount];
  pointers_.resize(size_t{planes_[0].codedRows} * kCodedPlaneCount);
  JSAMPROW* next = pointers_.data();
  for (unsigned p = 0; p < kCodedPlaneCount; ++p) {
    PlaneRows& plane = planes_[p];
    plane.MakeRoom();
    arrays[p] = next;
    for (uint32_t r = 0; r < plane.codedRows; ++r)
      *next++ = plane.decoded + r < plane.layout.height ? plane.Slot(plane.queued + r) : spare_.data();
  }
  JDIMENSION read = 0;
  const auto lines = static_cast<JDIMENSION>(info.max_v_samp_factor * DCTSIZE);
  decoder_.Guard([&] { read = jpeg_read_raw_data(&info, arrays, lines); });
  noteWarnings_(decoder_.Warnings());
  for (PlaneRows& plane : planes_) {
    const uint32_t rows = std::min(plane.codedRows, plane.layout.height - plane.decoded);
    // The source never suspends, so rows always come; should none come,
    // they read as zero, as missing rows of the row decoder do.
    if (read == 0)
      for (uint32_t r = 0; r < rows; ++r) std::memset(plane.Slot(plane.queued + r), 0, plane.stride);
    plane.queued += rows;
    plane.decoded += rows;
  }
}

void JpegPlanes::PlaneRows::ReadRow(uint8_t* row) {
  if (queued == 0) {
    if (decoded >= layout.height) throw std::logic_error("JPEG plane row read past the last row");
    owner->DecodeRowOfBlocks();
  }
  std::memcpy(row, Slot(0), layout.width);
  head = (head + 1) % ringRows;
  --queued;
}

}  // namespace talvik
