#include "road/resize_request.h"

#include "imaging/exception.h"

namespace talvik {

DepthChoice DepthChoiceAtIndex(int index) {
  if (index < 0 || index > static_cast<int>(DepthChoice::Auto)) throw Exception("Unknown depth");
  return static_cast<DepthChoice>(index);
}

}  // namespace talvik
