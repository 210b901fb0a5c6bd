# 32-bit x86 with Debian's cross compiler and multiarch libraries (the :i386 packages). The
# programs run natively on an x86-64 machine, so the build is not treated as a cross-build
# and Qt's own tools (moc, rcc) are the machine's.
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
