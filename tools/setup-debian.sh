#!/bin/sh
# Installs the Debian packages of tools/debian-packages.txt that are missing. Run as root.
# dpkg's progress goes to a log that is shown only when the install fails.
set -eu
here=$(dirname "$0")
missing=""
for pkg in $(grep -v '^#' "$here/debian-packages.txt"); do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $pkg"
  fi
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  log=$(mktemp)
  if ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
  fi
  echo "Installed $(grep -c '^Setting up ' "$log") packages."
  rm -f "$log"
fi
