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

# A dump on one line, for the cases below to grep: Qt writes a value a line,
# and no JSON string holds a raw line break.
flat() { sed 's/^ *//' | tr -d '\n'; }
first_op() { grep -o '"ops": \[{[^}]*}'; } # an operation holds no nested object
values() { # of the names given, the first value of each, in the order given
  local json name
  json=$(cat)
  for name in "$@"; do
    grep -o "\"$name\": \(\"[^\"]*\"\|\[[^]]*\]\|[^,}]*\)" <<< "$json" | head -n 1 | cut -d' ' -f2-
  done | paste -sd' '
}

while IFS='|' read -r description markup point expected; do
  expect "$description" "$expected" "$(echo "$markup" | "$view" --metrics fixed --hit "$point" -)"
done << 'CASES'
hit on the anchor|a <A href="x">link</A>|20,7|{"index":1,"name":"x","rect":[13,0,37,14],"result":true}
hit beside it|a <A href="x">link</A>|2,7|{"index":-1,"name":"","rect":null,"result":false}
hit on an anchor without href|<A>x</A>|3,7|{"index":1,"name":"","rect":[1,0,7,14],"result":true}
CASES

while IFS='|' read -r description markup options names expected; do
  # shellcheck disable=SC2086
  expect "$description" "$expected" \
    "$(echo "$markup" | "$view" --metrics fixed $options --dump - | flat | first_op | values $names)"
done << 'CASES'
dump shows rotation and pen|<R a="90">x||orientation pen pen_width level|900 "none" 0 0
dump shows a rule's pen|<HR>||pen pen_width level|"000000" 1 0
dump shows a run's level|שלום||text level|"שלום" 1
a right-to-left paragraph starts at the right|Hi|--direction rtl|rect|[388,0,400,14]
hover index styles one anchor|<A href="a">1</A><A href="b">2</A>|--hover-index 2|style|"-"
CASES
expect "dump header" '36 14 1 "a link"' \
  "$(echo 'a <A href="x">link</A>' | "$view" --metrics fixed --dump - | flat | values max_width total_height anchor_count plain_text)"
expect "a whole dump, escapes included" '{
    "anchor_count": 0,
    "max_width": 18,
    "ops": [
        {
            "brush": "none",
            "color": "000000",
            "face": "Mono",
            "kind": "text",
            "level": 0,
            "orientation": 0,
            "pen": "none",
            "pen_width": 0,
            "rect": [
                1,
                0,
                400,
                14
            ],
            "size": 9,
            "style": "-",
            "text": "\"x\u0001"
        }
    ],
    "plain_text": "\"x\u0001",
    "total_height": 14
}' "$(printf '"x\001\n' | "$view" --metrics fixed --font Mono,9 --dump -)"
expect "an unknown direction is refused" 'lumetta-view: --direction: expected auto, ltr or rtl, not '"'"'up'"'"'' \
  "$(echo 'x' | "$view" --direction up --dump - 2>&1)"
expect "get over split lines" "Yes" "$("$view" --get backup "$samples/todo.markup")"
expect "get decodes what set encodes" 'BeOS <5> & "x"' \
  "$("$view" --set 'os=BeOS <5> & "x"' "$samples/todo.markup" | "$view" --get os -)"
expect "set rewrites one value" '<LI>Prepare meeting with <U><A href="contact">Ann</A></U>' \
  "$("$view" --set contact=Ann "$samples/todo.markup" | sed -n 12p)"
expect "set keeps every line" 14 "$("$view" --set contact=Ann "$samples/todo.markup" | wc -l)"
expect "set and get keep the bytes they are given" "$(printf 'a\351b')" \
  "$("$view" --set "os=$(printf 'a\351b')" "$samples/todo.markup" | "$view" --get os -)"

expect "version" "lumetta-view $version" "$("$view" --version)"
expect "version needs no display" "lumetta-view $version" "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$view" --version)"

"$view" --get nothing "$samples/todo.markup" > /dev/null 2>&1
expect "get of a missing name" 1 $?
"$view" --set nothing=1 "$samples/todo.markup" > /dev/null 2>&1
expect "set of a missing name" 1 $?
for bad in "--bogus" "--width x --dump" "--hit 1 --dump" "--dump /nonexistent" "--metrics gdi --dump" \
  "--dump --width" "--dump a b" "--scale 0 --dump"; do
  # shellcheck disable=SC2086
  err=$("$view" $bad 2>&1 < /dev/null > /dev/null)
  status=$?
  expect "bad input: $bad" "2 1" "$status $(printf '%s\n' "$err" | wc -l)"
done

png=$(mktemp -u --suffix=.png)
tall=$(printf '<BR>%.0s' $(seq 80000))
for case in "tall|1120000|400|1|$tall" "wide|1000001|1000001|1|x" "wide when scaled|1000002|500001|2|x"; do
  IFS='|' read -r name size width scale markup <<< "$case"
  err=$(echo "$markup" | "$view" --metrics fixed --width "$width" --scale "$scale" --png "$png" - 2>&1 > /dev/null)
  status=$?
  expect "png too $name is refused" "2 1 no" \
    "$status $(grep -c "^lumetta-view: cannot write $png: .*$size.* pixels" <<< "$err") $([ -e "$png" ] && echo yes || echo no)"
done

png=$(mktemp --suffix=.png)
png_size() { od -An -tu4 --endian=big -j16 -N8 "$1" | xargs; } # the header's width and height
"$view" --width 385 --png "$png" "$samples/todo.markup"
expect "png written" "PNG" "$(head -c 4 "$png" | tail -c 3)"
read -r width height <<< "$(png_size "$png")"
"$view" --width 385 --scale 2 --png "$png" "$samples/todo.markup"
expect "png at scale 2 has twice the pixels a side" "$((width * 2)) $((height * 2))" "$(png_size "$png")"
rm -f "$png"

echo "$failures failed"
[ "$failures" -eq 0 ]
