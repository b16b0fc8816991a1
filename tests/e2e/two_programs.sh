#!/usr/bin/env bash
# Two copies of the program on one database, both showing the popup list
# of the same field. The first deletes an entry; the second, still showing
# the list as it was, presses Delete on the same row: nothing is removed
# and it says "The popup list has changed; nothing was deleted". In the
# end exactly that one entry is gone and both programs exit with code 0.
#
#   two_programs.sh TESSIVAR ACTDB SAMPLE.dbf OUTPUT-DIR
# Exit code 77 (skipped) while the program is not built.
set -euo pipefail
source "$(dirname "$0")/xdrive.sh"
e2e_begin "$@"

# open_region NAME: starts a copy of the program, opens the database, logs
# on and shows the popup list of Region; sets MAIN_<NAME> and POPUP_<NAME>.
open_region() {
  local name=$1 pid
  start_program "$name" "$TESSIVAR"
  pid=$(eval echo "\$PID_$name")
  WIN_PID=$pid wait_window "^ACT! Tessivar$"
  local main=$WIN
  printf -v "MAIN_$name" '%s' "$main"
  open_database "$main" "$DB"
  WIN_PID=$pid logon "Chris Hale" "demo"
  select_row "$main" 34
  WIN_PID=$pid show_popup "$main" "Region"
  printf -v "POPUP_$name" '%s' "$WIN"
  shot "popup-$name" "$WIN"
}

open_region first
open_region second

e2e_log "the first program deletes the first entry and closes its list"
delete_current "$POPUP_first"
shot popup-first-after-delete "$POPUP_first"
keys Tab Return
wait_gone "$POPUP_first"

e2e_log "the second program, showing the old list, deletes the same row"
delete_current "$POPUP_second"
WIN_PID=$PID_second wait_window "^tessivar$"
BOX=$WIN
shot message-box "$BOX"
# The box is read as a user reads it: from the screen (OCR of its picture).
read_window "$BOX" "$E2E_OUT/message-box.txt"
grep -qF "The popup list has changed; nothing was deleted" "$E2E_OUT/message-box.txt" ||
  fail "the second program did not report the changed list (box shows: $(cat "$E2E_OUT/message-box.txt"))"
activate "$BOX"
keys Return
wait_gone "$BOX"
shot popup-second-after-refusal "$POPUP_second"
activate "$POPUP_second"
keys Tab Return
wait_gone "$POPUP_second"

e2e_log "both programs exit"
for name in first second; do
  main=$(eval echo "\$MAIN_$name")
  activate "$main"
  keys alt+f x
  wait_exit "$(eval echo "\$PID_$name")"
  [ "$EXIT_CODE" = 0 ] || fail "the $name program ended with exit code $EXIT_CODE"
done

e2e_log "checks: exactly the one entry EAST of Region (id 53) is gone"
check_only_east_removed
e2e_log "passed"
