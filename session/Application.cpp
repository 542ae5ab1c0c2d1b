#include "session/Application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

// The platform plugins that the toolkit's report of a failed start lists as
// those it has: the report ends "Available platform plugins are: eglfs, ...,
// xcb." Nothing where it lists none, and what is there cannot be told.
std::optional<QStringList> AvailablePlugins(const QString& report) {
    const QString lead = QStringLiteral("Available platform plugins are:");
    const qsizetype at = report.indexOf(lead);
    if (at < 0)
        return std::nullopt;
    QString list = report.mid(at + lead.size()).trimmed();
    if (list.endsWith(u'.'))
        list.chop(1);
    QStringList plugins;
    for (const QString& plugin : list.split(u',', Qt::SkipEmptyParts))
        plugins << plugin.trimmed();
    return plugins;
}

// Whether a Wayland display is set, and the report lists Qt's plugins
// without one for Wayland.
bool NoPluginForTheWaylandDisplay(const QString& report) {
    const std::optional<QStringList> plugins = AvailablePlugins(report);
    return !DisplayVariable("WAYLAND_DISPLAY").empty() && plugins &&
           std::none_of(plugins->begin(), plugins->end(), [](const QString& plugin) {
               return plugin.startsWith(QLatin1String("wayland"));
           });
}

// Where QT_QPA_PLATFORM names only plugins that Qt does not have (a list of
// fallbacks "name:options;name"), the line that says so: no display was
// even tried. Empty otherwise.
std::string MissingPluginLine(const QString& report) {
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    const std::optional<QStringList> plugins = AvailablePlugins(report);
    if (asked.isEmpty() || !plugins)
        return {};
    QStringList missing;
    for (const QString& entry : asked.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0);
        if (plugins->contains(name))
            return {};
        missing << u'"' + name + u'"';
    }
    return "vorlo: Qt has no platform plugin " + missing.join(" or ").toStdString() +
           " (QT_QPA_PLATFORM=" + asked.toStdString() + "); it has " +
           plugins->join(", ").toStdString();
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
    if (NoPluginForTheWaylandDisplay(report))
        return line + ": Qt's platform plugin for Wayland is missing (install the package "
                      "qt6-wayland)";
    return line;
}

// A plugin QT_QPA_PLATFORM asks for is named where Qt lacks it, but for
// Wayland's on a Wayland display, which is named with its package.
std::string FailedStartLine(const QString& report) {
    if (const std::string line = MissingPluginLine(report);
        !line.empty() && !NoPluginForTheWaylandDisplay(report))
        return line;
    return NoDisplayLine(report);
}

// While the application object is made, the toolkit's only fatal failure is
// that its windowing system cannot start; the default handler would abort
// after it and leave a core dump.
void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", FailedStartLine(text).c_str());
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
