#!/usr/bin/env bash
# lumetta-view from the outside: its outputs and exit statuses.
set -u
view="$1"
samples="$2"
version="$3"
export QT_QPA_PLATFORM=offscreen
failures=0

expect() { # description, expected, actual
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $3"; failures=$((failures + 1))
  fi
}

markup='a <A href="x">link</A>'
expect "hit on the anchor" '{"result": true, "name": "x", "index": 1, "rect": [13, 0, 37, 14]}' \
  "$(echo "$markup" | "$view" --metrics fixed --hit 20,7 -)"
expect "hit beside it" '{"result": false, "name": "", "index": -1, "rect": null}' \
  "$(echo "$markup" | "$view" --metrics fixed --hit 2,7 -)"
expect "hit on an anchor without href" '{"result": true, "name": "", "index": 1, "rect": [1, 0, 7, 14]}' \
  "$(echo '<A>x</A>' | "$view" --metrics fixed --hit 3,7 -)"
expect "dump shows rotation and pen" '"orientation": 900, "pen": "none", "pen_width": 0, "level": 0}' \
  "$(echo '<R a="90">x' | "$view" --metrics fixed --dump - | sed -n 2p | grep -o '"orientation.*')"
expect "dump shows a rule's pen" '"pen": "000000", "pen_width": 1, "level": 0}' \
  "$(echo '<HR>' | "$view" --metrics fixed --dump - | sed -n 2p | grep -o '"pen".*')"
expect "dump shows a run's level" '"text": "שלום", "level": 1' \
  "$(echo 'שלום' | "$view" --metrics fixed --dump - | sed -n 2p | grep -o '"text": "[^"]*"\|"level": [0-9]*' | paste -sd, | sed 's/,/, /')"
expect "a right-to-left paragraph starts at the right" '"rect": [388, 0, 400, 14]' \
  "$(echo 'Hi' | "$view" --metrics fixed --direction rtl --dump - | sed -n 2p | grep -o '"rect": \[[^]]*\]')"
expect "an unknown direction is refused" 'lumetta-view: --direction: expected auto, ltr or rtl, not '"'"'up'"'"'' \
  "$(echo 'x' | "$view" --direction up --dump - 2>&1)"
expect "dump header" '{"max_width": 36, "total_height": 14, "anchor_count": 1, "plain_text": "a link", "ops": [' \
  "$(echo "$markup" | "$view" --metrics fixed --dump - | head -n 1)"
expect "hover index styles one anchor" '"style": "-"' \
  "$(echo '<A href="a">1</A><A href="b">2</A>' | "$view" --metrics fixed --hover-index 2 --dump - | sed -n 2p | grep -o '"style": "-"')"
expect "get over split lines" "Yes" "$("$view" --get backup "$samples/todo.markup")"
expect "get decodes what set encodes" 'BeOS <5> & "x"' \
  "$("$view" --set 'os=BeOS <5> & "x"' "$samples/todo.markup" | "$view" --get os -)"
expect "set rewrites one value" '<LI>Prepare meeting with <U><A href="contact">Ann</A></U>' \
  "$("$view" --set contact=Ann "$samples/todo.markup" | sed -n 12p)"
expect "set keeps every line" 14 "$("$view" --set contact=Ann "$samples/todo.markup" | wc -l)"

expect "version" "lumetta-view $version" "$("$view" --version)"
expect "version needs no display" "lumetta-view $version" "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$view" --version)"

"$view" --get nothing "$samples/todo.markup" > /dev/null 2>&1
expect "get of a missing name" 1 $?
"$view" --set nothing=1 "$samples/todo.markup" > /dev/null 2>&1
expect "set of a missing name" 1 $?
for bad in "--bogus" "--width x --dump" "--hit 1 --dump" "--dump /nonexistent" "--metrics gdi --dump"; do
  # shellcheck disable=SC2086
  err=$("$view" $bad 2>&1 < /dev/null > /dev/null)
  status=$?
  expect "bad input: $bad" "2 1" "$status $(printf '%s\n' "$err" | wc -l)"
done

png=$(mktemp -u --suffix=.png)
tall=$(printf '<BR>%.0s' $(seq 80000))
for case in "tall|1120000|$tall" "wide|1000001|x"; do
  IFS='|' read -r name size markup <<< "$case"
  width=400; [ "$name" = wide ] && width=$size
  err=$(echo "$markup" | "$view" --metrics fixed --width "$width" --png "$png" - 2>&1 > /dev/null)
  status=$?
  expect "png too $name is refused" "2 1 no" \
    "$status $(grep -c "^lumetta-view: cannot write $png: .*$size.* pixels" <<< "$err") $([ -e "$png" ] && echo yes || echo no)"
done

png=$(mktemp --suffix=.png)
"$view" --width 385 --png "$png" "$samples/todo.markup"
expect "png written" "PNG" "$(head -c 4 "$png" | tail -c 3)"
rm -f "$png"

echo "$failures failed"
[ "$failures" -eq 0 ]
