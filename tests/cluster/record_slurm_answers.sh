#!/usr/bin/env bash
# Records Slurm's real answers into tests/fixtures/slurm for the parser tests: brings up the
# test cluster, submits jobs and job arrays that end each way, saves what sbatch, squeue and
# scontrol print.
# Run as root; takes about two minutes (a time limit is at least one minute).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$here/../fixtures/slurm
run=$(mktemp -d)
trap '"$here/cluster_down.sh" "$run"; rm -rf "$run"' EXIT
"$here/cluster_up.sh" "$run"
export SLURM_CONF=$run/slurm/slurm.conf
cd "$run"
printf '#!/bin/sh\nsleep "$1"\nexit "$2"\n' >job.sh
state() { squeue -h -t all -j "$1" -o '%T|%r' 2>&1; }
wait_state() {
  until [[ $(squeue -h -t all -j "$1" -o %T) == "$2" ]]; do sleep 0.2; done
}

sbatch --parsable -c 1 job.sh 300 0 >"$out/sbatch_accepted.txt"
running=$(cat "$out/sbatch_accepted.txt")
busy=$(sbatch --parsable -c 1 job.sh 300 0)
pending=$(sbatch --parsable -c 1 job.sh 300 0)
sbatch --parsable -p nosuch job.sh 1 0 2>"$out/sbatch_bad_partition.txt" && exit 1
failed=$(sbatch --parsable -c 1 job.sh 0 3)
timed=$(sbatch --parsable -c 1 -t 1 job.sh 300 0)

wait_state "$running" RUNNING
state "$pending" >"$out/squeue_pending.txt"
scontrol show job -o "$pending" >"$out/scontrol_pending.txt"
state "$running" >"$out/squeue_running.txt"
scontrol show job -o "$running" >"$out/scontrol_running.txt"
scancel "$running"
wait_state "$running" CANCELLED
state "$running" >"$out/squeue_cancelled.txt"
scontrol show job -o "$running" >"$out/scontrol_cancelled.txt"
scancel "$pending"
wait_state "$failed" FAILED
state "$failed" >"$out/squeue_failed.txt"
scontrol show job -o "$failed" >"$out/scontrol_failed.txt"
wait_state "$timed" TIMEOUT
state "$timed" >"$out/squeue_timeout.txt"
scontrol show job -o "$timed" >"$out/scontrol_timeout.txt"
done_job=$(sbatch --parsable -c 1 job.sh 0 0)
wait_state "$done_job" COMPLETED
state "$done_job" >"$out/squeue_completed.txt"
scontrol show job -o "$done_job" >"$out/scontrol_completed.txt"
state 999999 >"$out/squeue_unknown.txt" || true
scontrol show job -o 999999 >"$out/scontrol_unknown.txt" 2>&1 || true

scontrol show config >"$out/scontrol_show_config.txt"
# Job arrays, as `squeue -r` lists them: one task a line, pending ones too.
tasks() { squeue -r -h -t all -j "$1" -o '%K|%T|%r' 2>&1; }
wait_tasks() {
  until [[ -z $(squeue -r -h -t PD,CF,R,CG -j "$1" -o %K) ]]; do sleep 0.2; done
}
scancel "$busy"
# Six tasks, two at a time: two run, four wait for the limit; then the whole array is cancelled.
limited=$(sbatch --parsable -c 1 --array=0-5%2 job.sh 300 0)
until [[ $(squeue -r -h -t R -j "$limited" -o %K | wc -l) -eq 2 ]]; do sleep 0.2; done
tasks "$limited" >"$out/squeue_array_running.txt"
scancel "$limited"
wait_tasks "$limited"
tasks "$limited" >"$out/squeue_array_cancelled.txt"
# Three tasks that end each their own way: task 1 fails, the others complete.
printf '#!/bin/sh\nexit $((SLURM_ARRAY_TASK_ID %% 2))\n' >array.sh
mixed=$(sbatch --parsable -c 1 --array=0-2 array.sh)
wait_tasks "$mixed"
tasks "$mixed" >"$out/squeue_array_ended.txt"
echo "recorded into $out"
