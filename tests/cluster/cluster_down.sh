#!/usr/bin/env bash
# Stops what cluster_up.sh started in RUN_DIR: cancels the jobs first (slurmd leaves running
# jobs behind), then stops the daemons, and waits until each has really gone.
set -uo pipefail
run=${1:?usage: cluster_down.sh RUN_DIR}
[[ -d $run ]] || exit 0

if [[ -f $run/slurm/slurm.conf ]]; then
  export SLURM_CONF=$run/slurm/slurm.conf
  scancel --full --quiet --user=velquintest 2>/dev/null
  scancel --full --quiet --user=root 2>/dev/null
  for _ in $(seq 50); do
    [[ -z $(squeue -h -t PENDING,RUNNING,COMPLETING -o %i 2>/dev/null) ]] && break
    sleep 0.1
  done
fi

# A dead daemon stays a zombie for a while: look at its state, not only at its existence.
alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n $state && $state != Z ]]
}

stop_daemon() {
  local pid_file=$1 pid
  [[ -s $pid_file ]] || return 0
  pid=$(cat "$pid_file")
  alive "$pid" || return 0
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 50); do
    alive "$pid" || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
}

stop_daemon "$run/ssh/sshd.pid"
stop_daemon "$run/slurm/slurmd.pid"
stop_daemon "$run/slurm/slurmctld.pid"
stop_daemon "$run/munge/munged.pid"
exit 0
