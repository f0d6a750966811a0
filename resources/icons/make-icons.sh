#!/bin/sh
# Draws the program's own link icons (32 x 32, transparent background) with ImageMagick.
# The PNG files are kept in the repository; run this only to change the artwork.
set -e
cd "$(dirname "$0")"
out() { convert "$@" -strip -define png:exclude-chunks=date,time "PNG32:$LAST"; }

# Web link: two overlapping blue rings.
LAST=Link.png
out -size 32x32 xc:none -fill none -strokewidth 3 \
    -stroke '#1f5fd6' -draw 'ellipse 11,17 8,7 0,360' \
    -stroke '#3c8cf0' -draw 'ellipse 21,15 8,7 0,360'

# E-mail: an envelope with a red stamp.
LAST=email.png
out -size 32x32 xc:none -stroke black -strokewidth 1 \
    -fill white -draw 'rectangle 1,7 30,26' \
    -fill none -draw 'polyline 1,7 15,18 30,7' \
    -stroke '#a00000' -fill '#d02020' -draw 'rectangle 23,9 28,14'

# Broken link: a grey sheet crossed out in red.
LAST=BrokenLink.png
out -size 32x32 xc:none -stroke '#606060' -strokewidth 1 -fill '#f2f2f2' \
    -draw 'rectangle 6,2 25,29' \
    -stroke '#d01010' -strokewidth 4 -draw 'line 4,4 27,27' -draw 'line 27,4 4,27'
