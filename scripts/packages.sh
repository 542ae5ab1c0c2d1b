# The Debian packages the build and the tests need; sourced by the scripts.
# The game alone builds with GAME_PACKAGES (the README's install recipe names
# them too), and runs with them on X11 and natively on Wayland (qt6-wayland);
# the tests and benchmarks build against the rest.
GAME_PACKAGES=(g++ cmake make qt6-base-dev qt6-l10n-tools qt6-wayland libx11-dev libdbus-1-dev
    libwayland-dev wayland-protocols fonts-liberation2 fonts-ipaexfont-gothic)
BUILD_PACKAGES=("${GAME_PACKAGES[@]}" libgtest-dev libbenchmark-dev qt6-base-private-dev)
TEST_PACKAGES=(xvfb xdotool x11-utils dbus-daemon dbus-x11 desktop-file-utils appstream strace procps librsvg2-bin
    weston --no-recommends imagemagick openbox xfwm4 metacity wmctrl orca at-spi2-core dbus)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# scripts/package.sh builds the Debian package with these, and the package
# test runs where they are installed.
PACKAGE_PACKAGES=(dpkg-dev debhelper lintian)
