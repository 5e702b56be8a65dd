#!/usr/bin/env bash
# Usage: validate_metainfo.sh METAINFO-FILE
# Validates the AppStream description offline. Quarnel has no home page yet,
# and AppStream 1.0 (Debian 13) warns of that (url-homepage-missing), so that
# one warning is reported as a note; any other warning or error fails, and so
# does every issue that AppStream 0.16 (Debian 12) raises, which has no such
# tag. Once the project has a home page, the metainfo gets its <url> and this
# exception goes.
set -uo pipefail
if ! command -v appstreamcli >/dev/null; then
  echo "SKIPPED: appstreamcli is not installed (Debian package appstream, listed in scripts/packages/test.txt)"
  exit 77
fi
report=$(appstreamcli validate --no-net "$1" 2>&1)
status=$?
echo "$report"
((status == 0)) && exit 0
if grep -E '^[EW]: ' <<<"$report" | grep -qv ': url-homepage-missing$'; then
  exit 1
fi
grep -q '^W: ' <<<"$report" || exit 1
echo "NOTE: no home page yet (url-homepage-missing); the description is otherwise valid"
