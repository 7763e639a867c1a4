# Shell pieces shared by the package checks; sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The width x height a PNG file's header gives.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
