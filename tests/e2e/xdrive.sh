# Helpers of the end-to-end tests: a private X display with a window
# manager, the program started on it, and the user's side of the keyboard
# and mouse (xdotool). Nothing here calls into the program: it sees only X
# key and mouse events, as from a user. Sourced by the test scripts.
#
# Every wait is bounded. The scripts re-run themselves under `timeout`, and
# the EXIT trap ends whatever they started, so a hanging program or a lost
# window never keeps a test running.

E2E_LIMIT=${E2E_LIMIT:-110}   # seconds for a whole test script

# Runs the calling script again under a hard time limit (once).
e2e_bounded() {
  if [ -z "${E2E_INNER:-}" ]; then
    E2E_INNER=1 exec timeout -k 5 "$E2E_LIMIT" bash "$0" "$@"
  fi
}

E2E_PIDS=()
E2E_FAILED=0
E2E_SHOT=0

e2e_log() { echo "[e2e $(date +%T)] $*"; }

fail() {
  e2e_log "FAIL: $*"
  E2E_FAILED=1
  shot "failure" || true
  exit 1
}

e2e_cleanup() {
  local pid
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${E2E_PIDS[i]}
    kill "$pid" 2>/dev/null && e2e_log "stopped process $pid"
  done
  for pid in "${E2E_PIDS[@]}"; do
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  [ -n "${E2E_WORK:-}" ] && rm -rf "$E2E_WORK"
}

# e2e_setup OUTPUT_DIR: a temporary work folder, the output folder emptied.
e2e_setup() {
  E2E_OUT=$1
  rm -rf "$E2E_OUT"
  mkdir -p "$E2E_OUT"
  E2E_WORK=$(mktemp -d /tmp/tessivar-e2e.XXXXXX)
  trap e2e_cleanup EXIT
  for tool in Xvfb xdotool xwininfo xprop import convert openbox tesseract python3 unrtf; do
    command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-deps installs it)"
  done
}

# Starts Xvfb on a free display (it picks the number itself) and a window
# manager, so that windows have title bars, focus and Alt+F4 as for a user.
start_x() {
  local fifo="$E2E_WORK/display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$fifo" > "$E2E_OUT/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  local num
  read -r -t 10 num < "$fifo" || fail "Xvfb did not start"
  export DISPLAY=":$num"
  e2e_log "X display $DISPLAY"
  mkdir -p "$E2E_WORK/openbox"
  XDG_CONFIG_HOME="$E2E_WORK/openbox" openbox > "$E2E_OUT/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.1
  done
  fail "the window manager did not start"
}

# start_program NAME BINARY: runs the program in the work folder; its PID
# goes to the variable PID_<NAME>.
start_program() {
  local name=$1 binary=$2
  (cd "$E2E_WORK" && exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_WORK" "$binary" \
      > "$E2E_OUT/$name.log" 2>&1) &
  local pid=$!
  E2E_PIDS+=("$pid")
  printf -v "PID_$name" '%s' "$pid"
  e2e_log "started $name ($pid)"
}

# find_windows TITLE-REGEX: the shown windows whose title matches, of the
# process WIN_PID when that is set.
find_windows() {
  if [ -n "${WIN_PID:-}" ]; then
    xdotool search --all --onlyvisible --pid "$WIN_PID" --name "$1" 2>/dev/null || true
  else
    xdotool search --onlyvisible --name "$1" 2>/dev/null || true
  fi
}

# wait_window TITLE-REGEX [SECONDS] [NOT-THIS-ID]: sets WIN to the id of a
# shown window whose title matches (other than NOT-THIS-ID).
wait_window() {
  local title=$1 secs=${2:-15} not=${3:-}
  local end=$((SECONDS + secs)) id
  while [ $SECONDS -lt $end ]; do
    for id in $(find_windows "$title"); do
      [ "$id" != "$not" ] && { WIN=$id; return 0; }
    done
    sleep 0.1
  done
  fail "no window '$title' within $secs s"
}

# wait_gone ID [SECONDS]: the window is no longer shown.
wait_gone() {
  local id=$1 secs=${2:-15}
  local end=$((SECONDS + secs))
  while [ $SECONDS -lt $end ]; do
    xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" || return 0
    sleep 0.1
  done
  fail "window $id still shown after $secs s"
}

# no_window TITLE-REGEX: fails when such a window is shown.
no_window() {
  [ -z "$(find_windows "$1")" ] || fail "unexpected window '$1'"
}

activate() { xdotool windowactivate --sync "$1" > /dev/null 2>&1 || xdotool windowfocus --sync "$1"; }
keys() { xdotool key --delay 40 "$@"; }
type_text() { xdotool type --delay 15 "$1"; }
# click ID X Y: a left click at a point of the window's client area.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# shot NAME [ID]: a screenshot of one window (or the whole screen) into the
# output folder, numbered in the order taken.
shot() {
  E2E_SHOT=$((E2E_SHOT + 1))
  local file
  printf -v file '%s/%02d-%s.png' "$E2E_OUT" "$E2E_SHOT" "$1"
  if [ -n "${2:-}" ]; then import -window "$2" "$file" 2> /dev/null; else import -window root "$file" 2> /dev/null; fi
}

# read_window ID FILE: the text a window shows, read from its picture by
# OCR (enlarged first: the screen's small fonts read better so).
read_window() {
  import -window "$1" "$E2E_WORK/read.png" 2> /dev/null
  convert "$E2E_WORK/read.png" -resize 300% -colorspace gray "$E2E_WORK/read-big.png"
  tesseract "$E2E_WORK/read-big.png" - 2> /dev/null > "$2" || fail "tesseract cannot read window $1"
}

# colours ID X Y W H: the colours of a patch of a window, one per line.
colours() {
  import -window "$1" -crop "${4}x${5}+${2}+${3}" +repage txt:- 2> /dev/null | awk 'NR > 1 { print $3 }' | sort -u
}

# patch_sum ID X Y W H: a checksum of a patch of a window's pixels.
patch_sum() {
  import -window "$1" -crop "${4}x${5}+${2}+${3}" +repage rgb:- 2> /dev/null | md5sum | cut -d' ' -f1
}

# after_change ID X Y W H COMMAND...: runs the command (a click, keys), then
# waits until the patch shows something else: the window has answered.
after_change() {
  local id=$1 x=$2 y=$3 w=$4 h=$5
  shift 5
  local before
  before=$(patch_sum "$id" "$x" "$y" "$w" "$h")
  "$@"
  for _ in $(seq 100); do
    [ "$(patch_sum "$id" "$x" "$y" "$w" "$h")" != "$before" ] && return 0
    sleep 0.05
  done
  fail "window $id did not change after: $*"
}

# wait_exit PID [SECONDS]: waits for the process to end; sets EXIT_CODE.
wait_exit() {
  local pid=$1 secs=${2:-15}
  local end=$((SECONDS + secs))
  while [ $SECONDS -lt $end ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      EXIT_CODE=0
      wait "$pid" || EXIT_CODE=$?
      return 0
    fi
    sleep 0.1
  done
  fail "process $pid did not end within $secs s"
}

# ---- steps of the program that both tests take

# open_database MAIN PATH: File > Open, the path typed into the open dialog.
open_database() {
  activate "$1"
  keys alt+f o
  local dlg
  wait_window "^Open ACT! Database$"
  dlg=$WIN
  shot open-dialog "$dlg"
  activate "$dlg"
  type_text "$2"
  keys Return
  wait_gone "$dlg"
}

# logon USER PASSWORD [PREVIOUS-DIALOG]: answers the logon dialog (a new
# one, not PREVIOUS-DIALOG); sets WIN to the dialog's id.
logon() {
  local dlg
  wait_window "^ACT! Username and Password$" 15 "${3:-}"
  dlg=$WIN
  activate "$dlg"
  type_text "$1"
  keys Tab
  type_text "$2"
  shot logon "$dlg"
  keys Return
  wait_gone "$dlg"
  WIN=$dlg
}

# Positions in the main window's client area (the window description's
# places, below the menu bar).
MENU_BAR=19
FIRST_ROW_X=56
FIRST_ROW_Y=$((18 + 21 + 10 + MENU_BAR))
GROUP_FIELDS_X=374; GROUP_FIELDS_Y=$((222 + 12 + MENU_BAR))
USERS_X=374;        USERS_Y=$((249 + 12 + MENU_BAR))
POPUP_X=374;        POPUP_Y=$((276 + 12 + MENU_BAR))

# select_row MAIN N: clicks the first field row, then moves N rows down.
select_row() {
  activate "$1"
  click "$1" "$FIRST_ROW_X" "$FIRST_ROW_Y"
  local i
  for ((i = 0; i < $2; i++)); do xdotool key Down; done
}

# show_popup MAIN TITLE: Show Popup; sets WIN to the popup window's id.
show_popup() {
  activate "$1"
  click "$1" "$POPUP_X" "$POPUP_Y"
  wait_window "^$2\$"
}

# delete_current POPUP: Shift+Tab from the list reaches "Delete..." (out of
# sight below the window's edge), Enter presses it.
delete_current() {
  activate "$1"
  keys shift+Tab Return
}

# Fails unless the database lost exactly the popup entry EAST of Region
# (contact field 53) since before.json was dumped.
check_only_east_removed() {
  "$ACTDB" dump "$DB" > "$E2E_OUT/after.json"
  python3 - "$E2E_OUT/before.json" "$E2E_OUT/after.json" << 'PY' || fail "the database changed otherwise"
import json, sys
before, after = (json.load(open(p)) for p in sys.argv[1:3])
field = next(f for f in before["contactFields"] if f["id"] == 53)
entries = [e for e in field["popup"] if e["value"] != "EAST"]
assert len(entries) == len(field["popup"]) - 1, "no entry EAST before"
field["popup"] = entries
assert before == after, "more than the one entry changed"
PY
}

# The common start of a test, given TESSIVAR ACTDB SAMPLE.dbf OUTPUT-DIR:
# the bounded run, a skip (77) while the program is not built, the output
# folder, a copy of the sample as $DB with its dump in before.json, and the
# X display.
e2e_begin() {
  e2e_bounded "$@"
  TESSIVAR=$1 ACTDB=$2 SAMPLE=$3
  [ -x "$TESSIVAR" ] || { echo "the program $TESSIVAR is not built: skipped"; exit 77; }
  e2e_setup "$4"
  DB="$E2E_WORK/demo.dbf"
  cp "$SAMPLE" "$DB"
  "$ACTDB" dump "$DB" > "$E2E_OUT/before.json"
  start_x
}
