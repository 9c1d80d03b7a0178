#include "codecs/jpeg/jpeg_decoder_limits.h"

namespace talvik {

void InstallJpegDecoderLimits(jpeg_decompress_struct& info, jpeg_progress_mgr& monitor) {
  info.mem->max_memory_to_use = kJpegMaxLibraryMemory;
  monitor.progress_monitor = CheckJpegScanLimit;
  info.progress = &monitor;
}

void CheckJpegScanLimit(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kJpegMaxScans) (*info->err->error_exit)(info);
}

}  // namespace talvik
