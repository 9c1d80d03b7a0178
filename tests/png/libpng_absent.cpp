// The reference decoder in a build without libpng: the tests skip before
// they would call it.
#include "libpng_oracle.h"

namespace talvik::testing {

bool DecodeWithLibpng(const Bytes&, LibpngImage& image) {
  image.error = "libpng is not in this build";
  return false;
}

}  // namespace talvik::testing
