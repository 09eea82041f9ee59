# Shared by scripts/play and scripts/test: install what is missing, configure, build.
# shellcheck shell=bash
set -euo pipefail

PV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PV_PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  fonts-quicksand vorbis-tools pngquant optipng
)

pv_install_packages() {
  local missing=()
  for p in "${PV_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# How many compile and test jobs to run at once: PV_JOBS when set (to share a busy machine), else
# every core.
pv_jobs() {
  echo "${PV_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}

# pv_build BUILD_DIR [extra cmake args...]; PV_TARGET limits the build to one target.
pv_build() {
  local dir="$1"; shift
  local jobs
  jobs="$(pv_jobs)"
  cmake -S "$PV_ROOT" -B "$dir" "$@" >/dev/null
  if [ -n "${PV_TARGET:-}" ]; then
    cmake --build "$dir" -j "$jobs" --target "$PV_TARGET"
  else
    cmake --build "$dir" -j "$jobs"
  fi
}

# Fails when a C++ file of the project is not formatted as .clang-format says, listing them.
pv_check_format() {
  local bad
  bad="$(cd "$PV_ROOT" && git ls-files '*.cpp' '*.h' |
    xargs -r -P "$(pv_jobs)" -n 20 clang-format --dry-run --Werror 2>&1 |
    grep -oE '^[^:]+\.(cpp|h):' | sort -u | tr -d ':' || true)"
  if [ -n "$bad" ]; then
    echo "Not clang-format clean (fix with: clang-format -i FILE):" >&2
    echo "$bad" | sed 's/^/  /' >&2
    return 1
  fi
}
