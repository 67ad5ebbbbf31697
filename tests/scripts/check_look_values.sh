#!/bin/sh
# The look's values are spelled in one place each: colour values ("#rrggbb")
# only in src/core/colors.h, the font families only in src/core/fonts.h.
# Anything else under src that spells one is listed and the check fails.
src=${1:?usage: check_look_values.sh SOURCE_FOLDER}
status=0

colours=$(grep -rnE '#[0-9a-fA-F]{6}\b' "$src" | grep -v "^$src/core/colors.h:")
if [ -n "$colours" ]; then
    echo "Colour values outside core/colors.h (name them there):"
    echo "$colours"
    status=1
fi

families=$(grep -rnE "[\"'](Segoe UI|Arial)[\\\\]?[\"']" "$src" | grep -v "^$src/core/fonts.h:")
if [ -n "$families" ]; then
    echo "Font families outside core/fonts.h (use page_font or font_css):"
    echo "$families"
    status=1
fi
exit $status
