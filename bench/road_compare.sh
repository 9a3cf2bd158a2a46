#!/usr/bin/env bash
# Runs both default jobs through the analysis road, a vehicle case, every
# envelope with the summary report, and every design check with its reports
# and the CSV export, each in a fresh directory, and collects every file the
# runs leave (dates, clock times and engine timings masked) under OUT.
# Two trees are compared with:  diff -r OUT1 OUT2
#   bench/road_compare.sh BUILD_DIR OUT
set -u
build=$(cd "$1" && pwd); out=$2
road="$build/bin/veskaro-road"
rm -rf "$out"; mkdir -p "$out"
work=$(mktemp -d)
mask() {  # dates, clock times and timings vary from run to run
  sed -E -e 's/[0-9]{1,2}[:][0-9]{2}([:][0-9]{2})?( ?[AaPp][Mm])?/HH:MM/g' \
         -e 's#[0-9]{1,2}[/-][0-9]{1,2}[/-][0-9]{2,4}#DD/MM/YY#g' \
         -e 's/(January|February|March|April|May|June|July|August|September|October|November|December)( [0-9]{1,2},?)? [0-9]{4}/MONTH/g' \
         -e 's/[0-9]{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* [0-9]{4}/DATE/g' \
         -e 's/[0-9]{2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)   [0-9]{2}/DATE/g' \
         -e 's/[0-9]{2}-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)-[0-9]{2}/DATE/g' \
         -e 's/TIME FOR.*/TIME FOR/' "$1"
}
collect() {  # step name, directory, exit status
  local d="$out/$1"; mkdir -p "$d"
  echo "exit $3" > "$d/_exit"
  mask "$work/log" > "$d/_console"
  (cd "$2" && find . -type f ! -name '*.lck' ! -name 'c.trb' | sort) | while read -r f; do
    mkdir -p "$d/$(dirname "$f")"
    if file -b --mime "$2/$f" | grep -q binary; then cp "$2/$f" "$d/$f"; else mask "$2/$f" > "$d/$f"; fi
  done
}
for job in highway railway; do
  steps=("run:" "vehicle:--case 4" "envelopes:--case 15 --envelope all --report" "design:--design --report --csv")
  for s in "${steps[@]}"; do
    name=${s%%:*}; args=${s#*:}
    dir="$work/$job-$name"
    "$road" --setup "$dir" "$job" > /dev/null
    # shellcheck disable=SC2086
    "$road" "$dir" $args > "$work/log" 2>&1; rc=$?
    sed -i "s#$dir#DIR#g" "$work/log"
    collect "$job-$name" "$dir" "$rc"
  done
done
rm -rf "$work"
echo "outputs in $out"
