// The help window with the shipped help and with the slowest documents of
// the largest size it reads: the time to judge a document's structure alone,
// and the time to show it, from reading the file to a laid-out and painted
// window (or to its message, where it is refused). Run it by hand; without a
// display it draws off screen.

#include "ui/HelpDocument.h"
#include "ui/HelpWindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

QByteArray ShippedHelp() {
    QFile file(QStringLiteral(VORLO_HELP_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no help file at %s", VORLO_HELP_FILE);
    return file.readAll();
}

QByteArray InBody(const QByteArray& body) {
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Help</title>\n"
           "</head>\n<body>\n" +
           body + "\n</body>\n</html>\n";
}

// The shipped help with one paragraph more, of the words given, over and
// over, up to the largest size read.
QByteArray FilledWith(const QByteArrayList& words) {
    QByteArray document = ShippedHelp();
    const qsizetype room = qsizetype(vorlo::HelpSizeLimit) - document.size() - 7;
    QByteArray paragraph;
    for (qsizetype next = 0; paragraph.size() + words[next].size() + 1 <= room;
         next = (next + 1) % words.size())
        paragraph += words[next] + ' ';
    paragraph.append(QByteArray(room - paragraph.size(), ' '));
    return document.replace("</body>", "<p>" + paragraph + "</p></body>");
}

// Words of 50 characters drawn from all of Unicode, so that fonts are looked
// up for many scripts.
QByteArrayList WordsOfAllUnicode() {
    std::mt19937 random(1);
    std::uniform_int_distribution<char32_t> anyCharacter(0x21, 0x10FFFF);
    QByteArrayList words;
    for (qsizetype size = 0; size < qsizetype(vorlo::HelpSizeLimit); size += words.back().size()) {
        QString word;
        while (word.size() < 50) {
            const char32_t c = anyCharacter(random);
            if ((c < 0xD800 || c > 0xDFFF) && (c < 0x7F || c > 0x9F) && c != u'<' && c != u'&' &&
                !QChar::isSpace(c))
                word += QString::fromUcs4(&c, 1);
        }
        words.append(word.toUtf8());
    }
    return words;
}

QByteArray Nested(const QByteArray& open, const QByteArray& inner, const QByteArray& close,
                  int levels) {
    return open.repeated(levels) + inner + close.repeated(levels);
}

std::vector<std::pair<const char*, QByteArray>> Documents() {
    const QByteArray grid = "<table><tr>" + QByteArray("<td>").repeated(8000) +
                            QByteArray("<tr>").repeated(8000) + "</table>";
    return {
        {"the shipped help", ShippedHelp()},
        {"words of all Unicode", FilledWith(WordsOfAllUnicode())},
        {"100-letter words of both directions", FilledWith({QByteArray("a\xD7\x90").repeated(50)})},
        {"100-letter words", FilledWith({QByteArray(100, 'w')})},
        {"bold every other letter", FilledWith({QByteArray("x<b>x</b>").repeated(50)})},
        {"tables nested 20 deep",
         InBody(Nested("<table cellpadding=2147483647><tr><td>", "x", "</td></tr></table>", 20))},
        {"a table of 64 million cells", InBody(grid)},
        {"bold and italic nested 3000 deep",
         InBody("<p>" + Nested("<b><i>", "x", "</i></b>", 3000) + "</p>")},
        {"2000 headings left open", InBody(QByteArray("<h1>x").repeated(2000))},
    };
}

void Judge(benchmark::State& state, const QString& html) {
    for (auto _ : state)
        benchmark::DoNotOptimize(vorlo::HelpDocumentProblem(html));
}

void Show(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        vorlo::HelpWindow help(nullptr);
        help.ShowTopic(path, QString::fromLatin1(vorlo::HelpTopic));
        benchmark::DoNotOptimize(help.document()->size());
        benchmark::DoNotOptimize(help.viewport()->grab());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Off screen, every raise of the window is reported.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    int number = 0;
    for (const auto& [name, bytes] : Documents()) {
        const QString path = dir.filePath(QString::number(++number));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        const QString html = QString::fromUtf8(bytes);
        const std::optional<QString> problem = vorlo::HelpDocumentProblem(html);
        std::fprintf(stderr, "%s: %s\n", name,
                     problem ? qPrintable("refused, " + *problem) : "shown");
        benchmark::RegisterBenchmark((std::string("judge/") + name).c_str(), Judge, html)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("show/") + name).c_str(), Show,
                                     path.toStdString())
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
