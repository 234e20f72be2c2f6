#!/usr/bin/env bash
# Stops what cluster_up.sh started in RUN_DIR: cancels the jobs first (slurmd leaves running
# jobs behind), then stops the daemons, and waits until each has really gone.
set -uo pipefail
run=${1:?usage: cluster_down.sh RUN_DIR}
[[ -d $run ]] || exit 0

# A dead daemon stays a zombie for a while: look at its state, not only at its existence.
alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n $state && $state != Z ]]
}

# Only the daemon the pid file names: after a restart of the machine its number may be another's.
stop_daemon() {
  local name=$1 pid_file=$2 pid
  [[ -s $pid_file ]] || return 0
  pid=$(cat "$pid_file")
  alive "$pid" || return 0
  [[ $(cat "/proc/$pid/comm" 2>/dev/null) == "$name" ]] || return 0
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 50); do
    alive "$pid" || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
}

# With the controller gone, Slurm's commands would wait for it for a long while.
ctld_pid=$(cat "$run/slurm/slurmctld.pid" 2>/dev/null)
if [[ -n $ctld_pid && -f $run/slurm/slurm.conf ]] && alive "$ctld_pid"; then
  export SLURM_CONF=$run/slurm/slurm.conf
  scancel --full --quiet --user=velquintest 2>/dev/null
  scancel --full --quiet --user=root 2>/dev/null
  for _ in $(seq 50); do
    [[ -z $(squeue -h -t PENDING,RUNNING,COMPLETING -o %i 2>/dev/null) ]] && break
    sleep 0.1
  done
fi

stop_daemon sshd "$run/ssh/sshd.pid"
stop_daemon slurmd "$run/slurm/slurmd.pid"
stop_daemon slurmctld "$run/slurm/slurmctld.pid"
stop_daemon munged "$run/munge/munged.pid"
# The job folders the tests made on the login node.
home=$(getent passwd velquintest | cut -d: -f6)
[[ -n $home && -d "$home/velquin jobs" ]] && rm -rf "$home/velquin jobs"
exit 0
