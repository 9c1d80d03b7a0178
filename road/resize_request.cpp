#include "road/resize_request.h"

#include "imaging/exception.h"
#include "road/integer_text.h"

namespace talvik {

DepthChoice DepthChoiceAtIndex(int index) {
  if (index < 0 || index > static_cast<int>(DepthChoice::Auto)) throw Exception("Unknown depth");
  return static_cast<DepthChoice>(index);
}

bool UsesResampling(const ResizeRequest& request) {
  return request.geometry.has_value() || request.filter != ResampleFilter::Nearest;
}

int SideFromText(const std::string& text, int sourceSide) {
  const int value = StrToInt(text);
  return value > 0 ? value : sourceSide;
}

}  // namespace talvik
