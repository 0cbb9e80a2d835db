#!/bin/bash
# A supplier set chosen through ..\config\donnees.ini under the product's
# window: "Lire les données" brings up the drive chooser with the first
# candidate, the local folder ..\import, selected, and the FTP candidate
# listed without its user and password; "Valider" opens the file
# picker there, whose grid lists the sub-folders [LOT1] and [LOT2] and the
# file AUTRE.CYB. A click on [LOT1] walks into it (the up row "<-" and the
# six files of the set); a click on JOURNAL.CYB selects its row and puts the
# name into the name field; "Valider" goes on with the run, which converts
# the set and ends with "FIN NORMALE". Screenshots are kept.
#
# Usage (inside xvfb-run):
#   source_choice.sh PROGRAM TEXT_PICTURE SET_GENERATOR ARTIFACT_FOLDER
set -u
# shellcheck source=gui_lib.sh
source "$(dirname "$0")/gui_lib.sh"
gui_init "$1" "$2" "$4"
generator=$3
artifacts=$gui_artifacts

subscribers=3000
root="$gui_workspace/set"
python3 "$generator" "$root" --subscribers "$subscribers" || fail "cannot generate the set"
import="$root/import"
mkdir -p "$import/LOT1" "$import/LOT2"
mv "$import"/*.CYB "$import/LOT1/"
cp "$import/LOT1/JOURNAL.CYB" "$import/LOT2/"
printf 'autre\r\n' >"$import/AUTRE.CYB"
printf 'CYB\r\n..\\import\r\n\r\nftp://lecteur:secret@127.0.0.1/in/\r\n' >"$root/config/donnees.ini"

# The file picker: a grid of rows 16 pixels high under an 18-pixel header,
# the name of each row drawn at 2 pixels from its top left corner.
grid_line=200,200,255
selected=180,180,255

# The tops of the grid's rows in picture $1, found from the lines under them.
row_tops() {
    convert "$1" -crop 1x290+100+0 +repage -depth 8 txt:- |
        awk -F'[ ,:]+' -v line="($grid_line)" '$0 ~ line { print $2 }' |
        awk 'BEGIN { top = 18 } { print top; top = $1 + 1 }'
}

# Checks that the rows of the grid in picture $1 show the names given after
# it, in that order, and no more rows; sets tops to the tops of the rows.
# Names that differ in one character match each other's pictures nearly as
# well as their own: each row must match its own name better than any other
# name of the list.
check_rows() {
    local picture=$1
    shift
    mapfile -t tops < <(row_tops "$picture")
    [ "${#tops[@]}" -eq $# ] ||
        fail "$(basename "$picture"): ${#tops[@]} rows in the grid, expected $# ($*)"
    local names=() name
    for name in "$@"; do [ "$name" = "<-" ] || names+=("$name"); done
    local i=0 scores
    for name in "$@"; do
        if [ "$name" = "<-" ]; then
            is_up_row "$picture" "${tops[i]}" || fail "$(basename "$picture"): row $((i + 1)) is not the up row"
        else
            mapfile -t scores < <(gui_text_scores "$picture" 2 $((tops[i] + 2)) "${names[@]}")
            echo "$(basename "$picture") row $((i + 1)): $name; ${names[*]}: ${scores[*]%% @*}"
            printf '%s\n' "${scores[@]%% *}" | awk -v own="$(own_index "$name" "${names[@]}")" '
                { score[NR - 1] = $1 }
                END {
                    if (NR == 0 || score[own] < 0.8) exit 1
                    for (i in score) if (i != own && score[i] >= score[own]) exit 1
                }' || fail "$(basename "$picture"): row $((i + 1)) does not show $name"
        fi
        i=$((i + 1))
    done
}

# The index of $1 among the names given after it.
own_index() {
    local wanted=$1 index=0
    shift
    for name in "$@"; do
        [ "$name" = "$wanted" ] && echo $index && return
        index=$((index + 1))
    done
}

# The two strokes of "<-" are too few pixels to be matched as a text: the up
# row is the row whose name cell holds a dark mark within its first 16
# pixels, and nothing dark further on.
is_up_row() {
    local mark rest
    mark=$(dark_share "$1" "16x12+0+$(($2 + 2))")
    rest=$(dark_share "$1" "584x12+16+$(($2 + 2))")
    echo "$(basename "$1") up row: dark share $mark in the mark, $rest after it"
    awk -v m="$mark" -v r="$rest" 'BEGIN { exit !(m > 0.02 && r == 0) }'
}

# The share of dark pixels in region $2 of picture $1.
dark_share() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 50% -negate -format '%[fx:mean]' info:
}

# The drop-down list of a combo box: a window of the program's own name,
# taller than the 10-pixel one that GTK keeps out of the screen.
wait_for_list() {
    local id size
    for _ in $(seq 1 50); do
        for id in $(xdotool search --onlyvisible --name '^quervane$' 2>/dev/null); do
            [ "$(xdotool getwindowname "$id")" = quervane ] || continue
            size=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: [0-9]*x//p')
            if [ "${size:-0}" -gt 20 ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

gui_start_program "$root/work"
window=$(gui_wait_for_window "Quervane") || fail "no window titled Quervane"
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
sleep 0.5
gui_click "$window" 220 117 # Lire les données

# The drive chooser, its first candidate selected.
chooser=$(gui_wait_for_window "Choix du chemin de lecture de la base") ||
    fail "no drive chooser after Lire les données"
# The chooser starts in its list, whose text is selected: End leaves the
# text unselected, as the screenshot compares it.
xdotool windowfocus --sync "$chooser" key End
gui_wait_for_text "$chooser" "$artifacts/drive_chooser.png" 42 38 "..\\import" ||
    fail "the chooser does not show ..\\import selected"
# Its list: the FTP candidate is shown without its user and password.
xdotool windowfocus --sync "$chooser"
gui_click "$chooser" 647 44 # the list's arrow
list=$(wait_for_list) || fail "no list after a click on the arrow of the chooser"
gui_wait_for_text "$list" "$artifacts/drive_chooser_list.png" 8 37 "ftp://127.0.0.1/in/"
mapfile -t scores < <(gui_text_scores "$artifacts/drive_chooser_list.png" 8 37 \
    "ftp://127.0.0.1/in/" "ftp://lecteur:secret@127.0.0.1/in/")
echo "second candidate: ftp://127.0.0.1/in/ ${scores[0]}, with the password ${scores[1]}"
awk -v s="${scores[0]%% *}" -v o="${scores[1]%% *}" 'BEGIN { exit !(s >= 0.8 && o < s) }' ||
    fail "drive_chooser_list.png: the second candidate is not shown as ftp://127.0.0.1/in/"
xdotool key Escape
gui_wait_until_gone "$list" || fail "the chooser's list stayed after Escape"
gui_click "$chooser" 412 117 # Valider (250, 65, 50 x 14 units)
gui_wait_until_gone "$chooser" || fail "the chooser stayed after Valider"

# The file picker in ..\import\: two folders, then the file.
picker=$(gui_wait_for_window "Sélection de titre à importer") ||
    fail "no file picker after the chooser"
shot="$artifacts/picker_start.png"
gui_wait_for_text "$picker" "$shot" 2 20 "[LOT1]" || fail "picker_start.png: no [LOT1] in the first row"
check_rows "$shot" "[LOT1]" "[LOT2]" "AUTRE.CYB"
gui_shows_text "$shot" 4 298 "..\\import\\" || fail "picker_start.png: the path line does not show ..\\import\\"

# Into LOT1.
xdotool windowfocus --sync "$picker"
gui_click "$picker" 100 $((tops[0] + 8))
shot="$artifacts/picker_lot1.png"
gui_wait_for_text "$picker" "$shot" 2 36 EDITION.CYB ||
    fail "picker_lot1.png: the files of LOT1 did not come after the click on [LOT1]"
check_rows "$shot" "<-" EDITION.CYB JOURNAL.CYB ROUTAGE.CYB SAC.CYB TITRE.CYB VOITURE.CYB
gui_shows_text "$shot" 4 298 "..\\import\\LOT1\\" ||
    fail "picker_lot1.png: the path line does not show ..\\import\\LOT1\\"

# JOURNAL.CYB, the third row: its cells take the selection colour and the
# name field shows it.
journal_top=${tops[2]}
gui_click "$picker" 100 $((journal_top + 8))
shot="$artifacts/picker_picked.png"
for _ in $(seq 1 50); do
    gui_shot "$picker" "$shot"
    [ "$(gui_pixel "$shot" 300 $((journal_top + 8)))" = "$selected" ] && break
    sleep 0.2
done
for x in 300 440 595; do # beyond the texts of the three cells
    [ "$(gui_pixel "$shot" $x $((journal_top + 8)))" = "$selected" ] ||
        fail "picker_picked.png: the JOURNAL.CYB row is not selected at x $x"
done
[ "$(gui_pixel "$shot" 300 $((tops[1] + 8)))" = 255,255,255 ] ||
    fail "picker_picked.png: the EDITION.CYB row is not white"
gui_shows_text "$shot" 156 338 JOURNAL.CYB || fail "picker_picked.png: the name field does not show JOURNAL.CYB"

gui_click "$picker" 585 336 # Valider (365, 200, 50 x 14 units)
gui_wait_until_gone "$picker" || fail "the picker stayed after Valider"

# The run goes on with the set of LOT1 to its end.
shot="$artifacts/finished.png"
finished=no
start=$SECONDS
while ((SECONDS - start < 30)); do
    gui_program_runs || fail "the program ended during the run"
    gui_shot "$window" "$shot"
    if gui_shows_text "$shot" 27 54 "FIN NORMALE"; then
        finished=yes
        break
    fi
    sleep 0.2
done
[ "$finished" = yes ] || fail "no FIN NORMALE after the choice (finished.png)"
records=$(wc -l <"$root/data/BC.JO") || fail "no BC.JO in data/"
[ "$records" -eq "$subscribers" ] || fail "BC.JO holds $records records, expected $subscribers"

gui_quit_with_ok "$window"
echo "PASS: set chosen in the drive chooser and the file picker, then converted"
