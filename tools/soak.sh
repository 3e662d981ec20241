#!/usr/bin/env bash
# Soak tool for Nimbara (not a test): runs the viewer on a generated phantom under its own
# Xvfb for a while and feeds it random input through xdotool - pointer moves, drags with
# every button in the four views and the editor strip, the wheel, panel controls, typed
# spinner values, keys, the Screenshot button, and now and then a file or colour dialog that
# is cancelled. Every 10 seconds it prints the program's resident memory. It fails when the
# program dies, stops redrawing, reports a sanitizer error, grows by more than the limit after
# its first minute, does not show a dialog it was asked for, writes no picture for the
# Screenshot button, or does not exit cleanly on Escape at the end. The panel's rows come from
# the panel's own table (enum PanelRow in app/ControlPanel.h of this repository).
#
# Usage: tools/soak.sh [--binary PATH] [--minutes N] [--growth-mb M]
#   --binary PATH   the nimbara binary (default: build/nimbara of this repository); its folder
#                   must hold vertex.sh, fragment.sh and nimbara-phantom
#   --minutes N     how long to send input (default 10)
#   --growth-mb M   allowed RSS growth after the first minute, MB, decimals allowed (default 64)
# Needs: bash, coreutils, grep, sed, xvfb (Xvfb), xdotool; no window manager (its own Xvfb).
set -euo pipefail

SCRIPT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO_ROOT=$(dirname "$SCRIPT_DIR")

BINARY="$REPO_ROOT/build/nimbara"
MINUTES=10
GROWTH_MB=64

SCREEN_W=1280 SCREEN_H=1024
WINDOW_X=500 WINDOW_Y=250  # where the main window is put: dialogs open at 0,0 and stick out
SAMPLE_SECONDS=10          # RSS sample period
STALL_SECONDS=20           # no new frame-rate output for this long: not redrawing
DIALOG_WAIT_SECONDS=15     # for a dialog to appear (GTK's first start is slow under load)
SCREENSHOT_WAIT_SECONDS=15 # for the Screenshot button's picture to be written
PAUSE=0.02                 # between actions

# State, for the summary and the clean-up.
WORK="" XVFB_PID="" PROGRAM_PID="" WINDOW=""
START=0 ACTIONS=0 XDOTOOL_FAILURES=0 DIALOGS=0 SCREENSHOTS=0 BUTTON_SCREENSHOTS=0
ASKED=() # dialogs opened on purpose, by their index in DIALOG_ASKS
RSS_ONE_MINUTE="" RSS_LAST="" LAST_OUT_SIZE=0 LAST_GROWTH=0 LAST_CHECK=0 FINISHED=0
PX=0 PY=0 # the last point chosen by point_in

usage() {
    sed -n '12,17p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    exit 2
}

parse_args() {
    while (($# > 0)); do
        case "$1" in
            --binary) BINARY=${2:?--binary needs a path}; shift 2 ;;
            --minutes) MINUTES=${2:?--minutes needs a number}; shift 2 ;;
            --growth-mb) GROWTH_MB=${2:?--growth-mb needs a number}; shift 2 ;;
            -h|--help) usage ;;
            *) echo "soak: unknown argument '$1'" >&2; usage ;;
        esac
    done
    [[ $MINUTES =~ ^[1-9][0-9]*$ ]] || { echo "soak: --minutes must be a whole number >= 1" >&2; exit 2; }
    [[ $GROWTH_MB =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "soak: --growth-mb must be a number" >&2; exit 2; }
    BINARY=$(readlink -f "$BINARY")
    [[ -x $BINARY ]] || { echo "soak: no executable '$BINARY'" >&2; exit 2; }
}

# MB (with optional decimals) to kB, in integers.
mb_to_kb() {
    local whole=${1%%.*} fraction=000
    if [[ $1 == *.* ]]; then
        fraction="${1#*.}000"
    fi
    echo $((10#$whole * 1024 + 10#${fraction:0:3} * 1024 / 1000))
}

# kB as "123456 kB (120.6 MB)", with a plus sign when asked.
show_kb() {
    local kb=$1 sign=""
    if ((kb < 0)); then sign="-"; kb=$((-kb)); elif [[ ${2:-} == signed ]]; then sign="+"; fi
    echo "$sign$kb kB ($sign$((kb / 1024)).$((kb % 1024 * 10 / 1024)) MB)"
}

# Sleeps without starting a process: a read that times out on a FIFO nobody writes to.
nap() { read -r -t "$1" -u "$NAP_FD" || true; }

log() { printf '[%4ds] %s\n' $((SECONDS - START)) "$*"; }

# Random numbers without a subshell (bash's RANDOM in the parent): into REPLY.
rnd() { REPLY=$((RANDOM % $1)); }                   # 0 .. n-1
between() { REPLY=$(($1 + RANDOM % ($2 - $1 + 1))); } # lo .. hi
pick() { shift $((RANDOM % $#)); REPLY=$1; }        # one of the arguments

# ---------------------------------------------------------------------------------------
# Start-up and clean-up

cleanup() {
    local pid
    for pid in "$PROGRAM_PID" "$XVFB_PID"; do
        [[ -n $pid ]] || continue
        kill "$pid" 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.3
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    PROGRAM_PID="" XVFB_PID=""
    if [[ -n $WORK && -d $WORK ]]; then
        rm -rf "$WORK"
    fi
}

make_work_dir() {
    local dir
    dir=$(dirname "$BINARY")
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/nimbara-soak.XXXXXX")
    cp "$dir/vertex.sh" "$dir/fragment.sh" "$WORK/"
    "$dir/nimbara-phantom" "$WORK/phantom.dat" 64 >"$WORK/phantom.log" 2>&1 ||
        die "could not write the phantom with $dir/nimbara-phantom"
}

# Xvfb picks a free display itself and writes its number to the given descriptor.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset \
        3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local display=""
    for _ in $(seq 100); do
        display=$(tr -dc '0-9' <"$WORK/display" 2>/dev/null || true)
        [[ -n $display ]] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n $display ]] || die "Xvfb did not start: $(tail -n 3 "$WORK/xvfb.log")"
    export DISPLAY=":$display"
    log "Xvfb on display $DISPLAY (pid $XVFB_PID)"
}

start_program() {
    # As on a bare machine: no session bus (the program keeps GTK's settings in memory then).
    # A sanitizer build runs as scripts/sanitize.sh runs the processes with a GL window: every
    # report ends it, but leaks are not looked for at exit, when Mesa has unloaded its driver
    # and what the driver keeps can no longer be told from anything else.
    (cd "$WORK" && unset DBUS_SESSION_BUS_ADDRESS GSETTINGS_BACKEND && NO_AT_BRIDGE=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:strict_string_checks=1}:detect_leaks=0" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}" \
        exec "$BINARY" -datafile phantom.dat >"$WORK/stdout" 2>"$WORK/stderr") &
    PROGRAM_PID=$!
    log "started $BINARY (pid $PROGRAM_PID) in $WORK"
}

wait_for_window() {
    local seconds=60 end
    end=$((SECONDS + seconds))
    while ((SECONDS < end)); do
        program_alive || die_dead
        WINDOW=$(timeout 5 xdotool search --onlyvisible --name '^Volume Visualisation' 2>/dev/null | head -n 1 || true)
        [[ -n $WINDOW ]] && break
        sleep 0.2
    done
    [[ -n $WINDOW ]] || die "no window 'Volume Visualisation' within $seconds s"
    while ((SECONDS < end)) && ! grep -q 'frames/second' "$WORK/stdout"; do
        program_alive || die_dead
        sleep 0.2
    done
    grep -q 'frames/second' "$WORK/stdout" || die "no frame-rate line within $seconds s"
    timeout 5 xdotool windowmove "$WINDOW" "$WINDOW_X" "$WINDOW_Y" || true
    sleep 0.5
    read_layout
    log "window $WINDOW: ${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y; drawing area ${DRAW_W}x${WIN_H}"
}

# A window's geometry into X, Y, WIDTH, HEIGHT (the caller makes them local).
window_geometry() {
    local shell
    shell=$(timeout 5 xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
    eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=-?[0-9]+$' <<<"$shell")"
}

# The window's geometry and, from it, the view layout: the drawing area left of the panel,
# four views in a 2x2 grid on its upper four fifths, the editor strip below.
read_layout() {
    local X Y WIDTH HEIGHT
    window_geometry "$WINDOW" || die "cannot read the window's geometry"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
    DRAW_W=$((WIN_W - PANEL_WIDTH))
    VIEWS_H=$((WIN_H * 4 / 5))
    local half_w=$((DRAW_W / 2)) half_h=$((VIEWS_H / 2))
    # Regions as "x0 x1 y0 y1", window pixels, a little inside each view's frame.
    REGIONS=(
        "3 $((half_w - 5)) 3 $((half_h - 5))"                               # 0 TOP
        "$((half_w + 5)) $((DRAW_W - 3)) 3 $((half_h - 5))"                 # 1 3D VIEW
        "3 $((half_w - 5)) $((half_h + 5)) $((VIEWS_H - 3))"                # 2 SIDE
        "$((half_w + 5)) $((DRAW_W - 3)) $((half_h + 5)) $((VIEWS_H - 3))"  # 3 FRONT
        "3 $((DRAW_W - 3)) $((VIEWS_H + 3)) $((WIN_H - 3))"                 # 4 editor strip
    )
    STRIP=4
    # The strip's plot area, where transfer-function points live.
    PLOT_X0=10 PLOT_X1=$((DRAW_W - 10)) PLOT_Y0=$((VIEWS_H + 10)) PLOT_Y1=$((WIN_H - 11))
}

# ---------------------------------------------------------------------------------------
# Health checks

program_alive() {
    local state=""
    [[ -n $PROGRAM_PID && -r /proc/$PROGRAM_PID/stat ]] || return 1
    read -r _ _ state _ <"/proc/$PROGRAM_PID/stat" 2>/dev/null || return 1
    [[ $state != Z && $state != X ]]
}

rss_kb() {
    local line
    while read -r line; do
        if [[ $line == VmRSS:* ]]; then
            line=${line//[^0-9]/}
            echo "${line:-0}"
            return 0
        fi
    done <"/proc/$PROGRAM_PID/status" 2>/dev/null || true
    echo 0
}

check_sanitizers() {
    local report
    report=$(grep -m 1 -E 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$WORK/stderr" 2>/dev/null || true)
    [[ -z $report ]] || die "sanitizer report on stderr: $report"
}

# Stdout grows while the program draws: a file gets its frame-rate line at most once a second,
# far more often than STALL_SECONDS. A dialog blocks the main loop, so the clock restarts after
# each one (mark_redrawing).
check_redrawing() {
    local size
    size=$(stat -c %s "$WORK/stdout")
    if ((size != LAST_OUT_SIZE)); then
        LAST_OUT_SIZE=$size
        LAST_GROWTH=$SECONDS
    elif ((SECONDS - LAST_GROWTH > STALL_SECONDS)); then
        die "the program stopped redrawing: stdout has not grown for $((SECONDS - LAST_GROWTH)) s (no dialog open)"
    fi
}

mark_redrawing() {
    LAST_OUT_SIZE=$(stat -c %s "$WORK/stdout")
    LAST_GROWTH=$SECONDS
}

# Once a second: alive, still drawing, no dialog left open.
check_health() {
    program_alive || die_dead
    if ((SECONDS != LAST_CHECK)); then
        LAST_CHECK=$SECONDS
        close_dialogs
        check_redrawing
    fi
}

sample() {
    RSS_LAST=$(rss_kb)
    local line
    line="RSS $(show_kb "$RSS_LAST"), actions $ACTIONS"
    if [[ -z $RSS_ONE_MINUTE ]] && ((SECONDS - START >= 60)); then
        RSS_ONE_MINUTE=$RSS_LAST
        line+=" <- after the first minute"
    elif [[ -n $RSS_ONE_MINUTE ]]; then
        line+=", growth $(show_kb $((RSS_LAST - RSS_ONE_MINUTE)) signed)"
    fi
    log "$line"
    count_screenshots
    check_sanitizers
    if [[ -n $RSS_ONE_MINUTE ]] && ((RSS_LAST - RSS_ONE_MINUTE > GROWTH_KB)); then
        die "RSS grew by $(show_kb $((RSS_LAST - RSS_ONE_MINUTE))) after the first minute, more than the limit $(show_kb "$GROWTH_KB")"
    fi
}

# Screenshots land in the working folder; count them and remove them, so a long soak does
# not fill the disk (the program takes the first free number again).
count_screenshots() {
    local file
    for file in "$WORK"/Nimbara[0-9]*.png; do
        [[ -e $file ]] || continue
        SCREENSHOTS=$((SCREENSHOTS + 1))
        rm -f "$file"
    done
}

# Presses "Screenshot" and waits for the picture: the program names it on stdout ("- Saving
# screenshot to '<name>' ...", after a frame-rate line that ends in a carriage return, not a
# line end) and writes it into its working folder. None within the wait fails the soak: the
# button does not take screenshots.
act_screenshot() {
    local pattern=".*- Saving screenshot to '\\([^']*\\)' \\.\\.\\.\$" before name="" end
    count_screenshots # earlier ones (CTRL+G) out of the way
    before=$(grep -c "$pattern" "$WORK/stdout" || true)
    panel_button ScreenshotButton
    end=$((SECONDS + SCREENSHOT_WAIT_SECONDS + 1))
    while ((SECONDS < end)); do
        name=$(sed -n "s/$pattern/\\1/p" "$WORK/stdout" | sed -n "$((before + 1))p")
        [[ -n $name && -e $WORK/$name ]] && break
        program_alive || die_dead
        sleep 0.2
    done
    [[ -n $name && -e $WORK/$name ]] ||
        die "the Screenshot button wrote no picture within $SCREENSHOT_WAIT_SECONDS s${name:+ ('$name' announced, not written)}"
    BUTTON_SCREENSHOTS=$((BUTTON_SCREENSHOTS + 1))
    log "the Screenshot button wrote $name"
    count_screenshots
    mark_redrawing
}

# ---------------------------------------------------------------------------------------
# Input

# One bounded xdotool call; a failure is logged and counted, not fatal (the health checks
# judge the program).
xdo() {
    local rc=0
    timeout 5 xdotool "$@" >/dev/null 2>>"$WORK/xdotool.err" || rc=$?
    if ((rc != 0)); then
        XDOTOOL_FAILURES=$((XDOTOOL_FAILURES + 1))
        echo "[$((SECONDS - START))s] exit $rc: xdotool $*" >>"$WORK/xdotool.failures"
        # A drag cut short must not leave a button or a key down.
        timeout 5 xdotool mouseup 1 mouseup 2 mouseup 3 keyup ctrl >/dev/null 2>&1 || true
    fi
}

# Window pixels to screen pixels, kept on the screen, into PX, PY (xdotool takes no negative
# window-relative positions).
to_screen() {
    PX=$((WIN_X + $1)) PY=$((WIN_Y + $2))
    ((PX < 0)) && PX=0
    ((PY < 0)) && PY=0
    ((PX >= SCREEN_W)) && PX=$((SCREEN_W - 1))
    ((PY >= SCREEN_H)) && PY=$((SCREEN_H - 1))
    return 0
}

# A random point in region n of REGIONS (0..4), into PX, PY.
point_in() {
    local x0 x1 y0 y1
    read -r x0 x1 y0 y1 <<<"${REGIONS[$1]}"
    between "$x0" "$x1"; PX=$REPLY
    between "$y0" "$y1"; PY=$REPLY
}

# The panel's geometry, read from its own headers: PanelRow names to rows, the rows' heights
# (as panelRowHeight() gives them: separators lower, the measurement list two rows), the space
# above the first row, the panel's width. A name the soak uses that the table lacks
# stops it before it starts.
declare -A PANEL_ROW=() PANEL_ROW_TOP=()
PANEL_ROW_ORDER=()
SCROLLBAR_ROWS=(TopSliceScrollbar SideSliceScrollbar FrontSliceScrollbar SampleRateScrollbar)
SPINNER_ROWS=(TopSliceSpinner SideSliceSpinner FrontSliceSpinner SampleRateSpinner)
RADIO_ROWS=(AdditiveRadio MaximumIntensityRadio)
CHECKBOX_ROWS=(ShadingCheckbox ClippingCheckbox)
# Buttons, each pressed on purpose; random clicks stay above them all, as they open dialogs.
BUTTON_ROWS=(LoadTransferfunctionButton SaveTransferfunctionButton OpenButton ScreenshotButton)
SPINNER_TEXT_X=99 SPINNER_DOWN_X=150 SPINNER_UP_X=171 # text field 59..139, arrows 19 wide

panel_table_error() { echo "soak: FAILED: the panel's row table: $*" >&2; exit 2; }

# The value of "const int NAME = <number>;" in a header.
header_constant() {
    local value
    value=$(sed -n "s/^[[:space:]]*const int $2[[:space:]]*=[[:space:]]*\([0-9][0-9]*\)[[:space:]]*;.*/\1/p" "$1")
    [[ -n $value ]] || panel_table_error "no 'const int $2 = <number>;' in $1"
    echo "$value"
}

read_panel_table() {
    local header="$REPO_ROOT/app/ControlPanel.h" body entry name next=0 missing=()
    [[ -r $header ]] || panel_table_error "cannot read $header"
    # The enum's body with comments and line ends gone, split at the commas.
    body=$(sed -n '/enum PanelRow[[:space:]]*{/,/}/p' "$header" | sed 's://.*$::' | tr '\n' ' ')
    [[ $body == *'{'*'}'* ]] || panel_table_error "no 'enum PanelRow { ... }' in $header"
    body=${body#*\{}
    body=${body%%\}*}
    local entries
    IFS=, read -ra entries <<<"$body"
    for entry in "${entries[@]}"; do
        entry=${entry//[[:space:]]/}
        [[ -n $entry ]] || continue
        [[ $entry =~ ^([A-Za-z_][A-Za-z0-9_]*)(=([0-9]+))?$ ]] ||
            panel_table_error "cannot read the entry '$entry' of enum PanelRow in $header"
        name=${BASH_REMATCH[1]}
        [[ -z ${BASH_REMATCH[3]} ]] || next=${BASH_REMATCH[3]}
        PANEL_ROW[$name]=$next
        PANEL_ROW_ORDER+=("$name")
        next=$((next + 1))
    done
    for name in "${SCROLLBAR_ROWS[@]}" "${SPINNER_ROWS[@]}" "${RADIO_ROWS[@]}" \
        "${CHECKBOX_ROWS[@]}" "${BUTTON_ROWS[@]}"; do
        [[ -n ${PANEL_ROW[$name]:-} ]] || missing+=("$name")
    done
    local IFS=,
    ((${#missing[@]} == 0)) ||
        panel_table_error "enum PanelRow in $header has no${missing[*]/#/ } (rows the soak clicks)"
    PANEL_ROW_HEIGHT=$(header_constant "$header" PANEL_ROW_HEIGHT) || exit 2
    SEPARATOR_ROW_HEIGHT=$(header_constant "$header" SEPARATOR_ROW_HEIGHT) || exit 2
    PANEL_TOP=$(header_constant "$header" PANEL_TOP) || exit 2
    PANEL_WIDTH=$(header_constant "$REPO_ROOT/view/ViewLayout.h" PANEL_WIDTH) || exit 2
    local y=$PANEL_TOP
    for name in "${PANEL_ROW_ORDER[@]}"; do
        PANEL_ROW_TOP[$name]=$y
        row_height "$name"
        y=$((y + REPLY))
    done
    local top=${PANEL_ROW_TOP[${BUTTON_ROWS[0]}]}
    for name in "${BUTTON_ROWS[@]}"; do
        if ((PANEL_ROW_TOP[$name] < top)); then top=${PANEL_ROW_TOP[$name]}; fi
    done
    PANEL_SAFE_BOTTOM=$((top - 1))
}

# The height of the named row, pixels, into REPLY.
row_height() {
    case $1 in
        Separator*) REPLY=$SEPARATOR_ROW_HEIGHT ;;
        MeasurementList) REPLY=$((2 * PANEL_ROW_HEIGHT)) ;;
        *) REPLY=$PANEL_ROW_HEIGHT ;;
    esac
}

# The vertical centre of the named row, pixels of the panel (as panelRowCentre()), into REPLY.
row_y() { row_height "$1"; REPLY=$((PANEL_ROW_TOP[$1] + REPLY / 2)); }

# Clicks a button of the panel (panel-relative x: its middle) by its row's name.
panel_button() { row_y "$1"; xdo mousemove --window "$WINDOW" $((DRAW_W + PANEL_WIDTH / 2)) "$REPLY" click --delay 20 1; }

act_moves() {
    local args=() i n
    between 2 6; n=$REPLY
    for ((i = 0; i < n; i++)); do
        rnd 5; point_in "$REPLY"
        args+=(mousemove --window "$WINDOW" "$PX" "$PY" sleep 0.02)
    done
    xdo "${args[@]}"
}

# A drag with button 1, 2, 3 or 1 and 3 together, in a view or the strip, in a few steps;
# it may end outside where it started (a strip point dragged far out is removed).
act_drag() {
    local region buttons b x y x1 y1 steps i args=()
    rnd 5; region=$REPLY
    rnd 7
    case $REPLY in
        0|1) buttons="1" ;; 2) buttons="2" ;; 3|4) buttons="3" ;; *) buttons="1 3" ;;
    esac
    # In the strip the right button is rarer: on a point's marker it opens the colour
    # dialog, which act_dialog opens on purpose.
    if ((region == STRIP)) && [[ $buttons == *3* ]] && ((RANDOM % 5 != 0)); then
        buttons="1"
    fi
    point_in "$region"; x=$PX y=$PY
    between -150 150; x1=$((x + REPLY))
    between -150 150; y1=$((y + REPLY))
    between 3 8; steps=$REPLY
    args=(mousemove --window "$WINDOW" "$x" "$y")
    for b in $buttons; do args+=(mousedown "$b"); done
    for ((i = 1; i <= steps; i++)); do
        to_screen $((x + (x1 - x) * i / steps)) $((y + (y1 - y) * i / steps))
        args+=(sleep 0.02 mousemove "$PX" "$PY")
    done
    for b in $buttons; do args+=(mouseup "$b"); done
    xdo "${args[@]}"
    # A right press on a transfer-function point's marker opens the colour dialog.
    if ((region == STRIP)) && [[ $buttons == *3* ]]; then
        for _ in 1 2 3 4 5; do
            [[ -z $(dialogs) ]] || break
            sleep 0.2
        done
        close_dialogs
    fi
}

act_wheel() {
    local button args=() i n
    rnd 5; point_in "$REPLY"
    rnd 2; button=$((4 + REPLY))
    between 1 6; n=$REPLY
    args=(mousemove --window "$WINDOW" "$PX" "$PY")
    for ((i = 0; i < n; i++)); do args+=(click --delay 20 "$button"); done
    xdo "${args[@]}"
}

# Something on the panel: a scrollbar clicked or dragged, a spinner arrow clicked or held
# (it repeats), a radio button, a checkbox, a click or the wheel anywhere above the
# transfer-function buttons.
act_panel() {
    local x y x1 y1 x2 y2
    rnd 7
    case $REPLY in
        0) between 10 $((PANEL_WIDTH - 11)); x=$((DRAW_W + REPLY)); pick "${SCROLLBAR_ROWS[@]}"; row_y "$REPLY"; y=$REPLY
           xdo mousemove --window "$WINDOW" "$x" "$y" click --delay 20 1 ;;
        1) between 10 $((PANEL_WIDTH - 11)); x=$((DRAW_W + REPLY)); pick "${SCROLLBAR_ROWS[@]}"; row_y "$REPLY"; y=$REPLY
           between -40 $((PANEL_WIDTH + 40)); x1=$((DRAW_W + REPLY)); between -30 30; y1=$((y + REPLY))
           between -40 $((PANEL_WIDTH + 40)); x2=$((DRAW_W + REPLY)); between -30 30; y2=$((y + REPLY))
           xdo mousemove --window "$WINDOW" "$x" "$y" mousedown 1 \
               sleep 0.05 mousemove --window "$WINDOW" "$x1" "$y1" \
               sleep 0.05 mousemove --window "$WINDOW" "$x2" "$y2" mouseup 1 ;;
        2) pick $SPINNER_DOWN_X $SPINNER_UP_X; x=$((DRAW_W + REPLY))
           pick "${SPINNER_ROWS[@]}"; row_y "$REPLY"; y=$REPLY
           between 1 9
           if ((REPLY <= 3)); then
               xdo mousemove --window "$WINDOW" "$x" "$y" mousedown 1 sleep "0.$REPLY" mouseup 1
           else
               xdo mousemove --window "$WINDOW" "$x" "$y" click --delay 20 1
           fi ;;
        3) between 15 150; x=$((DRAW_W + REPLY)); pick "${RADIO_ROWS[@]}"; row_y "$REPLY"; y=$REPLY
           xdo mousemove --window "$WINDOW" "$x" "$y" click --delay 20 1 ;;
        4) pick "${CHECKBOX_ROWS[@]}"; row_y "$REPLY"
           xdo mousemove --window "$WINDOW" $((DRAW_W + PANEL_WIDTH / 2)) "$REPLY" click --delay 20 1 ;;
        5) between 0 $((PANEL_WIDTH - 1)); x=$((DRAW_W + REPLY)); between 0 "$PANEL_SAFE_BOTTOM"; y=$REPLY
           xdo mousemove --window "$WINDOW" "$x" "$y" click --delay 20 1 ;;
        *) between 0 $((PANEL_WIDTH - 1)); x=$((DRAW_W + REPLY)); between 0 "$PANEL_SAFE_BOTTOM"; y=$REPLY
           rnd 2; xdo mousemove --window "$WINDOW" "$x" "$y" click --delay 20 $((4 + REPLY)) ;;
    esac
}

# Random text for a spinner's field, into REPLY: huge, tiny, negative, malformed, letters,
# longer than the field's 31 characters.
random_text() {
    local i s=""
    rnd 4
    case $REPLY in
        0) REPLY="$RANDOM$RANDOM$RANDOM" ;;
        1) for ((i = 0; i < 40; i++)); do s+=$((RANDOM % 10)); done; REPLY=$s ;;
        *) pick 1e308 -1e308 1e-400 99999999999999999999 -2147483649 4294967296 -0 0.5 .5 \
               1.000001 -1 1000 10 5 2e9 abc xyz 1e 1e+ -- ++1 . - e 1.2.3 nan inf 0x10 1/0 '2*3' ;;
    esac
}

# Click into a spinner's field (it selects all), select all again, type, Enter.
act_type_spinner() {
    local y
    pick "${SPINNER_ROWS[@]}"; row_y "$REPLY"; y=$REPLY
    random_text
    xdo mousemove --window "$WINDOW" $((DRAW_W + SPINNER_TEXT_X)) "$y" click --delay 20 1 sleep 0.1 key ctrl+a \
        type --delay 15 -- "$REPLY"
    xdo key Return
}

# Keys for the view under the pointer: blank (enlarge / restore), 'a' (clipping plane), and
# rarely CTRL+G (screenshot). Never Escape: it quits.
act_key() {
    local key
    rnd 4; point_in "$REPLY"
    rnd 10
    case $REPLY in
        0) key=ctrl+g ;; 1|2|3|4) key=space ;; *) key=a ;;
    esac
    xdo mousemove --window "$WINDOW" "$PX" "$PY" key "$key"
}

random_action() {
    rnd 100
    if ((REPLY < 12)); then act_moves
    elif ((REPLY < 42)); then act_drag
    elif ((REPLY < 57)); then act_wheel
    elif ((REPLY < 77)); then act_panel
    elif ((REPLY < 85)); then act_type_spinner
    elif ((REPLY < 99)); then act_key
    else act_screenshot
    fi
    ACTIONS=$((ACTIONS + 1))
}

# ---------------------------------------------------------------------------------------
# Dialogs

# Shown windows other than the main one: the program's GTK dialogs (nothing else runs on
# this display).
dialogs() {
    timeout 5 xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$WINDOW" || true
}

dialog_open() {
    local list
    list=$(dialogs)
    grep -qx "$1" <<<"$list"
}

# Waits up to n seconds for a dialog to show; false if none does.
wait_for_dialog() {
    local end=$((SECONDS + $1 + 1)) # whole seconds: at least n
    while ((SECONDS < end)); do
        [[ -n $(dialogs) ]] && return 0
        program_alive || die_dead
        sleep 0.2
    done
    return 1
}

# A point "x y" (screen) inside the dialog but off the main window, so that an Escape that
# comes late goes to the root window rather than quitting the program; empty if none.
safe_point() {
    local X Y WIDTH HEIGHT x y
    window_geometry "$1" || return 0
    for x in $((X + 20)) $((X + WIDTH - 20)); do
        for y in $((Y + 20)) $((Y + HEIGHT - 20)); do
            if ((x >= 0 && y >= 0 && x < SCREEN_W && y < SCREEN_H)) &&
               ! ((x >= WIN_X - 5 && x < WIN_X + WIN_W + 5 && y >= WIN_Y - 5 && y < WIN_Y + WIN_H + 5)); then
                echo "$x $y"
                return 0
            fi
        done
    done
}

# Cancels a dialog with Escape, sent with the pointer over it (GTK takes keys once the
# pointer's arrival is handled) at a point off the main window.
cancel_dialog() {
    local dialog=$1 name point x y
    name=$(timeout 5 xdotool getwindowname "$dialog" 2>/dev/null || echo '?')
    for _ in 1 2 3 4 5; do
        point=$(safe_point "$dialog")
        if [[ -z $point ]]; then
            # Without a window manager the dialog can be moved to the screen's corner.
            xdo windowmove "$dialog" 0 0
            sleep 0.3
            point=$(safe_point "$dialog")
        fi
        if ! dialog_open "$dialog"; then
            break
        fi
        [[ -n $point ]] || die "dialog '$name' has no point off the main window to send Escape to"
        read -r x y <<<"$point"
        xdo mousemove "$x" "$y"
        sleep 0.5
        xdo key Escape
        for _ in $(seq 20); do
            dialog_open "$dialog" || break 2
            sleep 0.2
        done
        program_alive || die_dead
    done
    if dialog_open "$dialog"; then
        die "dialog '$name' did not close on Escape"
    fi
    DIALOGS=$((DIALOGS + 1))
    log "dialog '$name' opened and cancelled"
}

# Cancels any dialog that is open, then restarts the redraw clock.
close_dialogs() {
    local dialog found=0
    for dialog in $(dialogs); do
        found=1
        cancel_dialog "$dialog"
    done
    if ((found)); then
        mark_redrawing
    fi
}

# Opens a dialog on purpose, each kind in turn: "Open...", "Load"/"Save Transferfunction", or
# the colour dialog by a right press on a transfer-function point added there first. The
# dialog must show, under its title, within the wait.
DIALOG_ASKS=('"Open..."' '"Load Transferfunction"' '"Save Transferfunction"'
             "a right press on a new transfer-function point")
DIALOG_TITLES=(Open Open Save Colour)
DIALOG_TURN=$RANDOM
act_dialog() {
    local x y kind what title dialog found=""
    DIALOG_TURN=$((DIALOG_TURN + 1))
    kind=$((DIALOG_TURN % ${#DIALOG_ASKS[@]}))
    what=${DIALOG_ASKS[$kind]} title=${DIALOG_TITLES[$kind]}
    case $kind in
        0) panel_button OpenButton ;;
        1) panel_button LoadTransferfunctionButton ;;
        2) panel_button SaveTransferfunctionButton ;;
        *) between $((PLOT_X0 + 20)) $((PLOT_X1 - 20)); x=$REPLY
           between $((PLOT_Y0 + 10)) $((PLOT_Y1 - 10)); y=$REPLY
           xdo mousemove --window "$WINDOW" "$x" "$y" click --delay 20 1 sleep 0.3 click --delay 20 3 ;;
    esac
    ACTIONS=$((ACTIONS + 1))
    wait_for_dialog "$DIALOG_WAIT_SECONDS" ||
        die "no dialog appeared within $DIALOG_WAIT_SECONDS s after $what${x:+ at $x,$y}"
    for dialog in $(dialogs); do
        [[ $(timeout 5 xdotool getwindowname "$dialog" 2>/dev/null) == "$title" ]] && found=$dialog
    done
    [[ -n $found ]] || die "$what opened no dialog '$title' but: $(dialog_names)"
    log "$what opened the dialog '$title'"
    ASKED[$kind]=$((${ASKED[$kind]:-0} + 1))
    close_dialogs
}

# The titles of the dialogs shown, quoted, for a message.
dialog_names() {
    local dialog names=""
    for dialog in $(dialogs); do
        names+="'$(timeout 5 xdotool getwindowname "$dialog" 2>/dev/null || echo '?')' "
    done
    echo "${names% }"
}

# ---------------------------------------------------------------------------------------
# The end

die_dead() {
    local rc=0 how
    wait "$PROGRAM_PID" 2>/dev/null || rc=$?
    PROGRAM_PID=""
    if ((rc > 128)); then how="killed by signal $((rc - 128))"; else how="exit code $rc"; fi
    die "the program died ($how)"
}

# Escape with the pointer over the 3D view ends the program; it must exit with 0. A dialog
# that was still on its way would take the Escape, so it is cancelled and Escape sent again.
close_program() {
    local try rc=0 end
    for try in 1 2 3; do
        sleep 1
        close_dialogs
        point_in 1
        xdo mousemove --window "$WINDOW" "$PX" "$PY" sleep 0.2 key Escape
        end=$((SECONDS + 10))
        while ((SECONDS < end)) && program_alive; do sleep 0.2; done
        program_alive || break
        log "still running $((SECONDS - end + 10)) s after Escape $try; dialogs open: $(dialogs | wc -l)"
    done
    if program_alive; then
        die "the program did not exit after Escape (3 tries)"
    fi
    wait "$PROGRAM_PID" 2>/dev/null || rc=$?
    PROGRAM_PID=""
    ((rc == 0)) || die "the program exited with code $rc after Escape"
    grep -q -- '- Main loop terminated.' "$WORK/stdout" || die "no '- Main loop terminated.' on stdout"
    check_sanitizers # a report from its shutdown
    log "the program exited with 0 after Escape $try"
}

show_stderr() {
    if [[ -z $WORK || ! -s $WORK/stderr ]]; then
        echo "program stderr:     (empty)"
        return 0
    fi
    echo "program stderr:     $(wc -l <"$WORK/stderr") lines; distinct ones, most frequent first:"
    sort "$WORK/stderr" | uniq -c | sort -rn | head -n 40 | sed 's/^/    /' || true
}

show_xdotool_failures() {
    [[ -n $WORK && -s $WORK/xdotool.failures ]] || return 0
    echo "xdotool failures (first 5):"
    head -n 5 "$WORK/xdotool.failures" | cut -c 1-200 | sed 's/^/    /' || true
}

summary() {
    local verdict=$1 seconds growth="n/a"
    seconds=$((SECONDS - START))
    if [[ -n $RSS_ONE_MINUTE && -n $RSS_LAST ]]; then
        growth="$(show_kb $((RSS_LAST - RSS_ONE_MINUTE)) signed) (limit $(show_kb "$GROWTH_KB"))"
    fi
    echo "---- soak summary"
    echo "minutes run:        $((seconds / 60)).$((seconds % 60 * 10 / 60)) ($seconds s of input; $MINUTES min asked)"
    echo "actions sent:       $ACTIONS (xdotool failures $XDOTOOL_FAILURES, dialogs cancelled $DIALOGS, screenshots $SCREENSHOTS)"
    local kind
    for kind in "${!DIALOG_ASKS[@]}"; do
        echo "dialogs asked for:  ${ASKED[$kind]:-0} by ${DIALOG_ASKS[$kind]}"
    done
    echo "Screenshot button:  $BUTTON_SCREENSHOTS pictures written"
    echo "RSS after 1 minute: ${RSS_ONE_MINUTE:+$(show_kb "$RSS_ONE_MINUTE")}"
    echo "RSS at the end:     ${RSS_LAST:+$(show_kb "$RSS_LAST")}"
    echo "growth:             $growth"
    show_xdotool_failures
    show_stderr
    echo "$verdict"
}

die() {
    echo "soak: FAILED: $*"
    if [[ -n $PROGRAM_PID ]] && program_alive; then
        RSS_LAST=$(rss_kb)
    fi
    if ((FINISHED == 0)); then
        FINISHED=1
        summary "soak failed"
    fi
    exit 1
}

# ---------------------------------------------------------------------------------------

main() {
    parse_args "$@"
    read_panel_table
    GROWTH_KB=$(mb_to_kb "$GROWTH_MB")
    START=$SECONDS
    trap cleanup EXIT
    trap 'echo "soak: interrupted"; exit 130' INT TERM
    log "soak of $BINARY for $MINUTES min, growth limit $(show_kb "$GROWTH_KB") after the first minute"
    make_work_dir
    mkfifo "$WORK/nap"
    exec {NAP_FD}<>"$WORK/nap"
    start_xvfb
    start_program
    wait_for_window

    START=$SECONDS
    mark_redrawing
    RSS_LAST=$(rss_kb)
    log "input starts; RSS $(show_kb "$RSS_LAST")"
    local end=$((START + MINUTES * 60)) next_sample=$((START + SAMPLE_SECONDS)) next_dialog
    between 10 30; next_dialog=$((START + REPLY))
    while ((SECONDS < end)); do
        if ((SECONDS >= next_dialog)); then
            act_dialog
            between 15 40; next_dialog=$((SECONDS + REPLY))
        else
            random_action
        fi
        check_health
        if ((SECONDS >= next_sample)); then
            sample
            next_sample=$((next_sample + SAMPLE_SECONDS))
        fi
        nap "$PAUSE"
    done
    if ((SECONDS >= next_sample - SAMPLE_SECONDS + 1)); then
        sample # unless one was taken this very second
    fi
    [[ -n $RSS_ONE_MINUTE ]] || RSS_ONE_MINUTE=$RSS_LAST
    close_program
    FINISHED=1
    summary "soak passed"
}

main "$@"
