#!/bin/sh
# Compares the built program with the expected outputs of the real structures;
# skipped (status 77) when the shared data folder is not beside the project,
# or when python3, which the comparison tool is written in, is missing.
tool="$1/../shared/tools/compare-expected"
[ -x "$tool" ] && [ -d "$1/../shared/data/expected" ] || { echo "shared data absent: skipped"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 is missing: the comparison with ../shared/data is skipped"; exit 77; }
exec "$tool" "$2"
