#include "codecs/jpeg/jpeg_decompress_session.h"

#include "codecs/jpeg/jpeg_decoder_limits.h"

namespace talvik {

JpegDecompressSession::JpegDecompressSession(Stream& stream) {
  AttachJpegErrorManager(info_.err, errors_);
  auto create = [this] { jpeg_create_decompress(&info_); };
  if (!CallJpegLibrary(errors_, create)) {
    // The destructor will not run; release what a half-done creation holds.
    jpeg_destroy_decompress(&info_);
    RaiseJpegError();
  }
  InstallJpegDecoderLimits(info_, monitor_);
  InstallJpegStreamSource(info_, source_, stream);
}

JpegDecompressSession::~JpegDecompressSession() { jpeg_destroy_decompress(&info_); }

}  // namespace talvik
