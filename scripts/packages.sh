# The Debian packages the build and the tests need; sourced by the scripts.
# The game alone builds with GAME_PACKAGES (the README's install recipe names
# them too); the tests and benchmarks build against the rest.
GAME_PACKAGES=(g++ cmake make qt6-base-dev libx11-dev fonts-liberation2 fonts-ipaexfont-gothic)
BUILD_PACKAGES=("${GAME_PACKAGES[@]}" libgtest-dev libbenchmark-dev)
TEST_PACKAGES=(xvfb xdotool x11-utils desktop-file-utils appstream strace --no-recommends imagemagick
    openbox wmctrl)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# scripts/package.sh builds the Debian package with these, and the package
# test runs where they are installed.
PACKAGE_PACKAGES=(dpkg-dev debhelper lintian)
