// Without the JPEG codec there are no JPEG source kinds.
#include "tests/road/source_files.h"

namespace talvik::testing {

void AddJpegKinds(std::vector<SourceKind>&) {}

}  // namespace talvik::testing
