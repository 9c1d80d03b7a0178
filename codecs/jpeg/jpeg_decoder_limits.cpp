/*
 * Bounds JPEG decoding in two ways. The size checks judge dimensions, and for row decoding also
 * the file's length, and raise on excess. The scan check is a callback that the library runs
 * repeatedly while it works, judging the scan reached so far.
 */
#include "codecs/jpeg/jpeg_decoder_limits.h"

#include "codecs/jpeg/jpeg_description.h"

namespace talvik {

namespace {

constexpr uint64_t kBlockSize = DCTSIZE;

// The raster limit is applied as for four bytes per decoded pixel.
constexpr uint64_t kBytesPerDecodedPixel = 4;

// Rounds up, so a partial block counts whole: 17 pixels make 3 blocks.
uint64_t BlocksOf(uint64_t pixels) { return (pixels + kBlockSize - 1) / kBlockSize; }


}  // namespace

void CheckJpegImageSize(JDIMENSION width, JDIMENSION height) { CheckRasterSize(width, height, kBytesPerDecodedPixel); }

void CheckJpegRowsSize(JDIMENSION width, JDIMENSION height, bool arithmeticCoded, int64_t fileBytes) {
  const FormatLimits& limits = JpegDescription().limits;
  if (width > limits.maxStreamedSide || height > limits.maxStreamedSide) RaiseImageTooLarge(width, height);
  const uint64_t pixels = uint64_t{width} * height;
  if (arithmeticCoded || pixels / limits.maxDeclaredPerFileByte > static_cast<uint64_t>(fileBytes))
    CheckJpegImageSize(width, height);
}

void InstallJpegDecoderLimits(jpeg_decompress_struct& info, jpeg_progress_mgr& monitor) {
  // The library's object must already be created: creation sets up mem and clears progress.
  info.mem->max_memory_to_use = kJpegMaxLibraryMemory;
  monitor.progress_monitor = CheckJpegScanLimit;
  info.progress = &monitor;
}

void CheckJpegScanLimit(j_common_ptr info) {
  if (!info->is_decompressor) return;
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number <= 0) return;
  const auto scans = static_cast<uint64_t>(decompress->input_scan_number);
  // Blocks stay below 2^26 (the library's size limit) and scan numbers below
  // 2^31, so the product cannot overflow.
  const uint64_t blocks = BlocksOf(decompress->image_width) * BlocksOf(decompress->image_height);
  // At 16000 x 8000 pixels there are 2000 * 1000 blocks, so scan 100 just meets the block bound
  // and scan 101 fails.
  if (scans > kJpegMaxScans || scans * blocks > kJpegMaxScanBlocks) (*info->err->error_exit)(info);
}

}  // namespace talvik
