// Starts a program and measures the time until its window, found by its exact
// caption, shows its first frame (a chosen pixel turns a chosen colour), then
// the program's peak resident memory. Prints "milliseconds kilobytes".
//
// Usage: startup_probe CAPTION X Y_FROM_BOTTOM RRGGBB PROGRAM
// The display's root must be black (Xvfb -br) and have no window manager.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

bool HasCaption(Display* display, Window window, const char* caption) {
    char* name = nullptr;
    const bool same = XFetchName(display, window, &name) && std::strcmp(name, caption) == 0;
    if (name)
        XFree(name);
    return same;
}

Window WaitForMappedWindow(Display* display, const char* caption) {
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && HasCaption(display, event.xmap.window, caption))
            return event.xmap.window;
    }
}

bool PixelIs(Display* display, Window window, int x, int yFromBottom, unsigned long rgb) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage* image = XGetImage(display, window, x, attributes.height - 1 - yFromBottom, 1, 1,
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    const bool same = (XGetPixel(image, 0, 0) & 0xFFFFFF) == rgb;
    XDestroyImage(image);
    return same;
}

long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s CAPTION X Y_FROM_BOTTOM RRGGBB PROGRAM\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const int x = std::atoi(argv[2]);
    const int yFromBottom = std::atoi(argv[3]);
    const unsigned long rgb = std::strtoul(argv[4], nullptr, 16);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(argv[5], argv[5], static_cast<char*>(nullptr));
        _exit(127);
    }
    const Window window = WaitForMappedWindow(display, argv[1]);
    while (!PixelIs(display, window, x, yFromBottom, rgb))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto shown = Clock::now();
    // What the program allocates right after its first frame counts too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long peak = PeakKilobytes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    const double ms = std::chrono::duration<double, std::milli>(shown - start).count();
    std::printf("%.1f %ld\n", ms, peak);
    return 0;
}
