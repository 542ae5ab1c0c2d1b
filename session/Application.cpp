#include "session/Application.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorlo {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

std::vector<HeldMessage> heldMessages;

std::string DisplayVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(name) + '=' + value : std::string();
}

// Whether the toolkit's report of a failed start names its plugins for
// Wayland among those it has: the report ends "Available platform plugins
// are: eglfs, ..., xcb." Where it names none, it cannot be told.
bool WaylandPluginMissing(const QString& report) {
    const QString lead = QStringLiteral("Available platform plugins are:");
    const qsizetype at = report.indexOf(lead);
    if (at < 0)
        return false;
    QString list = report.mid(at + lead.size()).trimmed();
    if (list.endsWith(u'.'))
        list.chop(1);
    for (const QString& plugin : list.split(u',', Qt::SkipEmptyParts))
        if (plugin.trimmed().startsWith(QLatin1String("wayland")))
            return false;
    return true;
}

std::string NoDisplayLine(const QString& report) {
    std::string set;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const std::string variable = DisplayVariable(name);
        if (!variable.empty())
            set += (set.empty() ? "" : ", ") + variable;
    }
    if (set.empty())
        return "vorlo: no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set";
    const std::string line = "vorlo: cannot open the display (" + set + ")";
    // The display is there; what Qt needs to draw on it is not.
    if (!DisplayVariable("WAYLAND_DISPLAY").empty() && WaylandPluginMissing(report))
        return line + ": Qt's platform plugin for Wayland is missing (install the package "
                      "qt6-wayland)";
    return line;
}

// While the application object is made, the toolkit's only fatal failure is
// that its windowing system cannot start; the default handler would abort
// after it and leave a core dump.
void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", NoDisplayLine(text).c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages.push_back({type, context.file ? context.file : "",
                            context.function ? context.function : "",
                            context.category ? context.category : "", context.line, text});
}

} // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
    const QtMessageHandler usual = qInstallMessageHandler(WhileOpening);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(usual);
    for (const HeldMessage& held : heldMessages)
        qt_message_output(held.type,
                          QMessageLogContext(held.file.c_str(), held.line, held.function.c_str(),
                                             held.category.c_str()),
                          held.text);
    heldMessages.clear();
    return app;
}

} // namespace vorlo
