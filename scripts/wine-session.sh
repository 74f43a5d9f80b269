# Sourced by the scripts that run Windows programs under Wine. wine_session_start makes a throwaway
# Wine prefix set up as the tests need it and a virtual X display of its own, exports WINEPREFIX and
# DISPLAY, and removes both when the sourcing script exits. Every Wine step is bounded.

wine_session_start() {
  export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  WINEPREFIX=$(mktemp -d /tmp/trevallo-wine.XXXXXX)
  export WINEPREFIX
  wine_session_xvfb=
  trap wine_session_end EXIT

  # The window's programs need a display: a virtual one, on the first free number.
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  wine_session_xvfb=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  [ -s "$display_file" ] || { echo "wine-session: Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(head -n1 "$display_file")"
  export DISPLAY
  rm -f "$display_file"

  echo "== Wine prefix $WINEPREFIX"
  timeout 300 wineboot --init </dev/null >/dev/null 2>&1
  # Without this wait an out-of-process COM activation later in the session hangs for minutes.
  timeout 120 wineserver -w
  # A crashing program must fail, not end with exit code 0 through Wine's debugger.
  timeout 120 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /d '' /f </dev/null >/dev/null 2>&1
  timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1
  # Chinese text in controls, menus and title bars, and a virtual desktop (there is no window
  # manager): without it no window has a title bar and every DestroyWindow waits.
  timeout 120 wine regedit /S "$(winepath -w "$(dirname "${BASH_SOURCE[0]}")/wine/chinese-desktop.reg")" \
    </dev/null >/dev/null 2>&1
  timeout 120 wineserver -w
}

wine_session_end() {
  timeout 60 wineserver -k >/dev/null 2>&1 || true
  [ -z "${wine_session_xvfb:-}" ] || kill "$wine_session_xvfb" 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
