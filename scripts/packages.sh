# The Debian packages the build and the tests need; sourced by the scripts.
BUILD_PACKAGES=(g++ cmake make libgtest-dev libbenchmark-dev qt6-base-dev libx11-dev
    fonts-liberation2 fonts-ipaexfont-gothic)
TEST_PACKAGES=(xvfb xdotool x11-utils desktop-file-utils appstream strace --no-recommends imagemagick
    openbox wmctrl)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
