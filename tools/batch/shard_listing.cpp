/*
 * Walks the sources of the chosen shard and prints their names, keeping notes and failures on the
 * other stream so that the list can be piped.
 */
#include "tools/batch/shard_listing.h"

#include "tools/batch/batch_sources.h"

namespace talvik {

int ListShard(const BatchOptions& options, std::ostream& out, std::ostream& errors) {
  BatchSources sources(options, nullptr, options.listShard);
  const char end = options.nullSeparated ? '\0' : '\n';
  int status = 0;
  while (std::optional<BatchItem> item = sources.Next()) {
    switch (item->kind) {
      // Sources done before are listed like new ones.
      case BatchItem::Kind::Source:
      case BatchItem::Kind::DoneBefore:
        out << item->input.name << end;
        break;
      case BatchItem::Kind::Note:
        errors << item->text + '\n';
        break;
      // A failed input does not end the listing; the status stays 1 while later names still go
      // out.
      case BatchItem::Kind::Failure:
        errors << item->input.name + ": " + item->text + '\n';
        status = 1;
        break;
    }
  }
  out.flush();
  return status;
}

}  // namespace talvik
