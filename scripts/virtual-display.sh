# Sourced by scripts/test-windows and scripts/windows-screenshots: starts a
# virtual display (Xvfb, which picks a free display number and writes it to
# a file) and sets TALVIK_WINE_DISPLAY to it and display_pid to its process;
# leaves both empty, saying why, where it cannot. The caller stops it by
# that PID.
display_pid=
TALVIK_WINE_DISPLAY=
start_virtual_display() {
  if ! command -v Xvfb >/dev/null; then
    echo "No Xvfb: $1"
    return 0
  fi
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1400x800x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  display_pid=$!
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  if [ -s "$number_file" ]; then
    TALVIK_WINE_DISPLAY=":$(head -n 1 "$number_file")"
    export TALVIK_WINE_DISPLAY
    echo "Virtual display $TALVIK_WINE_DISPLAY started (Xvfb, PID $display_pid)"
  else
    echo "The virtual display did not start: $1"
  fi
  rm -f "$number_file"
}
