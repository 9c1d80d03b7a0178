#!/bin/sh
# Thumbnails of a photo archive with GNU parallel: eight shards spread over
# the machines listed in nodes.txt (one ssh login a line, ":" for this one),
# each shard using all the processors of its machine, all reading the list
# and writing the results on a file system they share; then the summary of
# the whole run, whose exit status the script ends with (0 complete, 1
# complete with failed sources, 3 shards not done).
#
# The archive (ARCHIVE, /shared/archive unless set) holds the pictures in
# photos/ and their list in lists/photos.txt, one path a line relative to
# photos/; thumbs/ (the same tree), journals/ and reports/ are made there.
# A shard whose process is killed, or whose machine goes away, is tried again
# (--retries) and goes on from its journal. A shard that went through with
# sources that failed counts as done for parallel (its status 1 becomes 0):
# trying again would not help, and the summary names each such source once.
set -eu
archive=${ARCHIVE:-/shared/archive}
shards=8
mkdir -p "$archive/thumbs" "$archive/journals" "$archive/reports"
parallel --jobs 1 --sshloginfile nodes.txt --retries 3 \
  "talvik-batch --size '800x600>' --root '$archive/photos' --from '$archive/lists/photos.txt' \
    --shard {}/$shards --journal '$archive/journals/shard-{}.journal' --report json \
    --out '$archive/thumbs' >> '$archive/reports/shard-{}.jsonl'; \
  status=\$?; [ \$status -ne 1 ] || status=0; exit \$status" \
  ::: $(seq 0 $((shards - 1))) || true
exec talvik-batch --summary "$archive"/journals/shard-*.journal
