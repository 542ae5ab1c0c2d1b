#include "ui/Application.h"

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

std::string NoDisplayLine() {
    std::string set;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const std::string variable = DisplayVariable(name);
        if (!variable.empty())
            set += (set.empty() ? "" : ", ") + variable;
    }
    if (set.empty())
        return "vorlo: no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return "vorlo: cannot open the display (" + set + ")";
}

// While the application object is made, the toolkit's only fatal failure is
// that its windowing system cannot start; the default handler would abort
// after it and leave a core dump.
void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", NoDisplayLine().c_str());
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
