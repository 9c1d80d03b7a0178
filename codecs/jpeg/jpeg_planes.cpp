/*
 * Decodes a YCbCr JPEG into its separate planes, as coded, without the library's upsampling or
 * colour conversion. The constructor starts the decompression and works out each plane's geometry;
 * ReadRow then serves one plane's rows in order. When a plane's queue runs dry, DecodeRowOfBlocks
 * decodes the next row of blocks for all three planes at once, so a plane read more slowly than
 * the others keeps its blocks queued.
 */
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
  // With both chroma planes at factor 1, the luma's factors are themselves the ratios to chroma,
  // which is what SpansOf returns.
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
  // The library reads this flag when decompression starts, so it must be set before that call.
  info.raw_data_out = TRUE;
  decoder_.Guard([&] { jpeg_start_decompress(&info); });
  noteWarnings_(decoder_.Warnings());
  const jpeg_component_info* c = info.comp_info;
  size_t widest = 0;
  for (unsigned p = 0; p < kCodedPlaneCount; ++p) {
    PlaneRows& plane = planes_[p];
    plane.owner = this;
    // With luma factors 2 by 2, luma spans 1 and chroma 2: an image 101 pixels wide has chroma
    // rows of 51 samples.
    plane.spanAcross = static_cast<unsigned>(info.max_h_samp_factor / c[p].h_samp_factor);
    plane.spanDown = static_cast<unsigned>(info.max_v_samp_factor / c[p].v_samp_factor);
    plane.layout.width = DivideRoundingUp(info.image_width, plane.spanAcross);
    plane.layout.height = DivideRoundingUp(info.image_height, plane.spanDown);
    plane.layout.channels = 1;
    plane.layout.sampleBytes = 1;
    plane.codedRows = static_cast<uint32_t>(c[p].v_samp_factor) * DCTSIZE;
    // The library writes whole blocks, so a stored row is padded: 101 luma samples take 13 blocks,
    // or 104 bytes.
    plane.stride = size_t{c[p].width_in_blocks} * DCTSIZE;
    widest = std::max(widest, plane.stride);
  }
  spare_.resize(widest);
}

JpegPlanes::~JpegPlanes() = default;

// Every plane's next row of blocks: rows below a plane's last go to a
// spare row, which the library overwrites.
void JpegPlanes::DecodeRowOfBlocks() {
  jpeg_decompress_struct& info = decoder_.Info();
  JSAMPARRAY arrays[kCodedPlaneCount];
  // Luma has the most coded rows, so three times its count is enough for all planes. The resize
  // comes before data() is taken, as it may move the array.
  pointers_.resize(size_t{planes_[0].codedRows} * kCodedPlaneCount);
  JSAMPROW* next = pointers_.data();
  BlockRows* blocks[kCodedPlaneCount];
  for (unsigned p = 0; p < kCodedPlaneCount; ++p) {
    PlaneRows& plane = planes_[p];
    BlockRows taken;
    if (!plane.freed.empty()) {
      taken = std::move(plane.freed.back());
      plane.freed.pop_back();
    } else {
      taken.bytes.resize(size_t{plane.codedRows} * plane.stride);
    }
    // The last row of blocks may be partly filled: a chroma plane 10 rows high keeps 8 rows, then
    // 2, and the other 6 go to the spare row.
    taken.rows = std::min(plane.codedRows, plane.layout.height - plane.decoded);
    blocks[p] = &plane.queue.emplace_back(std::move(taken));
    arrays[p] = next;
    for (uint32_t r = 0; r < plane.codedRows; ++r)
      *next++ = r < blocks[p]->rows ? blocks[p]->bytes.data() + size_t{r} * plane.stride : spare_.data();
  }
  JDIMENSION read = 0;
  const auto lines = static_cast<JDIMENSION>(info.max_v_samp_factor * DCTSIZE);
  decoder_.Guard([&] { read = jpeg_read_raw_data(&info, arrays, lines); });
  noteWarnings_(decoder_.Warnings());
  for (unsigned p = 0; p < kCodedPlaneCount; ++p) {
    // The source never suspends, so rows always come; should none come,
    // they read as zero, as missing rows of the row decoder do.
    if (read == 0) std::fill(blocks[p]->bytes.begin(), blocks[p]->bytes.end(), uint8_t{0});
    planes_[p].decoded += blocks[p]->rows;
  }
}

void JpegPlanes::PlaneRows::ReadRow(uint8_t* row) {
  if (queue.empty()) {
    if (decoded >= layout.height) throw std::logic_error("JPEG plane row read past the last row");
    owner->DecodeRowOfBlocks();
  }
  BlockRows& front = queue.front();
  // Copies the plane's real width and leaves the block padding behind.
  std::memcpy(row, front.bytes.data() + size_t{nextRow} * stride, layout.width);
  if (++nextRow < front.rows) return;
  nextRow = 0;
  // The buffer is recycled only after its last row has been copied out; DecodeRowOfBlocks takes it
  // up again instead of allocating.
  freed.push_back(std::move(front));
  queue.pop_front();
}

}  // namespace talvik
