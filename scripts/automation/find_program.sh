# Sourced by the automation scripts: find_program NAME [PROGRAM] sets $program to the dreamweave program
# to run, as an absolute path: PROGRAM when given (a path, or a name on PATH), else the README's build
# (build/release), else build/ci, else build/debug, else dreamweave on PATH. Exits 2 with a message
# naming the calling script NAME when there is none.
find_program() {
  caller=$1
  program=${2:-}
  root=$(cd "$(dirname "$0")/../.." && pwd)
  case "$program" in */*|"") ;; *) program=$(command -v "$program" || echo "$program") ;; esac
  if [ -z "$program" ]; then
    for preset in release ci debug; do
      if [ -x "$root/build/$preset/app/dreamweave" ]; then program=$root/build/$preset/app/dreamweave; break; fi
    done
    [ -n "$program" ] || program=$(command -v dreamweave || true)
  fi
  if [ -z "$program" ] || [ ! -x "$program" ]; then
    echo "$caller: no dreamweave program found${program:+ at '$program'}; build it or name it" >&2
    exit 2
  fi
  program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
}
