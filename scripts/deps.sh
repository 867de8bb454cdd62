#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running Velmora needs.
# Idempotent: it asks apt only for what is missing, and refreshes the package lists
# once, only when something has to be installed.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev clang-format
  clang-16 libclang-rt-16-dev  # the compiler of scripts/test.sh's builds (C++20 the older clang lacks)
  lld  # the linker the build prefers (cmake/Linker.cmake): the test programs each link most of the core
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # foundation
  zlib1g-dev libzip-dev libboost-dev libprotobuf-dev protobuf-compiler
  libglu1-mesa-dev duktape-dev libicu-dev
  libsqlite3-dev  # the previous generation's favourites database
  libassimp-dev  # the model baker in Tools/ and the scene exporter's OBJ files
  # images and network
  libpng-dev libjpeg-dev libwebp-dev libcurl4-openssl-dev libssl-dev
  nlohmann-json3-dev  # the community client's JSON reader and writer
  # rendering
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-dejavu-core # text: outlines, shaping, fallback faces
  # user interface (and the property benchmark's peer)
  qt6-base-dev
  # the toolkit: SVG images, the secret store (libsecret, or OpenSSL's AES-GCM file), the
  # DejaVu fonts the text measurements are recorded with, an X server for the GL widget
  # tests, and a session bus with a keyring for the secret-store smoke test
  qt6-svg-dev libqt6opengl6-dev libsecret-1-dev libssl-dev fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth gnome-keyring dbus dbus-x11
  locales-all  # every locale built, so number tests can run under fr_FR.UTF-8
  # the toolkit's in-app web pages (browser engine) and video player (media library)
  qt6-webengine-dev qt6-multimedia-dev
  # the window program on a Wayland session, and its desktop entry and file type
  # (install-desktop.sh and its test: validation, the MIME database, the default application, gio)
  qt6-wayland desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin
  libgif-dev  # the GIF writer of the help media capture (Qt reads GIFs but writes none)
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
