# The Debian packages the build and the tests need; sourced by the scripts.
# The game alone builds with GAME_PACKAGES (the README's install recipe names
# them too), and runs with them on X11 and natively on Wayland (qt6-wayland);
# the tests and benchmarks build against the rest.
GAME_PACKAGES=(g++ cmake make qt6-base-dev qt6-wayland libx11-dev fonts-liberation2
    fonts-ipaexfont-gothic)
BUILD_PACKAGES=("${GAME_PACKAGES[@]}" libgtest-dev libbenchmark-dev)
TEST_PACKAGES=(xvfb xdotool x11-utils desktop-file-utils appstream strace weston --no-recommends
    imagemagick openbox wmctrl)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
