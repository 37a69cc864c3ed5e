#!/bin/sh
# Regenerates every PNG under images/ from its SVG source.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -eu
cd "$(dirname "$0")/images"

# The background is drawn over the workspace as an opaque 24-bit tile.
BACKGROUND_FILL='#2f6b45'

for svg in [0-9][0-9]-*.svg; do
  rsvg-convert -w 16 -h 16 "$svg" -o "${svg%.svg}.png"
done

rsvg-convert -w 76 -h 76 background.svg -o background.tmp.png
convert background.tmp.png -background "$BACKGROUND_FILL" -flatten -alpha off \
  -strip PNG24:background.png
rm -f background.tmp.png

rsvg-convert -w 96 -h 96 about.svg -o about.png

# The program icon in the sizes the desktop's icon theme looks for.
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" tumbel.svg -o "tumbel-$size.png"
done

# Drop timestamps and other chunks so that an unchanged picture renders
# to identical bytes and does not show up as a change in version control.
for png in [0-9][0-9]-*.png about.png tumbel-*.png; do
  convert "$png" -strip "PNG32:$png"
done
