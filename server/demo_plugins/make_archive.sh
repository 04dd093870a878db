#!/bin/sh
# Makes the demo plug-in archive of one slot as a Chinese system would: the
# entry names are GBK without the UTF-8 mark, and the plug-in keeps its run
# bit.  Usage: make_archive.sh OUTPUT.zip SLOT SCRIPT.in
set -eu
output=$1 slot=$2 script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plugins=$(printf '\315\342\271\322')  # "外挂" in GBK
mkdir -p "$work/$plugins/$slot"
sed "s/@SLOT@/$slot/g" "$script" >"$work/$plugins/$slot/run.exe"
chmod 755 "$work/$plugins/$slot/run.exe"
mkdir -p "$(dirname "$output")"
rm -f "$output"
cd "$work"
zip -q -X -r "$output" "$plugins"
