/*
 * Turns the library's status codes into ImageException texts, with one prefix for decoding and
 * another for encoding, and a general reason for codes that have no text of their own.
 */
#include "codecs/webp/webp_status.h"

#include <string>

#include "imaging/exception.h"

namespace talvik {

namespace {

const char* DecoderReason(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
      return "out of memory";
    case VP8_STATUS_INVALID_PARAM:
      return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
      return "bitstream error";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "unsupported feature";
    case VP8_STATUS_USER_ABORT:
      return "aborted";
    // The incremental decoder reports suspension when it wants more input, so once the input has
    // run out this means a truncated file.
    case VP8_STATUS_SUSPENDED:
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "not enough data (the file is cut short)";
    // Even VP8_STATUS_OK would end here, so a caller must have established a failure first.
    default:
      return "unknown failure";
  }
}

const char* EncoderReason(WebPEncodingError error) {
  switch (error) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
      return "out of memory";
    case VP8_ENC_ERROR_BAD_DIMENSION:
      return "picture too large";
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
    case VP8_ENC_ERROR_PARTITION_OVERFLOW:
      return "partition too large";
    case VP8_ENC_ERROR_FILE_TOO_BIG:
      return "file too big";
    // Refused configurations and failed writes land here, so a quality out of range reads
    // "encoding failed".
    default:
      return "encoding failed";
  }
}

}  // namespace

void RaiseWebpError(VP8StatusCode status) { throw ImageException(std::string("WebP error: ") + DecoderReason(status)); }

void RaiseWebpEncoderError(WebPEncodingError error) {
  throw ImageException(std::string("WebP encoder error: ") + EncoderReason(error));
}

}  // namespace talvik
