#!/bin/sh
# Draws the application icon, a powdered-iron ring core with a copper winding and two leads,
# at 16, 32 and 48 pixels (zelva-16.png, zelva-32.png, zelva-48.png beside this script).
# Each size is drawn eight times larger and scaled down; smaller sizes get fewer, thicker turns.
# Needs ImageMagick's convert. The PNGs are committed; run this only to change the artwork.
set -eu
cd "$(dirname "$0")"

draw() {  # draw SIZE TURNS WIRE_WIDTH
    size=$1 turns=$2 wire=$3
    awk -v s="$size" -v n="$turns" -v ww="$wire" 'BEGIN {
        k = 8; S = s * k; c = S / 2; pi = atan2(0, -1)
        R = S * 0.40; r = S * 0.19; mid = (R + r) / 2; band = R - r
        # The ring: a yellow band with a darker rim, the colours of the -26 mix.
        printf "-fill none -stroke \047#d9b22a\047 -strokewidth %f -draw \"circle %f,%f %f,%f\" ", band, c, c, c + mid, c
        printf "-stroke \047#f4dc73\047 -strokewidth %f -draw \"arc %f,%f %f,%f 200,340\" ", band * 0.35, c - mid, c - mid, c + mid, c + mid
        printf "-stroke \047#6b4e0c\047 -strokewidth %f -draw \"circle %f,%f %f,%f\" ", k * 0.9, c, c, c + R, c
        printf "-draw \"circle %f,%f %f,%f\" ", c, c, c + r, c
        # The turns: copper across the band, each with a light streak.
        for (i = 0; i < n; i++) {
            a = -pi / 2 + (i + 0.5) * 2 * pi / (n + 1.2) + 0.35
            x1 = c + (r - k * 0.6) * cos(a); y1 = c + (r - k * 0.6) * sin(a)
            x2 = c + (R + k * 0.9) * cos(a); y2 = c + (R + k * 0.9) * sin(a)
            printf "-stroke \047#7a3a0e\047 -strokewidth %f -draw \"line %f,%f %f,%f\" ", ww * k + k, x1, y1, x2, y2
            printf "-stroke \047#d7813a\047 -strokewidth %f -draw \"line %f,%f %f,%f\" ", ww * k, x1, y1, x2, y2
            printf "-stroke \047#f6c08a\047 -strokewidth %f -draw \"line %f,%f %f,%f\" ", ww * k * 0.3, x1, y1, x2, y2
        }
        # The two leads leave the winding at the bottom.
        for (j = 0; j < 2; j++) {
            a = (j == 0) ? pi / 2 + 0.45 : pi / 2 - 0.75
            x1 = c + R * cos(a); y1 = c + R * sin(a)
            x2 = x1 + (j == 0 ? -1 : 1) * S * 0.06; y2 = S - k
            printf "-stroke \047#7a3a0e\047 -strokewidth %f -draw \"line %f,%f %f,%f\" ", ww * k + k, x1, y1, x2, y2
            printf "-stroke \047#d7813a\047 -strokewidth %f -draw \"line %f,%f %f,%f\" ", ww * k, x1, y1, x2, y2
        }
    }' > "draw-$size.args"
    eval convert -size "$((size * 8))x$((size * 8))" xc:none $(cat "draw-$size.args") \
        -filter Lanczos -resize "${size}x${size}" -strip "PNG32:zelva-$size.png"
    rm -f "draw-$size.args"
}

draw 16 4 2.2
draw 32 8 1.6
draw 48 11 1.7
