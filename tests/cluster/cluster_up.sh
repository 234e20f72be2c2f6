#!/usr/bin/env bash
# Brings up a throwaway single-node Slurm (munged, slurmctld, slurmd) and an sshd on 127.0.0.1
# that serves as its login node, all inside RUN_DIR, for the cluster tests. Needs root: the
# daemons start by hand (no systemd) and the login node's user is a real account.
# Writes RUN_DIR/env: the facts a test needs, one NAME=value a line.
# Writes RUN_DIR/unavailable instead (and succeeds) when this machine cannot host the cluster
# and the caller is not root, so that a developer's run skips these tests instead of failing.
set -euo pipefail
run=${1:?usage: cluster_up.sh RUN_DIR}
# What an earlier run left there goes first, its daemons included.
"$(dirname "$0")/cluster_down.sh" "$run"
rm -rf "$run"
mkdir -p "$run"
run=$(cd "$run" && pwd)
# The login node's user must reach the configuration and the munge socket.
chmod 755 "$run"
rm -f "$run/unavailable" "$run/env"

missing=()
for program in munged mungekey slurmctld slurmd sbatch /usr/sbin/sshd ssh ssh-keygen useradd; do
  command -v "$program" >/dev/null || missing+=("$program")
done
if [[ $(id -u) -ne 0 || ${#missing[@]} -gt 0 ]]; then
  reason="needs root and munge, slurm-wlm, openssh-server, openssh-client (missing: ${missing[*]:-none}; uid $(id -u))"
  if [[ $(id -u) -eq 0 ]]; then
    echo "cluster_up: $reason" >&2
    exit 1
  fi
  echo "$reason" >"$run/unavailable"
  echo "cluster_up: skipped: $reason"
  exit 0
fi

# A TCP port nobody listens on, read from the kernel's tables (no extra tools needed).
used_ports() {
  local _ local_address state
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null | while read -r _ local_address _ state _; do
    if [[ $state == 0A ]]; then echo $((16#${local_address##*:})); fi
  done
}
taken=" $(used_ports | tr '\n' ' ') "
pick_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 20000))
    [[ $taken == *" $port "* ]] && continue
    taken+="$port "
    echo "$port"
    return
  done
}
ctld_port=$(pick_port)
slurmd_port=$(pick_port)
ssh_port=$(pick_port)
closed_port=$(pick_port)

# Waits until a daemon has written its pid file and still runs (a zombie does not count).
wait_for_daemon() {
  local name=$1 pid_file=$2 log=$3
  for _ in $(seq 100); do
    if [[ -s $pid_file ]]; then
      local pid state
      pid=$(cat "$pid_file")
      state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null || true)
      if [[ -n $state && $state != Z ]]; then return 0; fi
    fi
    sleep 0.1
  done
  echo "cluster_up: $name did not start; its log:" >&2
  cat "$log" >&2 || true
  return 1
}

# Munge: a key of this run only, a socket in the run folder.
mkdir -p "$run/munge"
chmod 755 "$run/munge"
mungekey --create --keyfile="$run/munge/munge.key" --force
chmod 600 "$run/munge/munge.key"
munged --force --socket="$run/munge/socket" --key-file="$run/munge/munge.key" \
  --pid-file="$run/munge/munged.pid" --log-file="$run/munge/munged.log" \
  --seed-file="$run/munge/munged.seed"
wait_for_daemon munged "$run/munge/munged.pid" "$run/munge/munged.log"

# Slurm: one node with two CPUs, no cgroups, no accounting, jobs scheduled at once. Job arrays
# of at most 8 tasks (Slurm's default is 1001), so that a batch of a dozen molecules must share
# tasks.
mkdir -p "$run/slurm/state" "$run/slurm/spool"
host=$(hostname -s)
cat >"$run/slurm/slurm.conf" <<CONF
ClusterName=velquin
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$run/munge/socket
StateSaveLocation=$run/slurm/state
SlurmdSpoolDir=$run/slurm/spool
SlurmctldPidFile=$run/slurm/slurmctld.pid
SlurmdPidFile=$run/slurm/slurmd.pid
SlurmctldLogFile=$run/slurm/slurmctld.log
SlurmdLogFile=$run/slurm/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/backfill
SchedulerParameters=batch_sched_delay=0
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MailProg=$(command -v true)
MinJobAge=3600
MaxArraySize=8
ReturnToService=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=debug Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$run/slurm/slurm.conf
slurmctld -i -f "$SLURM_CONF"
wait_for_daemon slurmctld "$run/slurm/slurmctld.pid" "$run/slurm/slurmctld.log"
slurmd -f "$SLURM_CONF"
wait_for_daemon slurmd "$run/slurm/slurmd.pid" "$run/slurm/slurmd.log"
for _ in $(seq 100); do
  sinfo -h -o %t 2>/dev/null | grep -qx idle && break
  sleep 0.1
done
sinfo -h -o %t | grep -qx idle || { echo "cluster_up: the node never became idle" >&2; sinfo >&2; exit 1; }

# The login node: an sshd on the loopback interface with keys of this run only.
user=velquintest
if ! id "$user" >/dev/null 2>&1; then
  useradd --create-home --shell /bin/sh "$user"
fi
# A new account is locked; without PAM, sshd refuses locked accounts even for keys.
usermod -p '*' "$user"
mkdir -p "$run/ssh/keys"
chmod 755 "$run/ssh" "$run/ssh/keys"
ssh-keygen -q -t ed25519 -N '' -f "$run/ssh/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$run/ssh/user_key"
cp "$run/ssh/user_key.pub" "$run/ssh/keys/$user"
chmod 644 "$run/ssh/keys/$user"
cat >"$run/ssh/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $ssh_port
HostKey $run/ssh/host_key
PidFile $run/ssh/sshd.pid
AuthorizedKeysFile $run/ssh/keys/%u
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PermitRootLogin no
SetEnv SLURM_CONF=$SLURM_CONF
CONF
# The client's side: the user's own ssh reads this through the wrapper below.
printf '[127.0.0.1]:%s %s\n' "$ssh_port" "$(cut -d' ' -f1,2 "$run/ssh/host_key.pub")" >"$run/ssh/known_hosts"
cat >"$run/ssh/ssh_config" <<CONF
Host *
  IdentityFile $run/ssh/user_key
  IdentitiesOnly yes
  UserKnownHostsFile $run/ssh/known_hosts
  StrictHostKeyChecking yes
  GlobalKnownHostsFile /dev/null
CONF
mkdir -p "$run/bin"
for program in ssh scp; do
  printf '#!/bin/sh\nexec %s -F %s "$@"\n' "$(command -v $program)" "$run/ssh/ssh_config" >"$run/bin/$program"
  chmod 755 "$run/bin/$program"
done
# sshd insists on its privilege-separation folder; the stock one may be missing without systemd.
mkdir -p /run/sshd
/usr/sbin/sshd -f "$run/ssh/sshd_config" -E "$run/ssh/sshd.log"
wait_for_daemon sshd "$run/ssh/sshd.pid" "$run/ssh/sshd.log"

cat >"$run/env" <<ENV
SLURM_CONF=$SLURM_CONF
SSH_PATH=$run/bin
SSH_PORT=$ssh_port
CLOSED_PORT=$closed_port
LOGIN_USER=$user
LOGIN_HOME=$(getent passwd "$user" | cut -d: -f6)
SLURM_NODE=$host
ENV
echo "cluster_up: Slurm on port $ctld_port, sshd on 127.0.0.1:$ssh_port, in $run"
