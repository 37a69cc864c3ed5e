#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, only those missing.
# This list is the one place that says what the project needs from the system: every program
# the build and the tests call comes from a package named here (the comments name the programs),
# or from Debian's essential set.
set -euo pipefail
packages=(
  # the build and the package: cmake, cpack and ctest, ninja, the compiler, dpkg-shlibdeps;
  # CPack's Debian generator runs file on every binary
  build-essential cmake ninja-build pkg-config file
  # Qt: widgets, SQL with its SQLite driver (the course database), sound, the toolkit's own
  # translations
  qt6-base-dev libqt6sql6-sqlite qt6-multimedia-dev qt6-translations-l10n libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libqscintilla2-qt6-dev
  # Qt Charts: the progress window's plots (its CMake package wants Qt's OpenGL one)
  qt6-charts-dev libqt6opengl6-dev
  # the end-to-end tests: Xvfb, xauth, xdotool, xclip, setxkbmap and its layouts, xwininfo,
  # openbox, ImageMagick's import, convert, display and identify, the fonts shown
  xvfb xauth xdotool xclip x11-xkb-utils xkb-data x11-utils openbox imagemagick fonts-dejavu-core
  # pdftotext, pdfinfo and pdftoppm (the printing tests), desktop-file-validate (the package)
  poppler-utils desktop-file-utils
  # a sound server of the tests' own, with pactl and parec
  pulseaudio pulseaudio-utils
  # the large file of the radiogram test and the benchmarks' tables
  python3
  # the accessibility test: the AT-SPI bus and registry, its Python client, a session bus
  at-spi2-core python3-pyatspi dbus
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Through env: sudo would drop an exported variable, and debconf would ask its questions.
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
