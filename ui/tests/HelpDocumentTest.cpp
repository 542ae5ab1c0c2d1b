// The check of a help document's structure on its own, without a window: the
// shipped help passes, each limit holds exactly where it lies, however the
// document is spelt, and each problem is named with the heading it lies
// under.

#include "ui/HelpDocument.h"

#include <QFile>
#include <QTest>

namespace vorlo {

namespace {

QString InBody(const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>Help</title>\n</head>\n<body>\n%1\n</body>\n</html>\n")
        .arg(body);
}

// Lists within list items, each item holding the next list.
QString NestedLists(int levels) {
    return QStringLiteral("<ul><li>").repeated(levels) + "x" +
           QStringLiteral("</li></ul>").repeated(levels);
}

QString Items(int count) {
    return "<ul>" + QStringLiteral("<li>x</li>").repeated(count) + "</ul>";
}

QString Word(int length) {
    return QString(length, u'w');
}

// Tags to add to InBody's own for HelpTagLimit and more tags in all.
int Tags(int more) {
    return HelpTagLimit + more - int(InBody("").count(u'<'));
}

} // namespace

class HelpDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void shippedHelpPasses() {
        QFile file(QStringLiteral(VORLO_HELP_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<QString> problem =
            HelpDocumentProblem(QString::fromUtf8(file.readAll()));
        QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
    }

    void structureIsCheckedAtItsLimits_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("problem"); // empty: it passes

        QTest::newRow("lists nested to the depth limit")
            << InBody(NestedLists(HelpListDepthLimit)) << "";
        QTest::newRow("lists nested one level more")
            << InBody(NestedLists(HelpListDepthLimit + 1))
            << "nests lists more than 7 deep before the first heading";
        QTest::newRow("a list indented by its style one level more")
            << InBody("<ul style=\"-qt-list-indent: 8\"><li>x</li></ul>")
            << "nests lists more than 7 deep";
        QTest::newRow("a paragraph indented to the depth limit")
            << InBody("<p style=\"-qt-block-indent: 7\">x</p>") << "";
        QTest::newRow("a paragraph indented one level more")
            << InBody("<p style=\"-qt-block-indent: 8\">x</p>")
            << "indents \"x\" more than 7 levels before the first heading";
        // The parser merges bold within bold; only the elements a '<' may
        // begin are bounded, before it runs.
        QTest::newRow("bold within bold 13 deep")
            << InBody("<p>" + QStringLiteral("<b>").repeated(13) + "x" +
                      QStringLiteral("</b>").repeated(13) + "</p>")
            << "";
        QTest::newRow("bold within bold 14 deep")
            << InBody("<p>" + QStringLiteral("<b>").repeated(14) + "x" +
                      QStringLiteral("</b>").repeated(14) + "</p>")
            << "";
        QTest::newRow("the most tags")
            << InBody("x" + QStringLiteral("<br>").repeated(Tags(0))) << "";
        QTest::newRow("one tag more")
            << InBody("x" + QStringLiteral("<br>").repeated(Tags(1))) << "has more than 2048 tags";
        QTest::newRow("a list of the most items") << InBody(Items(HelpListItemLimit)) << "";
        QTest::newRow("a list of one item more")
            << InBody("\n" + Items(HelpListItemLimit + 1))
            << "has a list of more than 100 items before the first heading";
        QTest::newRow("many lists of the most items")
            << InBody(Items(HelpListItemLimit).repeated(5)) << "";
        QTest::newRow("a word of the most characters")
            << InBody("<p>" + Word(HelpWordLimit) + "</p>") << "";
        QTest::newRow("a word of one character more")
            << InBody("<p>" + Word(HelpWordLimit + 1) + "</p>")
            << "has a word of more than 100 characters without a space (\"" + Word(20) +
                   "\") before the first heading";
        QTest::newRow("a word running on through bold, a link and entities")
            << InBody("<p>" + Word(50) + "<b>&nbsp;&#x41;</b><a href=\"#a\">" + Word(49) +
                      "</a></p>")
            << "has a word of more than 100 characters without a space";
        QTest::newRow("a word after its heading")
            << InBody("<h2>Rules</h2><p>x</p><p>" + Word(HelpWordLimit + 1) + "</p>")
            << "has a word of more than 100 characters without a space (\"" + Word(20) +
                   "\") under the heading \"Rules\"";
        QTest::newRow("a word in a heading")
            << InBody("<h2>Rules " + Word(HelpWordLimit + 1) + "</h2>")
            << "has a word of more than 100 characters without a space (\"" + Word(20) +
                   "\") in the heading \"Rules " + Word(34) + "…\"";
        QTest::newRow("words ended by spaces, lines and blocks")
            << InBody("<p>" + Word(100) + " " + Word(100) + "\n" + Word(100) + "<br>" + Word(100) +
                      "</p><p>" + Word(100) + "</p><ul><li>" + Word(100) + "</li></ul>")
            << "";
        QTest::newRow("a word before a list within an item, and one in it")
            << InBody("<ul><li>" + Word(60) + "<ul><li>" + Word(60) + "</li></ul></li></ul>") << "";
        QTest::newRow("a word after a paragraph within an item")
            << InBody("<ul><li><p>" + Word(60) + "</p>" + Word(60) + "</li></ul>") << "";
        QTest::newRow("tags in capitals, single quotes, a void meta")
            << QStringLiteral("<HTML><HEAD><META CHARSET='utf-8'/></HEAD><BODY>"
                              "<P><A NAME='a'>x</A></P></BODY></HTML>")
            << "";
        QTest::newRow("the highest character number")
            << InBody("<p>&#x10FFFF;&#1114111;</p>") << "";
        QTest::newRow("the characters beside the surrogates by number")
            << InBody("<p>&#xD7FF;&#xE000;</p>") << "";
        QTest::newRow("the last surrogate by number")
            << InBody("<p>&#xDFFF;</p>")
            << "has the character U+DFFF, which is no text, before the first heading";
        QTest::newRow("the character zero by number")
            << InBody("<p>&#0;</p>") << "has the character U+0000, which is no text";
        QTest::newRow("a character number beyond Unicode")
            << InBody("<p>&#x110000;</p>") << "has the character U+DC00, which is no text";
        QTest::newRow("a surrogate by number")
            << InBody("<p>&#xD800;</p>") << "has the character U+D800, which is no text";
        QTest::newRow("an anchor name of the most characters")
            << InBody("<p><a name=\"" + Word(64) + "\">x</a></p>") << "";
        QTest::newRow("an anchor name of one character more")
            << InBody("<p><a name=\"" + Word(65) + "\">x</a></p>")
            << "gives <a> the name \"" + Word(40) +
                   "…\" before the first heading, which is no plain name";
        QTest::newRow("an anchor name that is an address")
            << InBody("<p><a name=\"x y\">x</a></p>")
            << "gives <a> the name \"x y\" before the first heading, which is no plain name";
        QTest::newRow("a link to an anchor that is no plain name")
            << InBody("<p><a href=\"#x y\">x</a></p>")
            << "links to \"#x y\" before the first heading; links lead only to anchors of the "
               "document";
        QTest::newRow("a margin as large as a heading's")
            << InBody("<p style=\"margin-top: 18px\">x</p>") << "";
        QTest::newRow("a margin of a pixel more")
            << InBody("<p style=\"margin-top: 19px\">x</p>")
            << "gives \"x\" a margin of its own before the first heading, which the help window "
               "does not show";
        QTest::newRow("lines that never break")
            << InBody("<pre>x</pre>") << "gives \"x\" lines that never break";
        QTest::newRow("a colour") << InBody("<p><font color=\"red\">x</font></p>")
                                  << "gives \"x\" a colour of its own";
        QTest::newRow("a list style") << InBody("<ol type=\"a\"><li>x</li></ol>")
                                      << "gives the list \"x\" a format of its own";
        QTest::newRow("a background of the body")
            << InBody("<p>x</p>").replace("<body>", "<body bgcolor=\"red\">")
            << "gives <body> a colour of its own, which the help window does not show";
        QTest::newRow("table cells after a space")
            << InBody("<table><tr>< td>x</td></tr></table>")
            << "uses <table>, which the help window does not show";
        QTest::newRow("a style sheet after a line break")
            << InBody("<\nSTYLE>p { margin: 2147483647px }</style><p>x</p>")
            << "uses <style>, which the help window does not show";
        QTest::newRow("no text") << InBody("<p> </p><ul><li></li></ul>") << "has no text";
        QTest::newRow("a comment of \"<!-->\", which it does not close")
            << InBody("<!--><p>x</p>") << "has a comment that is never closed";
        QTest::newRow("a comment holding markup")
            << InBody("<!-- <img src=\"picture.png\"><font size=\"7\">x</font> --><p>x</p>") << "";
        QTest::newRow("a table in a comment, which parsing may find all the same")
            << InBody("<!-- <table><tr><td>x</td></tr></table> --><p>x</p>") << "uses <table>";

        // Markup that a strict reading refused: Qt's parser reads it as a
        // browser does, and what it makes of it is judged as any other.
        QTest::newRow("an entity without its semicolon") << InBody("<p>&amp</p>") << "";
        QTest::newRow("an attribute without quotes") << InBody("<p><a name=a>x</a></p>") << "";
        QTest::newRow("an attribute without a value") << InBody("<p><a name>x</a></p>") << "";
        QTest::newRow("attributes without a space between")
            << InBody("<p><a name=\"a\"href=\"#a\">x</a></p>") << "";
        QTest::newRow("a character set given to a paragraph")
            << InBody("<p charset=\"utf-8\">x</p>") << "";
        QTest::newRow("an attribute given twice")
            << InBody("<p><a name=\"a\" NAME=\"b\">x</a></p>") << "";
        QTest::newRow("a tag that never ends") << InBody("<p><b") << "has no text";
        QTest::newRow("a self-closed paragraph") << InBody("<p/>") << "has no text";
        QTest::newRow("a stray <") << InBody("<p>1 < 2</p>") << "";
        QTest::newRow("a document type after html") << InBody("") + "<!DOCTYPE html>"
                                                    << "has no text";
        QTest::newRow("a document type run into its name")
            << QStringLiteral("<!DOCTYPEhtml><html></html>") << "has no text";
        QTest::newRow("html left open") << QStringLiteral("<html><body></body>") << "has no text";
        QTest::newRow("a second html") << InBody("") + "<html></html>"
                                       << "has no text";
        QTest::newRow("a paragraph in a paragraph") << InBody("<p><p>x</p></p>") << "";
        QTest::newRow("an item outside a list") << InBody("<li>x</li>") << "";
        QTest::newRow("an item within an item") << InBody("<ul><li><li>x</li></li></ul>") << "";
        QTest::newRow("text in a list") << InBody("<ul>x</ul>") << "";
        QTest::newRow("an end tag never opened") << InBody("") + "</p>"
                                                 << "has no text";
        QTest::newRow("a link in a link")
            << InBody("<p><a href=\"#a\"><a name=\"b\">x</a></a></p>") << "";
    }

    void structureIsCheckedAtItsLimits() {
        QFETCH(QString, document);
        QFETCH(QString, problem);
        const std::optional<QString> found = HelpDocumentProblem(document);
        if (problem.isEmpty())
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        else
            QVERIFY2(found && found->startsWith(problem), qPrintable(found.value_or("passes")));
    }
};

} // namespace vorlo

QTEST_MAIN(vorlo::HelpDocumentTest)
#include "HelpDocumentTest.moc"
