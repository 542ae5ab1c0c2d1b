// The check of a help document's structure on its own, without a window: the
// shipped help passes, and each limit holds exactly where it lies, however
// the document is spelt.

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

        // html and body take two levels of the depth, every list two more.
        const int lists = (HelpDepthLimit - 2) / 2;
        QTest::newRow("lists nested to the depth limit") << InBody(NestedLists(lists)) << "";
        QTest::newRow("lists nested one level more")
            << InBody(NestedLists(lists + 1)) << "nests elements more than 16 deep on line 8";
        QTest::newRow("bold to the depth limit")
            << InBody("<p>" + QStringLiteral("<b>").repeated(HelpDepthLimit - 3) + "x" +
                      QStringLiteral("</b>").repeated(HelpDepthLimit - 3) + "</p>")
            << "";
        QTest::newRow("bold one level more")
            << InBody("<p>" + QStringLiteral("<b>").repeated(HelpDepthLimit - 2) + "x" +
                      QStringLiteral("</b>").repeated(HelpDepthLimit - 2) + "</p>")
            << "nests elements more than 16 deep";
        QTest::newRow("a list of the most items") << InBody(Items(HelpListItemLimit)) << "";
        QTest::newRow("a list of one item more") << InBody("\n" + Items(HelpListItemLimit + 1))
                                                 << "has a list on line 9 of more than 100 items";
        QTest::newRow("many lists of the most items")
            << InBody(Items(HelpListItemLimit).repeated(5)) << "";
        QTest::newRow("a word of the most characters")
            << InBody("<p>" + Word(HelpWordLimit) + "</p>") << "";
        QTest::newRow("a word of one character more")
            << InBody("<p>" + Word(HelpWordLimit + 1) + "</p>")
            << "has a word on line 8 of more than 100 characters without a space";
        QTest::newRow("a word running on through bold, a link and entities")
            << InBody("<p>" + Word(50) + "<b>&nbsp;&#x41;</b><a href=\"#a\">" + Word(49) +
                      "</a></p>")
            << "has a word on line 8 of more than 100";
        QTest::newRow("words ended by spaces, lines and blocks")
            << InBody("<p>" + Word(100) + " " + Word(100) + "\n" + Word(100) + "</p><p>" +
                      Word(100) + "</p><ul><li>" + Word(100) + "</li></ul>")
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
            << InBody("<p>&#xDFFF;</p>") << "has an & on line 8 that begins no entity";
        QTest::newRow("the character zero by number")
            << InBody("<p>&#0;</p>") << "has an & on line 8 that begins no entity";
        QTest::newRow("a character number beyond Unicode")
            << InBody("<p>&#x110000;</p>") << "has an & on line 8 that begins no entity";
        QTest::newRow("a surrogate by number")
            << InBody("<p>&#xD800;</p>") << "has an & on line 8 that begins no entity";
        QTest::newRow("an entity without its semicolon")
            << InBody("<p>&amp</p>") << "has an & on line 8 that begins no entity";
        QTest::newRow("an attribute without quotes")
            << InBody("<p><a name=a>x</a></p>") << "has a malformed tag <a on line 8";
        QTest::newRow("an attribute without a value")
            << InBody("<p><a name>x</a></p>") << "has a malformed tag <a on line 8";
        QTest::newRow("attributes without a space between")
            << InBody("<p><a name=\"a\"href=\"#a\">x</a></p>")
            << "has a malformed tag <a on line 8";
        QTest::newRow("a character set given to a paragraph")
            << InBody("<p charset=\"utf-8\">x</p>")
            << "gives <p> the attribute charset on line 8, which the help window does not show";
        QTest::newRow("an anchor name of the most characters")
            << InBody("<p><a name=\"" + Word(64) + "\">x</a></p>") << "";
        QTest::newRow("an anchor name of one character more")
            << InBody("<p><a name=\"" + Word(65) + "\">x</a></p>")
            << "gives <a> the name \"" + Word(40) + "…\" on line 8, which is no plain name";
        QTest::newRow("an attribute given twice") << InBody("<p><a name=\"a\" NAME=\"b\">x</a></p>")
                                                  << "gives <a> the attribute name twice on line 8";
        QTest::newRow("a tag that never ends") << InBody("<p><b") << "has a malformed tag <b";
        QTest::newRow("a self-closed paragraph")
            << InBody("<p/>") << "has a malformed tag <p on line 8";
        QTest::newRow("a stray <")
            << InBody("<p>1 < 2</p>") << "has a < on line 8 that begins no tag";
        QTest::newRow("a document type after html") << InBody("") + "<!DOCTYPE html>"
                                                    << "has a document type on line 11";
        QTest::newRow("a document type run into its name")
            << QStringLiteral("<!DOCTYPEhtml><html></html>") << "has a document type on line 1";
        QTest::newRow("a comment of \"<!-->\", which it does not close")
            << InBody("<!--><p>x</p>") << "has a comment on line 8 that is never closed";
        QTest::newRow("html left open")
            << QStringLiteral("<html><body></body>") << "leaves <html> of line 1 open";
        QTest::newRow("a comment holding markup")
            << InBody("<!-- <table><tr><td>x</td></tr></table> --><p>x</p>") << "";
        QTest::newRow("a second html") << InBody("") + "<html></html>"
                                       << "has a second <html> on line 11";
        QTest::newRow("a paragraph in a paragraph")
            << InBody("<p><p>x</p></p>") << "has <p> inside <p> on line 8";
        QTest::newRow("an item outside a list")
            << InBody("<li>x</li>") << "has <li> inside <body> on line 8";
        QTest::newRow("an item within an item")
            << InBody("<ul><li><li>x</li></li></ul>") << "has <li> inside <li> on line 8";
        QTest::newRow("text in a list") << InBody("<ul>x</ul>") << "has text inside <ul> on line 8";
        QTest::newRow("an end tag never opened") << InBody("") + "</p>"
                                                 << "closes </p> on line 11, which is not open";
        QTest::newRow("a link in a link")
            << InBody("<p><a href=\"#a\"><a name=\"b\">x</a></a></p>") << "has <a> inside <a>";
        QTest::newRow("an anchor name that is an address")
            << InBody("<p><a name=\"x y\">x</a></p>")
            << "gives <a> the name \"x y\" on line 8, which is no plain name";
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

QTEST_GUILESS_MAIN(vorlo::HelpDocumentTest)
#include "HelpDocumentTest.moc"
