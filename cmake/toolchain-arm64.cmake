# Builds for arm64 (aarch64) handhelds on an amd64 machine with Debian's cross compiler
# (crossbuild-essential-arm64) and the :arm64 development packages installed beside the amd64 ones
# (multiarch; `scripts/bootstrap cross-arm64`). Qt's host tools (moc, rcc, uic) are the amd64 ones its
# arm64 CMake files already point at. What it builds runs here through qemu-user (scripts/cross-arm64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Multiarch keeps the arm64 libraries in /usr/lib/aarch64-linux-gnu of this very root: look for
# libraries and packages there only, for programs on the host.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake /lib/x86_64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs each test binary through qemu; -L / gives it this root's arm64 loader and libraries, so
# no binfmt_misc registration is needed.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)

# The Debian package is for the devices, not for this machine.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
