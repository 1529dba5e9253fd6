#!/bin/sh
# Compares the built program with the expected outputs of the real structures;
# skipped (status 77) when the shared data folder is not beside the project.
tool="$1/../shared/tools/compare-expected"
[ -x "$tool" ] && [ -d "$1/../shared/data/expected" ] || { echo "shared data absent: skipped"; exit 77; }
exec "$tool" "$2"
