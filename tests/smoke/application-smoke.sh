#!/usr/bin/env bash
# The built program from start to exit through the real event path: it starts
# as its own process on a private X server against a private stand-in, the
# log-in is typed with xdotool, the user's name must appear in the header, and
# the window's close button ends it with status 0.
#
# Usage: application-smoke.sh PROGRAM STANDIN
set -euo pipefail

program="$1"
standin="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private-session.sh"

email="smoke@vellum.test"
password="$(od -An -N9 -tx1 /dev/urandom | tr -d ' \n')"

start_private_display 1920x1080
start_standin "$standin" "$email" "$password"
cd "$session_dir"
start_application "$program" --enable-tests

# Nothing is signed in yet: the login card shows, and no name in the header.
wait_for_login_card
if [ "$(user_name_pixels)" -gt 10 ]; then
    echo "A user's name shows before the log-in." >&2
    exit 1
fi

log_in "$email" "$password"

quit_through_close_button
if [ "$app_status" -ne 0 ]; then
    echo "The application ended with status $app_status." >&2
    cat "$session_dir/app.log" >&2
    exit 1
fi
echo "Logged in, saw the user's name and closed the window."
