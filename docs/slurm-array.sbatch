#!/bin/bash
# Thumbnails of a photo archive as a Slurm job array: eight tasks, each given
# its array index as its shard, all reading the list and writing the results
# on the cluster's shared file system. Submit with: sbatch docs/slurm-array.sbatch
#SBATCH --job-name=talvik-thumbnails
#SBATCH --array=0-7
#SBATCH --cpus-per-task=4
#SBATCH --mem=2G
#SBATCH --time=04:00:00
#SBATCH --requeue
#SBATCH --output=/shared/archive/logs/talvik-%A_%a.log
set -euo pipefail

# A task requeued after a node failure starts again here and goes on from its
# shard's journal; its report lines are added to those of the earlier try.
talvik-batch --size 800x600 --jobs "$SLURM_CPUS_PER_TASK" \
  --from /shared/archive/lists/photos.txt \
  --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" \
  --journal "/shared/archive/journals/shard-$SLURM_ARRAY_TASK_ID.journal" \
  --report json \
  --out /shared/archive/thumbs \
  >> "/shared/archive/reports/shard-$SLURM_ARRAY_TASK_ID.jsonl"
