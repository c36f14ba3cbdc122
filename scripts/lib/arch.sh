# Sourced by the scripts that build for a handheld's architecture as well as for this machine's.
# ARCH is empty for this machine's build, or the Debian name of another (arm64); each such build has its
# toolchain file, cmake/toolchain-ARCH.cmake, and a folder of its own.

# build_dir NAME ARCH: the build folder, NAME for this machine's build and NAME-ARCH for another's.
build_dir() {
  echo "$1${2:+-$2}"
}

# build_args ARCH: the CMake arguments that build for ARCH. Benchmarks are left out of another
# architecture's builds: run under an emulator they would measure the emulator.
build_args() {
  if [ -n "$1" ]; then
    local toolchain="cmake/toolchain-$1.cmake"
    [ -f "$toolchain" ] || { echo "no $toolchain: builds for $1 are not set up" >&2; return 2; }
    echo "-DCMAKE_TOOLCHAIN_FILE=$PWD/$toolchain -DCOLETOR_BENCH=OFF"
  fi
}

# take_arch_option "$@": sets ARCH from a leading --arch ARCH and ARGS to the arguments after it.
take_arch_option() {
  ARCH=""
  if [ "${1:-}" = "--arch" ]; then
    [ $# -ge 2 ] || { echo "--arch needs an architecture (arm64)" >&2; return 2; }
    ARCH=$2
    shift 2
  fi
  ARGS=("$@")
}
