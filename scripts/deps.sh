#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not yet
# installed, as root or through sudo. Packages after --no-recommends are
# installed without their recommendations.
set -euo pipefail

want=()
lean=()
target=want
for arg in "$@"; do
    if [ "$arg" = --no-recommends ]; then
        target=lean
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$arg" 2>/dev/null | grep -q 'install ok installed'; then
        if [ $target = want ]; then want+=("$arg"); else lean+=("$arg"); fi
    fi
done
[ ${#want[@]} -eq 0 ] && [ ${#lean[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
[ ${#want[@]} -eq 0 ] || "${sudo[@]}" apt-get install -y -qq "${want[@]}"
[ ${#lean[@]} -eq 0 ] || "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${lean[@]}"
