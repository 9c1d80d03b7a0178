# shellcheck shell=bash
# Fetching Debian source packages for scripts/windows-libs, which sources
# this file and sets $cache. The machine's apt sources give the source
# entries: each package entry is copied with its type changed to deb-src
# into the cache, which also keeps their lists, so that apt's own
# configuration and state stay untouched and no root rights are needed.

apt_dir=$cache/apt
apt_options=(
  -o Dir::Etc::sourcelist="$apt_dir/sources.list"
  -o Dir::Etc::sourceparts="$apt_dir/sources.list.d"
  -o Dir::State::lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
)
# As root, apt hands downloads to a user of its own, who cannot reach a cache
# inside a home folder.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)

# The deb-src twin of every deb line of a sources.list file.
one_line_source_entries() {
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$1"
}

# The deb-src twin of every stanza of a deb822 .sources file whose types
# include deb; the stanza's other fields (suites, keys, options) stay.
deb822_source_entries() {
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
    {
      lines = split($0, line, "\n"); packages = 0; stanza = ""
      for (i = 1; i <= lines; i++) {
        if (tolower(line[i]) ~ /^types:/) {
          if (line[i] ~ /[[:space:]]deb([[:space:]]|$)/) packages = 1
          line[i] = "Types: deb-src"
        }
        stanza = stanza line[i] "\n"
      }
      if (packages) print stanza
    }' "$1"
}

# Writes the source entries into the cache and fetches their lists.
update_source_lists() {
  local list parts file
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache"
  for file in "$list" "$parts"*.list; do
    [ ! -f "$file" ] || one_line_source_entries "$file"
  done >"$apt_dir/sources.list"
  for file in "$parts"*.sources; do
    [ ! -f "$file" ] || deb822_source_entries "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
  done
  echo "Fetching the lists of Debian's source packages into $apt_dir" >&2
  apt-get "${apt_options[@]}" -qq update >&2
}

# The archive's other versions of a source package with the same upstream
# version as the given one, newest first.
same_upstream_versions() {
  local source=$1 version=$2 other
  apt-cache "${apt_options[@]}" showsrc --only-source "$source" | sed -n 's/^Version: //p' | sort -u -V -r |
    while read -r other; do
      [ "$other" = "$version" ] || [ "${other%-*}" != "${version%-*}" ] || echo "$other"
    done
}

# Fetches and unpacks the source package of the given version into a new
# folder; when the archive does not serve that version's source, the newest
# other one of the same upstream version instead. The folder's file
# built-from names the source package and version unpacked.
fetch_source() {
  local source=$1 version=$2 folder=$3 download=$3.download candidate
  mkdir "$download"
  for candidate in "$version" $(same_upstream_versions "$source" "$version"); do
    if (cd "$download" && apt-get "${apt_options[@]}" source -q "$source=$candidate"); then
      mv "$(find "$download" -mindepth 1 -maxdepth 1 -type d)" "$folder"
      rm -rf "$download"
      echo "$source $candidate" >"$folder/built-from"
      return 0
    fi
    rm -rf "${download:?}/"*
  done
  return 1
}
