# Shared by scripts/web and scripts/test --web: the WebAssembly build.
#
# Debian's emscripten compiles plain C and C++ with nothing downloaded, but its -sUSE_* ports
# (SDL2, zlib, libpng, freetype, ...) download their sources, so the libraries are built here
# from Debian's source packages, pinned to the versions of Debian 12's main suite, into a prefix
# under the build folder. The prefix is made once; a second run only checks its stamp.
# shellcheck shell=bash
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PV_WEB_DIR="$PV_ROOT/build/web"
PV_WEB_PREFIX="$PV_WEB_DIR/prefix"
PV_WEB_PACKAGES=(emscripten dpkg-dev tcl)  # scripts/test --web adds the browser
# Source package = version. The security suite's newer versions are not kept as source.
PV_WEB_SOURCES=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "sqlite3=3.40.1-2+deb12u2"
  "googletest=1.12.1-0.2"
)
# Bumped whenever the way the prefix is built changes, so an old prefix is built again.
PV_WEB_PREFIX_STAMP="prefix-v1"
# Node of Debian 12 (and newer ones) has fetch(), which emscripten 3.1.6's loader then tries on a
# file path; the flag makes it read the .wasm from disk. NODE_PATH: emscripten's tools need
# Debian's node-acorn, which a node not from Debian does not look for.
PV_NODE=(node --no-experimental-fetch)
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

pv_web_install() {
  local native=("${PV_PACKAGES[@]}")
  PV_PACKAGES=("${PV_WEB_PACKAGES[@]}")
  pv_install_packages
  PV_PACKAGES=("${native[@]}")
  # apt-get source needs the source lists, which a fresh Debian 12 image does not enable.
  if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Enabling Debian source packages (deb-src) for bookworm main"
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    $sudo apt-get update
  fi
}

# Unpacks the upstream tarball of source package $1 into $PV_WEB_DIR/src/<name>/, fetching it with
# apt-get source when it is not there yet. Prints the unpacked folder.
pv_web_unpack() {
  local pkg="$1" name="${1%%=*}" src="$PV_WEB_DIR/src"
  mkdir -p "$src"
  if ! ls "$src/${name}_"*.orig.tar.* >/dev/null 2>&1; then
    # A pinned version leaves the archive when a point release replaces it: then the current one.
    (cd "$src" && apt-get source --download-only "$pkg" >/dev/null 2>&1) ||
      { echo "apt-get source $pkg failed; trying the archive's current $name" >&2 &&
        (cd "$src" && apt-get source --download-only "$name" >/dev/null 2>&1); } || {
      echo "apt-get source $name failed" >&2
      return 1
    }
  fi
  local tarball
  tarball="$(ls "$src/${name}_"*.orig.tar.* | grep -v -- '-[a-z0-9]*\.tar' | grep -v '\.asc$' | head -1)"
  rm -rf "${src:?}/$name"
  mkdir -p "$src/$name"
  tar xf "$tarball" -C "$src/$name" --strip-components=1
  echo "$src/$name"
}

pv_web_cmake_lib() {  # source dir, then cmake options
  local dir="$1"; shift
  emcmake cmake -S "$dir" -B "$dir/_build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PV_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$PV_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PV_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$dir/_build" -j "$(pv_jobs)" &&
    cmake --install "$dir/_build"
}

pv_web_build_lib() {
  local pkg="$1" name="${1%%=*}" dir p="$PV_WEB_PREFIX" jobs
  jobs="$(pv_jobs)"
  dir="$(pv_web_unpack "$pkg")" || return 1
  case "$name" in
    zlib)  # its CMake list fails on the dfsg tarball; its own configure works
      (cd "$dir" && emconfigure ./configure --static --prefix="$p" &&
        emmake make -j "$jobs" libz.a && emmake make install) ;;
    libpng1.6)
      (cd "$dir" && emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared --enable-static --prefix="$p" \
        CPPFLAGS="-I$p/include" LDFLAGS="-L$p/lib" &&
        emmake make -j "$jobs" install) ;;
    freetype)
      # zlib from the prefix: FreeType's own copy would clash with it at link time
      pv_web_cmake_lib "$dir" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    libsdl2)
      pv_web_cmake_lib "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
    libsdl2-image)  # stb for PNG/JPEG, nanosvg for SVG, miniz for saving PNG: all in the tarball
      pv_web_cmake_lib "$dir" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF ;;
    libsdl2-ttf)
      pv_web_cmake_lib "$dir" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    libsdl2-mixer)  # WAV, and OGG through stb_vorbis (in the tarball)
      pv_web_cmake_lib "$dir" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
        -DSDL2MIXER_WAVE=ON ;;
    sqlite3)  # the source package is the full tree: the amalgamation is made on the host (tcl)
      (cd "$dir" && mkdir -p _host && cd _host && ../configure &&
        make sqlite3.c &&
        emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
        emar rcs "$p/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$p/include/") ;;
    googletest)
      pv_web_cmake_lib "$dir" -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fexceptions ;;
    *) echo "no recipe for $name" >&2; false ;;
  esac || return 1
  rm -rf "$dir"
}

# Builds every library into $PV_WEB_PREFIX once; each one that is built leaves a stamp, so a run
# that was stopped goes on where it was.
pv_web_deps() {
  local stamps="$PV_WEB_PREFIX/stamps"
  if [ ! -f "$stamps/$PV_WEB_PREFIX_STAMP" ]; then
    rm -rf "$PV_WEB_PREFIX"
    mkdir -p "$PV_WEB_PREFIX/include" "$PV_WEB_PREFIX/lib" "$stamps"
    touch "$stamps/$PV_WEB_PREFIX_STAMP"
  fi
  local pkg start=$SECONDS said=""
  mkdir -p "$PV_WEB_DIR/logs"
  for pkg in "${PV_WEB_SOURCES[@]}"; do
    [ -f "$stamps/$pkg" ] && continue
    if [ -z "$said" ]; then
      echo "Building the web libraries from Debian source packages into $PV_WEB_PREFIX (once)"
      said=1
    fi
    local log="$PV_WEB_DIR/logs/${pkg%%=*}.log" t=$SECONDS
    if ! pv_web_build_lib "$pkg" >"$log" 2>&1; then
      tail -n 40 "$log" >&2
      echo "Building $pkg for the web failed (log: $log)" >&2
      return 1
    fi
    touch "$stamps/$pkg"
    echo "  $pkg: $((SECONDS - t)) s"
  done
  # nlohmann-json is headers only: the host package's headers serve the web build as they are.
  [ -d "$PV_WEB_PREFIX/include/nlohmann" ] || cp -r /usr/include/nlohmann "$PV_WEB_PREFIX/include/"
  if [ -n "$said" ]; then echo "Web libraries built in $((SECONDS - start)) s"; fi
}

# pv_web_build TARGET...: configures the web build in $PV_WEB_DIR/game (the data from the native
# build's data folder, which must be built first) and builds the targets.
pv_web_build() {
  local dir="$PV_WEB_DIR/game"
  emcmake cmake -S "$PV_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DPELLAVINE_WEB_PREFIX="$PV_WEB_PREFIX" -DPELLAVINE_WEB_DATA="$PV_ROOT/build/data" \
    -DCMAKE_PREFIX_PATH="$PV_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PV_WEB_PREFIX" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" >/dev/null
  # The data is packed when the game links: newer data means a new link.
  if [ -f "$dir/pellavine.data" ] &&
    [ -n "$(find "$PV_ROOT/build/data" -newer "$dir/pellavine.data" -print -quit)" ]; then
    rm -f "$dir/pellavine.wasm" "$dir/pellavine.js"
  fi
  cmake --build "$dir" -j "$(pv_jobs)" --target "$@"
}

# The page and the three files it loads, in $PV_WEB_DIR/site.
pv_web_site() {
  local site="$PV_WEB_DIR/site" f
  mkdir -p "$site"
  for f in index.html pellavine.js pellavine.wasm pellavine.data; do
    cp -p "$PV_WEB_DIR/game/$f" "$site/$f"
  done
  echo "Web build: wasm $(du -k "$site/pellavine.wasm" | cut -f1) KiB" \
    "($(gzip -c "$site/pellavine.wasm" | wc -c | awk '{printf "%d", $1 / 1024}') KiB gzipped)," \
    "data $(du -k "$site/pellavine.data" | cut -f1) KiB"
}
