# Shell pieces shared by the package checks; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The width x height a PNG file's header gives.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

# A UDP port on 127.0.0.1 that nothing was bound to a moment ago.
free_udp_port() {
  python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Writes the game's settings file under the config folder $1 with the room service on a free loopback
# port: a window opens the menu, which connects and, when nothing answers, serves rooms itself on that
# port. Two runs of the checks, or a game a player has open, then never share a port.
settings_on_free_port() {
  mkdir -p "$1/tacogol"
  printf '{"server": {"host": "127.0.0.1", "port": %s}}\n' "$(free_udp_port)" >"$1/tacogol/settings.json"
}

# The archive this machine's apt takes the Debian suite $1 from: the first URI of a "deb" source for
# that suite in the apt folder $2 (default /etc/apt), read as apt reads it: sources.list, then the
# files of sources.list.d in name order, *.list one source a line ("deb [options] URI SUITE
# COMPONENTS"), *.sources as deb822 stanzas (Types, URIs, Suites; "Enabled: no" skips one). Only
# http, https and file archives count: debootstrap reads no other. Prints nothing when there is none.
apt_source_for() {
  local suite=$1 dir=${2:-/etc/apt} f uri
  local files=()
  [ -f "$dir/sources.list" ] && files+=("$dir/sources.list")
  for f in "$dir"/sources.list.d/*; do
    case $f in *.list | *.sources) [ -f "$f" ] && files+=("$f") ;; esac
  done
  for f in "${files[@]}"; do
    if [[ $f == *.sources ]]; then
      uri=$(awk -v suite="$suite" '
        function usable(u) { return u ~ /^(https?|file):/ }
        function flush(   n, i, s, u) {
          if (!found && (" " types " ") ~ / deb / && tolower(enabled) != "no") {
            n = split(suites, s, " ")
            for (i = 1; i <= n; i++) if (s[i] == suite) break
            if (i <= n) {
              n = split(uris, u, " ")
              for (i = 1; i <= n; i++) if (usable(u[i])) { print u[i]; found = 1; break }
            }
          }
          types = uris = suites = enabled = key = ""
        }
        function set(k, v) {
          gsub(/[ \t]+/, " ", v); sub(/^ /, "", v); sub(/ $/, "", v)
          if (k == "types") types = (types == "" ? v : types " " v)
          else if (k == "uris") uris = (uris == "" ? v : uris " " v)
          else if (k == "suites") suites = (suites == "" ? v : suites " " v)
          else if (k == "enabled") enabled = v
        }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ { if (key != "") set(key, $0); next }
        { c = index($0, ":"); key = tolower(substr($0, 1, c - 1)); set(key, substr($0, c + 1)) }
        END { flush() }' "$f")
    else
      uri=$(awk -v suite="$suite" '
        { sub(/#.*/, ""); sub(/^[ \t]*deb[ \t]+\[[^]]*\]/, "deb ") }
        $1 == "deb" && $3 == suite && $2 ~ /^(https?|file):/ { print $2; exit }' "$f")
    fi
    if [ -n "$uri" ]; then
      echo "${uri%/}"
      return
    fi
  done
}
