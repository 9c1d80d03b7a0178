#include "tools/batch/known_picture.h"

#include "tools/batch/batch_inputs.h"

namespace talvik {

PictureCheck CheckKnownPicture(const std::string& path) {
  return SourceTypeOfPath(path) ? PictureCheck::Known : PictureCheck::UnknownType;
}

}  // namespace talvik
