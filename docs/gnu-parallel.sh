#!/bin/sh
# Thumbnails of a photo archive with GNU parallel: eight shards spread over
# the machines listed in nodes.txt (one ssh login a line, ":" for this one),
# all reading the list and writing the results on a file system they share.
# A shard that fails, or whose machine goes away, is tried again (--retries)
# and goes on from its journal.
set -eu
parallel --jobs 1 --sshloginfile nodes.txt --retries 3 \
  talvik-batch --size 800x600 --from /shared/archive/lists/photos.txt \
  --shard {}/8 --journal /shared/archive/journals/shard-{}.journal --report json \
  --out /shared/archive/thumbs \
  ">>" /shared/archive/reports/shard-{}.jsonl \
  ::: 0 1 2 3 4 5 6 7
