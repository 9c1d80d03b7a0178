/*
 * Fills the stream with the file's bytes before the registered GIF format opens it.
 */
#include "tests/gif/gif_fixtures.h"

#include "codecs/format_registry.h"

namespace talvik::testing {

OpenedGif::OpenedGif(const GifBytes& file) {
  stream.Assign(file.data(), file.size());
  source = FormatNamed("GIF")->openSource(stream);
}

}  // namespace talvik::testing
