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
