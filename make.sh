#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs (make itself included, which a fresh system
# may lack), then runs the Makefile's target: ./make.sh run, ./make.sh test,
# ./make.sh package. The Makefile does not look a second time.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh "$@"
exec make SELVANE_DEPS=checked "$@"
