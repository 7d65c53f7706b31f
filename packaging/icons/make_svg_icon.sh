#!/bin/sh
# Draws the scalable application icon (zelvane.svg beside this script): the same ring core with
# its copper winding and two leads as the program's 48-pixel icon, on a 48-unit canvas.
# Needs only awk. The SVG is committed; run this only to change the artwork.
set -eu
cd "$(dirname "$0")"

awk -v n=11 -v ww=1.7 'BEGIN {
    S = 48; c = S / 2; pi = atan2(0, -1)
    R = S * 0.40; r = S * 0.19; mid = (R + r) / 2; band = R - r
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">"
    print "  <title>Zelvane</title>"
    # The ring: a yellow band with a light top and a darker rim, the colours of the -26 mix.
    printf "  <g fill=\"none\">\n"
    printf "    <circle cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" stroke=\"#d9b22a\" stroke-width=\"%.3f\"/>\n", c, c, mid, band
    a0 = 200 * pi / 180; a1 = 340 * pi / 180
    printf "    <path d=\"M %.3f %.3f A %.3f %.3f 0 0 1 %.3f %.3f\" stroke=\"#f4dc73\" stroke-width=\"%.3f\"/>\n", \
        c + mid * cos(a0), c + mid * sin(a0), mid, mid, c + mid * cos(a1), c + mid * sin(a1), band * 0.35
    printf "    <circle cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" stroke=\"#6b4e0c\" stroke-width=\"0.9\"/>\n", c, c, R
    printf "    <circle cx=\"%.3f\" cy=\"%.3f\" r=\"%.3f\" stroke=\"#6b4e0c\" stroke-width=\"0.9\"/>\n", c, c, r
    printf "  </g>\n"
    # The turns: copper across the band, each with a dark edge and a light streak.
    printf "  <g fill=\"none\">\n"
    for (i = 0; i < n; i++) {
        a = -pi / 2 + (i + 0.5) * 2 * pi / (n + 1.2) + 0.35
        wire(c + (r - 0.6) * cos(a), c + (r - 0.6) * sin(a), c + (R + 0.9) * cos(a), c + (R + 0.9) * sin(a), 1)
    }
    # The two leads leave the winding at the bottom.
    for (j = 0; j < 2; j++) {
        a = (j == 0) ? pi / 2 + 0.45 : pi / 2 - 0.75
        x1 = c + R * cos(a); y1 = c + R * sin(a)
        wire(x1, y1, x1 + (j == 0 ? -1 : 1) * S * 0.06, S - 1, 0)
    }
    printf "  </g>\n"
    print "</svg>"
}
function wire(x1, y1, x2, y2, streak) {
    line(x1, y1, x2, y2, "#7a3a0e", ww + 1)
    line(x1, y1, x2, y2, "#d7813a", ww)
    if (streak) line(x1, y1, x2, y2, "#f6c08a", ww * 0.3)
}
function line(x1, y1, x2, y2, colour, width) {
    printf "    <line x1=\"%.3f\" y1=\"%.3f\" x2=\"%.3f\" y2=\"%.3f\" stroke=\"%s\" stroke-width=\"%.3f\"/>\n", \
        x1, y1, x2, y2, colour, width
}' > zelvane.svg
