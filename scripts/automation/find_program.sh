# Sourced by the automation scripts: find_program NAME [PROGRAM] sets $program to the dreamweave program
# to run, as an absolute path: PROGRAM when given (a path, or a name on PATH), else the README's build
# (build/release), else build/ci, else build/debug, else dreamweave on PATH. When there is none it says
# so, naming the calling script NAME, and returns 1. use_folders OUT sets $out to OUT, made and absolute,
# and $work to a temporary folder removed when the script ends.
find_program() {
  find_program_caller=$1
  program=${2:-}
  find_program_root=$(cd "$(dirname "$0")/../.." && pwd)
  case "$program" in */*|"") ;; *) program=$(command -v "$program" || echo "$program") ;; esac
  if [ -z "$program" ]; then
    for preset in release ci debug; do
      if [ -x "$find_program_root/build/$preset/app/dreamweave" ]; then program=$find_program_root/build/$preset/app/dreamweave; break; fi
    done
    [ -n "$program" ] || program=$(command -v dreamweave || true)
  fi
  if [ -z "$program" ] || [ ! -x "$program" ]; then
    echo "$find_program_caller: no dreamweave program found${program:+ at '$program'}; build it (scripts/run.sh or the README's commands) or name it" >&2
    return 1
  fi
  program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
}

use_folders() {
  mkdir -p "$1"
  out=$(cd "$1" && pwd)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}
