# Sourced by scripts/screenshots and the application's smoke test: runs the
# built program on an X server of its own, in a temporary HOME, against a
# private stand-in of the service, and drives it with xdotool.
#
# Nothing here reads or changes another display: Xvfb picks a free display
# number itself (-displayfd) and DISPLAY is set only for this shell.

session_dir="$(mktemp -d)"
chmod 700 "$session_dir"
session_pids=()

stop_private_session()
{
    local i
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        kill "${session_pids[$i]}" 2>/dev/null || true
        wait "${session_pids[$i]}" 2>/dev/null || true
    done
    rm -rf "$session_dir"
}
trap stop_private_session EXIT

# Waits up to ten seconds for a file to have content.
wait_for_file()
{
    local i
    for i in $(seq 1 500); do
        [ -s "$1" ] && return 0
        sleep 0.02
    done
    echo "$2" >&2
    return 1
}

# start_private_display WIDTHxHEIGHT
start_private_display()
{
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1x24" 3> "$session_dir/display" 2> "$session_dir/xvfb.log" &
    session_pids+=($!)
    wait_for_file "$session_dir/display" "Xvfb did not start." || return 1
    export DISPLAY=":$(head -n 1 "$session_dir/display")"
}

# start_standin STANDIN_BINARY EMAIL PASSWORD: sets service_url.
start_standin()
{
    (umask 077 && printf '%s:%s\n' "$2" "$3" > "$session_dir/accounts")
    local options=()
    if "$1" --help 2>&1 | grep -q -- --control-secret-file; then
        options+=(--control-secret-file "$session_dir/control-secret")
    fi
    "$1" --port 0 --port-file "$session_dir/port" --exit-with-parent \
        --accounts-file "$session_dir/accounts" "${options[@]}" > "$session_dir/standin.log" 2>&1 &
    session_pids+=($!)
    wait_for_file "$session_dir/port" "The local service stand-in did not start." || return 1
    rm -f "$session_dir/accounts"
    service_url="http://127.0.0.1:$(cat "$session_dir/port")/"
}

# start_application PROGRAM [ARGUMENTS...]: in a fresh HOME; sets app_pid,
# window and the window's window_x, window_y, window_width, window_height.
start_application()
{
    mkdir -p "$session_dir/home"
    HOME="$session_dir/home" VELLUM_SERVICE_URL="$service_url" "$@" > "$session_dir/app.log" 2>&1 &
    app_pid=$!
    session_pids+=("$app_pid")

    window=""
    local i
    for i in $(seq 1 300); do
        window="$(xdotool search --onlyvisible --pid "$app_pid" --name '^Vellum Publisher$' 2>/dev/null | head -n 1 || true)"
        [ -n "$window" ] && break
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$window" ]; then
        echo "The application's window did not appear." >&2
        return 1
    fi

    local geometry
    geometry="$(xdotool getwindowgeometry --shell "$window")"
    window_x="$(sed -n 's/^X=//p' <<< "$geometry")"
    window_y="$(sed -n 's/^Y=//p' <<< "$geometry")"
    window_width="$(sed -n 's/^WIDTH=//p' <<< "$geometry")"
    window_height="$(sed -n 's/^HEIGHT=//p' <<< "$geometry")"

    # The content lies inside a border of 2 under a title bar of 33.
    content_width=$((window_width - 4))
    content_height=$((window_height - 37))
    centre_x=$((window_width / 2 - 1))
    centre_y=$((35 + content_height / 2))
}

# Positions are inside the window, whose size follows the screen's (1504 by
# 1017 on a 1920 by 1080 screen) and stays whatever the program's state.
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "${3:-0.5}"; }

# Types the log-in into the login view's EMAIL and PASSWORD fields (replacing
# what they hold); with "submit", also presses LOG IN.
type_login()
{
    click_at "$centre_x" $((centre_y - 20))
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 10 "$1"
    click_at "$centre_x" $((centre_y + 34))
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 10 "$2"
    [ "${3:-}" = submit ] && click_at $((centre_x + 155)) $((centre_y + 100)) 0.2
    return 0
}

# Logs in and waits for the user's name in the header. A start on a busy
# machine may still be making its pages when the first keys arrive, so the
# log-in is typed again (up to three times) until the name shows.
log_in()
{
    local attempt
    for attempt in 1 2 3; do
        type_login "$1" "$2" submit
        wait_for_user_name 10 && return 0
    done
    echo "The user's name did not appear in the header." >&2
    return 1
}

# Counts the pixels of the header's blue user name in the header's right part.
user_name_pixels()
{
    import -window root -crop "110x30+$((window_x + window_width - 182))+$((window_y + 43))" +repage -depth 8 txt:- 2>/dev/null \
        | grep -ci '#29ABE2' || true
}

# Counts the pixels of the login card's blue LOG IN button.
login_button_pixels()
{
    import -window root -crop "40x14+$((window_x + centre_x + 135))+$((window_y + centre_y + 93))" +repage -depth 8 txt:- 2>/dev/null \
        | grep -ci '#3CB0E2' || true
}

# Waits up to twenty seconds for the login card to be drawn: the view is made
# and shown, so what is checked or typed next meets it.
wait_for_login_card()
{
    local i
    for i in $(seq 1 100); do
        [ "$(login_button_pixels)" -gt 100 ] && return 0
        sleep 0.2
    done
    echo "The login card did not show." >&2
    return 1
}

# Waits up to SECONDS (twenty unless told) for the user's name in the header.
wait_for_user_name()
{
    local i
    for i in $(seq 1 $((${1:-20} * 5))); do
        [ "$(user_name_pixels)" -gt 10 ] && return 0
        sleep 0.2
    done
    return 1
}

# Clicks the window's close button, at the right end of its title bar, until
# the application ends (a click while a progress window is up is refused, as
# it is for a user), for up to twenty seconds; its exit status in app_status.
quit_through_close_button()
{
    local i
    for i in $(seq 1 200); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            app_status=0
            wait "$app_pid" || app_status=$?
            return 0
        fi
        [ $((i % 20)) -eq 1 ] && xdotool mousemove --window "$window" $((window_width - 25)) 18 click 1 2>/dev/null
        sleep 0.1
    done
    echo "The application did not end." >&2
    return 1
}
