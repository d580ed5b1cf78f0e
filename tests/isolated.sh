#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program in namespaces of its own (see desktop.sh), with none of the machine's
# displays or session buses: for the tests that start Wine or LibreOffice themselves.
# Usage: isolated.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
# shellcheck source=desktop.sh
. "$(dirname "$0")/desktop.sh"
own_namespaces "$0" "$@"
# Not exec'd: the first process of the namespace takes in what others leave behind.
"$@"
