#!/usr/bin/env bash
# Installs Velmora for the current user, under XDG_DATA_HOME (default ~/.local/share): the
# desktop entry, the project file type (application/x-velmora-project, "*.vmra") and the
# icon, and makes Velmora the type's default application.
#   scripts/install-desktop.sh [--uninstall]
# --uninstall takes all of it away again. VELMORA_BIN names the built velmora the entry
# starts; otherwise a Release build is made in build-release/ when it has none.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

TYPE="application/x-velmora-project"
DATA_HOME="${XDG_DATA_HOME:-$HOME/.local/share}"
CONFIG_HOME="${XDG_CONFIG_HOME:-$HOME/.config}"
APPS="$DATA_HOME/applications"
MIME="$DATA_HOME/mime"
ICONS="$DATA_HOME/icons/hicolor/scalable/apps"

need() {
  if ! command -v "$1" >/dev/null; then
    echo "install-desktop: $1 is missing (scripts/deps.sh installs it)" >&2
    exit 1
  fi
}
need update-mime-database
need update-desktop-database
need xdg-mime

# Removes `folder` and its parents up to DATA_HOME while they are empty.
prune() {
  local folder="$1"
  while [ "$folder" != "$DATA_HOME" ] && [ -d "$folder" ] && [ -z "$(ls -A "$folder")" ]; do
    rmdir "$folder"
    folder="$(dirname "$folder")"
  done
}

uninstall() {
  rm -f "$APPS/velmora.desktop" "$MIME/packages/velmora-mime.xml" "$ICONS/velmora.svg"
  if [ -d "$MIME/packages" ] && [ -n "$(ls -A "$MIME/packages")" ]; then
    update-mime-database "$MIME"
  elif [ -d "$MIME" ]; then
    # No type of the user's is left: the database made from ours goes with it.
    rm -rf "$MIME"
  fi
  if [ -d "$APPS" ]; then
    if ls "$APPS"/*.desktop >/dev/null 2>&1; then
      update-desktop-database "$APPS"
    else
      rm -f "$APPS/mimeinfo.cache"
    fi
  fi
  local list="$CONFIG_HOME/mimeapps.list"
  if [ -f "$list" ]; then
    sed -i -e "\\|^$TYPE=velmora.desktop;\\?\$|d" "$list"
    # A list holding only its section headers is ours too.
    if ! grep -qvE '^(\[.*\])?[[:space:]]*$' "$list"; then rm -f "$list"; fi
  fi
  prune "$APPS"
  prune "$ICONS"
}

if [ "${1:-}" = "--uninstall" ]; then
  uninstall
  echo "install-desktop: Velmora removed from $DATA_HOME"
  exit 0
fi

if [ -z "${VELMORA_BIN:-}" ]; then
  VELMORA_BIN="$ROOT/build-release/velmora"
  if [ ! -x "$VELMORA_BIN" ]; then
    bash "$ROOT/scripts/deps.sh"
    build_tree "$ROOT/build-release" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
  fi
fi
BIN="$(realpath "$VELMORA_BIN")"
if [ ! -x "$BIN" ]; then
  echo "install-desktop: $VELMORA_BIN is not a program" >&2
  exit 1
fi
# The entry's Exec line takes the path quoted; characters the desktop entry format would
# read as its own (quotes, "$", "`", "\", "%", line breaks) are refused rather than escaped.
case "$BIN" in
  *[\"\$\`\\%]* | *$'\n'*)
    echo "install-desktop: the program's path has characters a desktop entry cannot carry: $BIN" >&2
    exit 1
    ;;
esac

mkdir -p "$APPS" "$MIME/packages" "$ICONS"
while IFS= read -r line; do
  if [ "$line" = "Exec=velmora %f" ]; then line="Exec=\"$BIN\" %f"; fi
  printf '%s\n' "$line"
done <"$ROOT/Data/Desktop/velmora.desktop" >"$APPS/velmora.desktop"
cp "$ROOT/Data/Desktop/velmora-mime.xml" "$MIME/packages/velmora-mime.xml"
cp "$ROOT/Data/Desktop/velmora.svg" "$ICONS/velmora.svg"
update-mime-database "$MIME"
update-desktop-database "$APPS"
XDG_CONFIG_HOME="$CONFIG_HOME" xdg-mime default velmora.desktop "$TYPE"
echo "install-desktop: Velmora installed in $DATA_HOME (default application of $TYPE)"
