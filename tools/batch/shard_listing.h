// The sources one shard of a run takes, listed without doing them: what a
// job runner stages on a node's own storage before the shard runs there.
#pragma once

#include <ostream>

#include "tools/batch/batch_options.h"

namespace talvik {

// Writes the name of each source of options.listShard to out, one a line
// (NUL-ended with --null), as the run names them (relative to --root when
// given). Folders are walked; their notes and the inputs that fail go to
// errors. Answers 0, or 1 when an input failed.
int ListShard(const BatchOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace talvik
