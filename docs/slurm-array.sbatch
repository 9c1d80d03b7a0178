#!/bin/bash
# Thumbnails of a photo archive as a Slurm job array: eight shards, each task
# doing shard K (its array index) of a fixed N, all reading the list and
# writing the results on the cluster's shared file system.
#
#   sbatch docs/slurm-array.sbatch              the whole run
#   sbatch --array=3,5 docs/slurm-array.sbatch  shards 3 and 5 again: what they
#                                               did is skipped, the rest done
#
# The archive (ARCHIVE, /shared/archive unless set when submitting) holds the
# pictures in photos/ and their list in lists/photos.txt, one path a line
# relative to photos/ (cd photos && find . -type f); the task makes thumbs/
# (the same tree), journals/ and reports/ there. Each task's log goes into
# the folder sbatch was called from. The first task of each submission to
# start submits a job that waits for all of them and writes the summary of
# the whole run into talvik-summary-<job>.log there; its exit status is the
# run's (0 complete, 1 complete with failed sources, 3 shards not done).
#SBATCH --job-name=talvik-thumbnails
#SBATCH --array=0-7
#SBATCH --cpus-per-task=2
#SBATCH --mem=2G
#SBATCH --time=04:00:00
#SBATCH --requeue
#SBATCH --open-mode=append
#SBATCH --output=talvik-%A_%a.log
set -euo pipefail

# N belongs to the run: keep it when resubmitting some tasks. A process
# given another N, or other options, than its journal and thumbs/ record is
# refused (exit status 2) rather than doing sources a second time.
shards=8
archive=${ARCHIVE:-/shared/archive}
# A task killed (out of memory, a stray kill -9) is requeued this many times.
max_requeues=3
k=$SLURM_ARRAY_TASK_ID
if [ "$k" -ge "$shards" ]; then
  echo "array index $k is not a shard of $shards" >&2
  exit 2
fi
mkdir -p "$archive/thumbs" "$archive/journals" "$archive/reports"

if (set -o noclobber; : > "$archive/reports/summary-$SLURM_ARRAY_JOB_ID") 2>/dev/null; then
  sbatch --quiet --job-name=talvik-summary --dependency="afterany:$SLURM_ARRAY_JOB_ID" \
    --output="talvik-summary-$SLURM_ARRAY_JOB_ID.log" --cpus-per-task=1 --mem=1G \
    --wrap="talvik-batch --summary '$archive'/journals/shard-*.journal"
fi

# A task requeued starts again here and goes on from its shard's journal;
# its report lines are added to those of the earlier try.
status=0
talvik-batch --size '800x600>' --jobs "$SLURM_CPUS_PER_TASK" \
  --root "$archive/photos" --from "$archive/lists/photos.txt" \
  --shard "$k/$shards" \
  --journal "$archive/journals/shard-$k.journal" \
  --report json \
  --out "$archive/thumbs" \
  >> "$archive/reports/shard-$k.jsonl" || status=$?

# 0: every source done; 1: the shard went through, some sources failed (the
# summary names them; trying again would not help); 2: a usage error or a
# refused N. Killed by a signal (128 + its number), or 75 (the journal still
# locked by a lost node's process): the task goes back into the queue.
# (--requeue alone covers only node failures and preemption.)
case $status in
  0 | 1 | 2) exit "$status" ;;
esac
if [ "${SLURM_RESTART_COUNT:-0}" -lt "$max_requeues" ]; then
  scontrol requeue "${SLURM_ARRAY_JOB_ID}_$k"
fi
exit "$status"
