// Owning handles for the library's objects, and its failures as ours.
#pragma once

#include <memory>
#include <string_view>

#include "codecs/heif/heif_api.h"

namespace talvik {

struct HeifContextRelease {
  void operator()(heif_context* context) const { Heif().heif_context_free(context); }
};
struct HeifHandleRelease {
  void operator()(heif_image_handle* handle) const { Heif().heif_image_handle_release(handle); }
};
struct HeifImageRelease {
  void operator()(heif_image* image) const { Heif().heif_image_release(image); }
};
struct HeifEncoderRelease {
  void operator()(heif_encoder* encoder) const { Heif().heif_encoder_release(encoder); }
};
struct HeifNclxRelease {
  void operator()(heif_color_profile_nclx* nclx) const { Heif().heif_nclx_color_profile_free(nclx); }
};

using HeifContextPtr = std::unique_ptr<heif_context, HeifContextRelease>;
using HeifHandlePtr = std::unique_ptr<heif_image_handle, HeifHandleRelease>;
using HeifImagePtr = std::unique_ptr<heif_image, HeifImageRelease>;
using HeifEncoderPtr = std::unique_ptr<heif_encoder, HeifEncoderRelease>;
using HeifNclxPtr = std::unique_ptr<heif_color_profile_nclx, HeifNclxRelease>;

// Loads and starts the library once per process, before its first use: it
// registers its coders (and loads coder plug-ins where it is built to). It
// stays started for the process's life. False when it could not be loaded
// or could not start.
bool StartHeifLibrary();

// What the library of this build can code, asked of it once it is started.
struct HeifLibraryCodecs {
  bool decodesHevc = false;
  bool decodesAv1 = false;
  bool encodesAv1 = false;
};
const HeifLibraryCodecs& CodecsOfHeifLibrary();

// A new context of the started library; raises when the library cannot make
// one.
HeifContextPtr NewHeifContext();

// Raises ImageException "HEIF error: <the library's reason>" unless the
// call succeeded.
void CheckHeif(const heif_error& result);

// The error a callback hands back to the library.
heif_error HeifSuccess();
heif_error HeifFailure(heif_error_code code, const char* message);

}  // namespace talvik
