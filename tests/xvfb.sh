# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# For the scripts that still source the X helpers by this name: they live in desktop.sh.
# shellcheck source=desktop.sh
. "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"
