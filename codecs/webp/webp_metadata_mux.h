// The ICC profile and the EXIF and XMP blocks of a result added to an
// encoded WebP file as the container's chunks.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/encode_settings.h"

namespace talvik {

// The file with the settings' ICC profile and first EXIF and XMP blocks as
// chunks (in an extended container); the file itself when there are none.
// Raises "WebP encoder error: ..." when the library cannot assemble it.
std::vector<uint8_t> WithMetadataChunks(std::vector<uint8_t> file, const EncodeSettings& settings);

}  // namespace talvik
