#!/usr/bin/env bash
# The whole program driven as a user would, under its own X display: open
# the multi-user sample, log on (a wrong password first), show a renamed
# field's popup list and delete an entry, show the group fields and the
# users, compile the report, preview it and turn a page, save it as Rich
# Text, close it and exit. Then the database must have lost exactly that
# one entry, the saved report must read back, and the program must have
# ended with exit code 0.
#
#   walkthrough.sh TESSIVAR ACTDB SAMPLE.dbf OUTPUT-DIR
# Exit code 77 (skipped) while the program is not built.
set -euo pipefail
source "$(dirname "$0")/xdrive.sh"
e2e_begin "$@"
start_program tessivar "$TESSIVAR"
wait_window "^ACT! Tessivar$"
MAIN=$WIN
shot main "$MAIN"

e2e_log "File > Open, a wrong password, then the right one"
open_database "$MAIN" "$DB"
logon "Chris Hale" "wrong"
logon "Chris Hale" "demo" "$WIN"
no_window "^ACT! Username and Password$"
shot opened "$MAIN"

e2e_log "the renamed field Region (User 4): Show Popup, Delete its first entry"
select_row "$MAIN" 34
shot region-selected "$MAIN"
show_popup "$MAIN" "Region"
POPUP=$WIN
shot popup "$POPUP"
delete_current "$POPUP"
shot popup-after-delete "$POPUP"
# From "Delete..." Tab goes to the list, where Enter presses OK.
keys Tab Return
wait_gone "$POPUP"

e2e_log "Show Group Fields, closed by the window manager's Alt+F4"
activate "$MAIN"
click "$MAIN" "$GROUP_FIELDS_X" "$GROUP_FIELDS_Y"
wait_window "^ACT! Database Group Field Definitions$"
GROUP=$WIN
shot group-fields "$GROUP"
activate "$GROUP"
keys alt+F4
wait_gone "$GROUP"

e2e_log "Show Users"
activate "$MAIN"
click "$MAIN" "$USERS_X" "$USERS_Y"
wait_window "^ACT! Users Guide$"
USERS=$WIN
shot users "$USERS"
activate "$USERS"
keys alt+F4
wait_gone "$USERS"

e2e_log "Report > Preview: compile, wait for the progress panel to go"
activate "$MAIN"
keys alt+r p
wait_window "^ACT! Field Definitions Report$"
REPORT=$WIN
# A patch of the progress panel's label row: silver while the panel shows,
# the document's white once it is hidden.
compiled=0
for _ in $(seq 150); do
  c=$(colours "$REPORT" 300 196 2 10)
  if grep -qi "#FFFFFF" <<< "$c" && ! grep -qi "#C0C0C0" <<< "$c"; then compiled=1; break; fi
  sleep 0.1
done
[ $compiled = 1 ] || fail "the report did not finish compiling"
shot report "$REPORT"

e2e_log "Print Preview from the first page, Next Page, Close Preview"
activate "$REPORT"
click "$REPORT" 300 200   # into the document
keys ctrl+Home
# The toolbar patch turns from the edit toolbar into the preview's, the
# page patch shows another page.
after_change "$REPORT" 0 0 200 70 click "$REPORT" 88 36      # edit toolbar: Print Preview
shot preview-page-1 "$REPORT"
# Read from the screen: the first page has the title and the legend, the
# next one neither.
read_window "$REPORT" "$E2E_OUT/preview-page-1.txt"
grep -q "Attribute Legend" "$E2E_OUT/preview-page-1.txt" || fail "the preview does not show the first page"
after_change "$REPORT" 40 120 500 250 click "$REPORT" 77 45  # preview toolbar: Next Page
shot preview-page-2 "$REPORT"
read_window "$REPORT" "$E2E_OUT/preview-page-2.txt"
grep -q "Attribute Legend" "$E2E_OUT/preview-page-2.txt" && fail "Next Page left the first page shown"
after_change "$REPORT" 0 0 200 70 click "$REPORT" 177 45     # preview toolbar: Close Preview
shot preview-closed "$REPORT"

e2e_log "Save as Rich Text"
RTF="$E2E_WORK/report.rtf"
click "$REPORT" 16 36     # edit toolbar: Save
wait_window "^Save As$"
SAVE=$WIN
activate "$SAVE"
shot save-dialog "$SAVE"
type_text "$RTF"
keys Return
wait_gone "$SAVE"
no_window "^tessivar$"   # no message box

e2e_log "File > Close, then File > Exit"
activate "$REPORT"
keys alt+f c
wait_gone "$REPORT"
activate "$MAIN"
shot before-exit "$MAIN"
keys alt+f x
wait_exit "$PID_tessivar"
[ "$EXIT_CODE" = 0 ] || fail "the program ended with exit code $EXIT_CODE"

e2e_log "checks: the database lost exactly the entry EAST of Region (id 53)"
check_only_east_removed

e2e_log "checks: the saved report reads back"
[ -s "$RTF" ] || fail "no report was saved"
cp "$RTF" "$E2E_OUT/report.rtf"
unrtf --text "$RTF" > "$E2E_OUT/report.txt" 2> /dev/null || fail "unrtf cannot read the report"
for want in "ACT! Definition Report - $DB" "ACT! Contact Fields Definition Report" \
            "ACT! Group Fields Definition Report" "ACT! Users Definition Report" "Region" "Chris Hale"; do
  grep -qF "$want" "$E2E_OUT/report.txt" || fail "the saved report lacks '$want'"
done
e2e_log "passed"
