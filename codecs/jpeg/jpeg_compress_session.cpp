#include "codecs/jpeg/jpeg_compress_session.h"

namespace talvik {

JpegCompressSession::JpegCompressSession(Stream& stream) {
  AttachJpegErrorManager(info_.err, errors_);
  auto create = [this] { jpeg_create_compress(&info_); };
  if (!CallJpegLibrary(errors_, create)) {
    // The destructor will not run; release what a half-done creation holds.
    jpeg_destroy_compress(&info_);
    RaiseJpegError();
  }
  InstallJpegStreamDestination(info_, destination_, stream);
}

JpegCompressSession::~JpegCompressSession() { jpeg_destroy_compress(&info_); }

}  // namespace talvik
