# 32-bit x86 with Debian's cross compiler and multiarch libraries (the :i386 packages). The
# programs run natively on an x86-64 machine, so the build is not treated as a cross-build
# and Qt's own tools (moc, rcc) are the machine's.
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# A kernel built without 32-bit x86 support (as some virtual machines' are) refuses these
# programs with "Exec format error": there the tests run them under qemu-user. The 32-bit
# loader answers --version only where the kernel runs 32-bit programs.
execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE _stampello_runs_i386
  OUTPUT_QUIET ERROR_QUIET)
if(NOT _stampello_runs_i386 EQUAL 0)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
endif()
