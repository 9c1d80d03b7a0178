#!/usr/bin/env bash
# Tests the Windows installer that scripts/package-windows built from the
# Windows cross build BUILD: its tables (msiinfo), then under wine, in a
# fresh prefix of its own inside BUILD, without a display:
#   - a silent install for the user: the programs and the libraries'
#     licences in %LocalAppData%\Programs\Talvik, the Start-menu shortcut
#     where the build has the window, the Apps & features entry, no PATH
#     entry; the installed talvik-batch.exe shows the version and converts
#     a picture; a silent uninstall leaves the prefix's files and registry
#     as they were;
#   - for all users with the PATH entry: Program Files and the system's PATH;
#   - an upgrade from an older version (made from the same build) with the
#     PATH entry, which leaves one entry in Apps & features, a refused
#     downgrade, and an uninstall that again leaves nothing;
#   - where the build has the window, the installed window shows its
#     caption on a virtual display (Xvfb).
# Usage: tests/packaging/msi_test.sh BUILD PACKAGE
set -euo pipefail
build=$(realpath "$1") package=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/../.." && pwd)
"$repository/scripts/ensure-packages" msitools wixl imagemagick wine wine64 >&2

# shellcheck source=packaging/release.env.in
source "$build/packaging/release.env"
fail() { echo "FAILED: $*" >&2; exit 1; }
table() { msiinfo export "$1" "$2" | tail -n +4 | tr -d '\r'; }
has_row() { table "$1" "$2" | grep -qxF "$3" || fail "$(basename "$1"): no row \"$3\" in $2"; }

window=no
[ ! -f "$build/msi-stage/bin/talvik.exe" ] || window=yes
echo "Checking the tables of $(basename "$package") (window: $window)"
has_row "$package" Property "ProductName	Talvik"
has_row "$package" Property "ProductVersion	$version"
has_row "$package" Property "Manufacturer	$publisher"
has_row "$package" Property "ARPPRODUCTICON	talvik.ico"
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' "$repository/packaging/windows/talvik.wxs")
has_row "$package" Property "UpgradeCode	{$upgrade_code}"
# Per user: compressed, and no administrator rights asked (word count 2 + 8).
has_row "$package" _SummaryInformation "15	10"
if table "$package" Property | grep -q '^ALLUSERS'; then fail "the package sets ALLUSERS"; fi
table "$package" File | cut -f3 | grep -qx talvik-batch.exe || fail "talvik-batch.exe is not in the package"
if [ "$window" = yes ]; then
  table "$package" File | cut -f3 | grep -qx talvik.exe || fail "talvik.exe is not in the package"
  table "$package" Shortcut | grep -q $'^WindowShortcut\tProgramMenuFolder\tTalvik\t.*\ttalvik.ico\t' ||
    fail "no Start-menu shortcut with the icon"
else
  [ -z "$(table "$package" Shortcut)" ] || fail "a shortcut without the window"
fi
if table "$package" Registry | cut -f2 | grep -qvx -- -1; then fail "a registry value outside the install's scope"; fi
has_row "$package" Environment "UserPath	=-Path	[~];[INSTALLDIR]	UserPath"
has_row "$package" Environment "MachinePath	=-*Path	[~];[INSTALLDIR]	MachinePath"
table "$package" Component | grep -q $'^UserPath\t.*\tNOT ALLUSERS\t' || fail "the user's PATH entry has no condition"
table "$package" Feature | grep -q $'^PathEntry\tProgram\t.*\t1000\t' || fail "the PATH entry is not an option"
for action in RemoveExistingProducts WriteEnvironmentStrings RemoveEnvironmentStrings; do
  table "$package" InstallExecuteSequence | grep -q "^$action	" || fail "no $action in the install sequence"
done
table "$package" Upgrade | grep -q 'WIX_UPGRADE_DETECTED$' || fail "no upgrade of older versions"

# Without wine's menu builder, which would copy the Start-menu shortcut into
# the desktop's menus outside the prefix.
export WINEPREFIX=$build/msi-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
# A wine server that a stopped run left for the old prefix ends first.
[ ! -d "$WINEPREFIX" ] || "$server" -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
echo "Starting wine in $WINEPREFIX"
"$server" -p
trap '"$server" -k' EXIT
wine cmd /c exit >/dev/null 2>&1
unix_path() { winepath -u "$(wine cmd /c echo "$1" | tr -d '\r')" 2>/dev/null; }
user_folder=$(unix_path '%LOCALAPPDATA%')/Programs/Talvik
machine_folder=$(unix_path '%ProgramFiles%')/Talvik
menu=$(unix_path '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
user_environment='HKCU\Environment'
machine_environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'

install() { wine msiexec /i "$(winepath -w "$1")" /qn "${@:2}"; }
uninstall() { wine msiexec /x "$(winepath -w "$1")" /qn "${@:2}"; }
# The prefix as files and registry, to compare before and after; the
# folders and keys that Windows Installer makes for its own records, and
# keeps, count only with what they hold. wine's own record of its display
# driver and of its services' starts is wine's state, not the installer's:
# wine writes it when a change of the environment is announced to the
# windows and there is no display to make them on.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . | grep -vxE '\./windows/Installer|\./users/[^/]+/AppData/Roaming/Microsoft/Installer' |
    sort) >"$1.files"
  wine regedit /E "$(winepath -w "$1.reg")"
  iconv -f UTF-16 -t UTF-8 "$1.reg" | tr -d '\r' |
    awk 'BEGIN { RS = "" } !($0 !~ /\n/ && /\\Installer(\\|\])/) && !/^\[[^]]*\\Control\\(Video|ServiceCurrent)(\\|\])/' \
      >"$1.registry"
}
same_as_before() {
  snapshot "$WINEPREFIX/after"
  diff "$WINEPREFIX/before.files" "$WINEPREFIX/after.files" >&2 || fail "$1 left files behind"
  diff "$WINEPREFIX/before.registry" "$WINEPREFIX/after.registry" >&2 || fail "$1 left the registry changed"
}
path_of() { { wine reg query "$1" /v Path 2>/dev/null || true; } | tr -d '\r' | sed -n 's/^ *Path *REG_[A-Z_]* *//p'; }
# The Apps & features entries of Talvik, as "DisplayVersion Publisher" lines.
entries() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    awk '/^HKEY/ { if (name == "Talvik") print version, publisher; name = version = publisher = "" }
      $1 == "DisplayName" { name = $3 } $1 == "DisplayVersion" { version = $3 }
      $1 == "Publisher" { publisher = $0; sub(/^ *Publisher *REG_SZ */, "", publisher) }
      END { if (name == "Talvik") print version, publisher }'
}

snapshot "$WINEPREFIX/before"

echo "Installing for the user"
install "$package" || fail "the silent install failed"
[ -f "$user_folder/talvik-batch.exe" ] || fail "no $user_folder/talvik-batch.exe"
IFS=";" read -ra libraries <<<"$(sed -n 's/^TALVIK_WINDOWS_LIBS:[A-Z]*=//p' "$build/CMakeCache.txt")"
for library in "${libraries[@]}"; do
  read -r source _ <"$library/built-from"
  grep -q "^==== $source " "$user_folder/THIRD-PARTY-NOTICES.txt" || fail "the notices leave out $source"
done
if [ "$window" = yes ]; then
  [ -f "$user_folder/talvik.exe" ] || fail "no $user_folder/talvik.exe"
  grep -aq 'talvik\.exe' "$menu/Talvik.lnk" || fail "no Start-menu shortcut to talvik.exe"
fi
[ "$(entries)" = "$version $publisher" ] || fail "the Apps & features entry is \"$(entries)\""
[ -z "$(path_of "$user_environment")" ] || fail "the PATH entry was made without being chosen"
convert -size 40x30 gradient:red-blue "$WINEPREFIX/picture.png"
[ "$(wine "$(winepath -w "$user_folder/talvik-batch.exe")" --version | tr -d '\r')" = "talvik-batch $version" ] ||
  fail "the installed talvik-batch.exe shows another version"
wine "$(winepath -w "$user_folder/talvik-batch.exe")" --size 20 --out "$(winepath -w "$WINEPREFIX/out")" \
  "$(winepath -w "$WINEPREFIX/picture.png")" || fail "the installed talvik-batch.exe failed"
[ "$(identify -format %wx%h "$WINEPREFIX/out/picture.png")" = 20x15 ] || fail "the installed talvik-batch.exe made no 20x15 picture"
echo "The installed talvik-batch.exe converts a picture"
uninstall "$package" || fail "the silent uninstall failed"
same_as_before "The uninstall"

echo "Installing for all users, with the PATH entry"
machine_path=$(path_of "$machine_environment")
install "$package" ALLUSERS=1 ADDLOCAL=Program,PathEntry || fail "the install for all users failed"
[ -f "$machine_folder/talvik-batch.exe" ] || fail "no $machine_folder/talvik-batch.exe"
[ ! -e "$user_folder" ] || fail "the install for all users went into $user_folder"
[ "$(path_of "$machine_environment")" = "$machine_path;$(winepath -w "$machine_folder")\\" ] ||
  fail "the system's PATH is $(path_of "$machine_environment")"
# Like Windows, wine takes an uninstall for the user unless told otherwise.
uninstall "$package" ALLUSERS=1 || fail "the uninstall for all users failed"
# wine leaves the separator of the removed entry: the value is put back as
# it was, so that the comparison below sees whatever else changed.
[ "$(path_of "$machine_environment" | sed 's/;$//')" = "$machine_path" ] || fail "the uninstall left the system's PATH changed"
wine reg add "$machine_environment" /v Path /t REG_EXPAND_SZ /d "$machine_path" /f >/dev/null
same_as_before "The uninstall for all users"

echo "Upgrading from an older version that had the PATH entry"
older=$("$repository/scripts/package-windows" "$build" 0.9.0)
install "$older" ADDLOCAL=Program,PathEntry || fail "the older version's install failed"
[ "$(path_of "$user_environment")" = "$(winepath -w "$user_folder")\\" ] || fail "the user's PATH is $(path_of "$user_environment")"
install "$package" || fail "the upgrade failed"
[ "$(entries)" = "$version $publisher" ] || fail "after the upgrade Apps & features has \"$(entries)\""
[ -f "$user_folder/talvik-batch.exe" ] || fail "the upgrade removed talvik-batch.exe"
# Windows carries the choice of features over to the new version; wine 8
# does not (it has no MigrateFeatureStates), so there the entry may be gone,
# but never doubled or left behind.
case $(path_of "$user_environment") in
  "" | "$(winepath -w "$user_folder")\\") ;;
  *) fail "after the upgrade the user's PATH is $(path_of "$user_environment")" ;;
esac
if install "$older"; then fail "the older version was installed over the newer"; fi
[ "$(entries)" = "$version $publisher" ] || fail "after the refused downgrade Apps & features has \"$(entries)\""
uninstall "$package" || fail "the uninstall after the upgrade failed"
same_as_before "The uninstall after the upgrade"
rm -f "$older"
echo "The installer installs, upgrades and uninstalls cleanly"

[ "$window" = yes ] || exit 0
# Last, as a window leaves wine's own settings of the display behind: the
# installed window shows its caption on a virtual display of its own.
if ! "$repository/scripts/ensure-packages" xvfb x11-utils >&2; then
  echo "No Xvfb here: the installed window's start is not checked"
  exit 0
fi
install "$package" || fail "the silent install failed"
# wine's desktop process, started without a display so far, starts again
# on the virtual one.
"$server" -k
mkfifo "$WINEPREFIX/display"
Xvfb -displayfd 4 -nolisten tcp -screen 0 1024x768x24 4>"$WINEPREFIX/display" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$WINEPREFIX/display"
DISPLAY=:$display wine "$(winepath -w "$user_folder/talvik.exe")" >/dev/null 2>&1 &
talvik=$!
trap 'kill "$talvik" "$xvfb" 2>/dev/null; "$server" -k' EXIT
shown=0
for _ in $(seq 150); do
  if xwininfo -display ":$display" -root -tree | grep -q '"Talvik v.1.0'; then shown=1; break; fi
  kill -0 "$talvik" 2>/dev/null || break
  sleep 0.1
done
[ "$shown" -eq 1 ] || fail "the installed window did not show"
echo "The installed window shows its caption"
