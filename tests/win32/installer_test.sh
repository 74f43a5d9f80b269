#!/usr/bin/env bash
# The installer under Wine: a silent install puts both programs into Program Files with a
# Start-menu shortcut and an uninstall entry; the installed trevallo.exe starts and shows its
# window; a silent uninstall leaves no file, shortcut or entry behind. Runs in the Wine prefix of
# the environment (scripts/test-windows.sh makes one).
#   installer_test.sh SETUP.exe WINDOW_PROBE.exe
set -euo pipefail
setup=$1
probe=$2
: "${WINEPREFIX:?installer_test.sh: no Wine prefix}"

fail() { echo "installer_test: $*" >&2; exit 1; }

folder="$WINEPREFIX/drive_c/Program Files/Trevallo"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Trevallo"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trevallo'
[ ! -e "$folder" ] || fail "Program Files\\Trevallo exists before the install"

timeout 120 wine "$setup" /S </dev/null || fail "the silent install failed"
for file in trevallo.exe trevallo-batch.exe uninstall.exe; do
  [ -f "$folder/$file" ] || fail "$file was not installed"
done
shortcut="$menu/Trevallo 过程线绘图.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
# The shortcut points at the installed program and takes its icon from it.
grep -aq 'trevallo.exe' "$shortcut" || fail "the shortcut does not name trevallo.exe"
entry=$(timeout 60 wine reg query "$key" /v DisplayName </dev/null 2>/dev/null | tr -d '\r') ||
  fail "no uninstall entry"
echo "$entry" | grep -q 'Trevallo 1.0' || fail "uninstall entry without its name: $entry"
timeout 60 wine reg query "$key" /v DisplayIcon </dev/null >/dev/null 2>&1 || fail "no DisplayIcon"

timeout 120 wine "$probe" 'C:\Program Files\Trevallo\trevallo.exe' </dev/null ||
  fail "the installed trevallo.exe did not show its window"

timeout 120 wine "$folder/uninstall.exe" /S </dev/null || fail "the silent uninstall failed"
# The uninstaller returns before it has finished: it runs from a copy of itself.
for _ in $(seq 300); do [ -e "$folder" ] || break; sleep 0.1; done
[ ! -e "$folder" ] || fail "files left behind: $(ls -A "$folder")"
[ ! -e "$menu" ] || fail "the Start-menu folder was left behind"
if timeout 60 wine reg query "$key" </dev/null >/dev/null 2>&1; then
  fail "the uninstall entry was left behind"
fi
echo "installer_test: installed, started, uninstalled without a trace"
