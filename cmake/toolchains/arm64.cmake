# 64-bit ARM with Debian's cross compiler and multiarch libraries (the :arm64 packages); the
# tests run under qemu-user with the :arm64 loader and libraries, as installed on an arm64
# machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# Not `-L /usr/aarch64-linux-gnu`: that gives the cross toolchain's loader
# (libc6-arm64-cross), which then loads the :arm64 C library of another build from
# /lib/aarch64-linux-gnu, and a loader and C library of two builds hang at the first thread
# started. Without -L the program runs with the loader of the :arm64 C library itself.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Qt's tools (moc, rcc, uic) are this machine's: Debian ships them for one architecture
# (qt6-base-dev-tools), beside the :arm64 libraries of qt6-base-dev.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
  OUTPUT_VARIABLE _stampello_build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${_stampello_build_multiarch}/cmake)
