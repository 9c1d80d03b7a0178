/*
 * Starts the library once for the process and turns its error results into exceptions. The outcome
 * of the start and the codec answers sit in function-local statics, so the first caller does the
 * work and later callers read what was stored. Making a context and asking for codecs both go
 * through the start first.
 */
#include "codecs/heif/heif_library.h"

#include <string>

#include "imaging/exception.h"

namespace talvik {

namespace {

constexpr const char* kHeifErrorPrefix = "HEIF error: ";

HeifLibraryCodecs AskHeifLibraryForCodecs() {
  if (!StartHeifLibrary()) return {};
  return {.decodesHevc = Heif().heif_have_decoder_for_format(heif_compression_HEVC) != 0,
          .decodesAv1 = Heif().heif_have_decoder_for_format(heif_compression_AV1) != 0,
          .encodesAv1 = Heif().heif_have_encoder_for_format(heif_compression_AV1) != 0};
}

}  // namespace

bool StartHeifLibrary() {
  // A failed start is kept as well, so there is no second try. heif_init runs only once the API
  // has loaded.
  static const bool started = LoadHeifApi() && Heif().heif_init(nullptr).code == heif_error_Ok;
  return started;
}

const HeifLibraryCodecs& CodecsOfHeifLibrary() {
  static const HeifLibraryCodecs codecs = AskHeifLibraryForCodecs();
  return codecs;
}

HeifContextPtr NewHeifContext() {
  if (!StartHeifLibrary()) throw ImageException(std::string(kHeifErrorPrefix) + "the library could not start");
  HeifContextPtr context(Heif().heif_context_alloc());
  if (!context) throw ImageException(std::string(kHeifErrorPrefix) + "out of memory");
  return context;
}

void CheckHeif(const heif_error& result) {
  if (result.code == heif_error_Ok) return;
  // A null or empty message becomes "failed", so text follows the prefix either way.
  const std::string reason = result.message != nullptr && result.message[0] != '\0' ? result.message : "failed";
  throw ImageException(kHeifErrorPrefix + reason);
}

heif_error HeifSuccess() { return heif_error{heif_error_Ok, heif_suberror_Unspecified, "Success"}; }

// Only the pointer is stored: the message must outlive the library's use of the returned error.
heif_error HeifFailure(heif_error_code code, const char* message) {
  return heif_error{code, heif_suberror_Unspecified, message};
}

}  // namespace talvik
