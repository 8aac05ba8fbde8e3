#!/usr/bin/env bash
# The benchmark's quick run in the test command: a small shop made by the archive command at a small scale, each
# operation run once so the program keeps working; no time is judged.
set -euo pipefail
crea=$1
bench=$2
cartella=$(mktemp -d /tmp/velmora-bench.XXXXXX)
trap 'rm -rf "$cartella"' EXIT
"$crea" --scala "$cartella" --fattore 0.002
QT_QPA_PLATFORM=offscreen "$bench" --rapido "$cartella"
