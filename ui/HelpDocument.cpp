#include "ui/HelpDocument.h"

#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QUrl>
#include <QVariant>
#include <algorithm>

namespace vorlo {

namespace {

// Loads nothing the document names: the parser itself asks for the style
// sheets that <link> names and for pictures without a size, which could be a
// FIFO or a device.
class UnloadedDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl&) override { return UnloadedResource(type); }
};

// Every element the help may use, each wherever it may stand. Whatever Qt
// makes of it is all a help document may hold; QTextFormat's properties are
// Qt's own way of saying what the layout has to do.
QString AllowedElements() {
    QString html =
        QStringLiteral("<html><body><h1>x</h1><h2>x</h2><h3>x</h3><h4>x</h4><h5>x</h5><h6>x</h6>"
                       "<p dir=\"rtl\"><b>x</b> <i>x</i> <a name=\"n\">x</a> "
                       "<a href=\"#n\">x</a></p>");
    for (const QString& list : {QStringLiteral("ul"), QStringLiteral("ol")}) {
        const QString open = QStringLiteral("<%1><li>x<p>x</p>").arg(list);
        const QString close = QStringLiteral("x</li><li>x</li></%1>").arg(list);
        html += open.repeated(HelpListDepthLimit) + close.repeated(HelpListDepthLimit);
    }
    return html + QStringLiteral("</body></html>");
}

// Judged on their own: the list a block belongs to, its depth, and the
// anchors' names and links.
bool JudgedApart(int property) {
    return property == QTextFormat::ObjectIndex || property == QTextFormat::BlockIndent ||
           property == QTextFormat::ListIndent || property == QTextFormat::AnchorHref ||
           property == QTextFormat::AnchorName;
}

// Qt keeps the numbers of its formats as int and qreal.
bool IsNumber(const QVariant& value) {
    return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double;
}

// The values each property takes anywhere in the allowed elements. A number
// passes anywhere between 0 and them (Qt collapses the margins of blocks
// within blocks, down to 0); anything else only as it is.
class Formats {
public:
    void Add(const QTextFormat& format) {
        const QMap<int, QVariant> properties = format.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            Values& values = values_[it.key()];
            if (!values.exact.contains(it.value()))
                values.exact.append(it.value());
            if (IsNumber(it.value())) {
                values.lowest = std::min(values.lowest, it.value().toDouble());
                values.highest = std::max(values.highest, it.value().toDouble());
            }
        }
    }
    // The first property of format with a value they never take.
    std::optional<int> Foreign(const QTextFormat& format) const {
        const QMap<int, QVariant> properties = format.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            if (!JudgedApart(it.key()) && !Allows(it.key(), it.value()))
                return it.key();
        }
        return std::nullopt;
    }

private:
    struct Values {
        QVariantList exact;
        double lowest = 0;
        double highest = 0;
    };

    bool Allows(int property, const QVariant& value) const {
        const auto values = values_.find(property);
        if (values == values_.end())
            return false;
        if (!IsNumber(value) || !IsNumber(values->exact.first()))
            return values->exact.contains(value);
        return values->lowest <= value.toDouble() && value.toDouble() <= values->highest;
    }

    QHash<int, Values> values_;
};

struct AllowedFormats {
    Formats page, blocks, characters, lists;
};

AllowedFormats Allowed() {
    UnloadedDocument document;
    document.setHtml(AllowedElements());
    AllowedFormats allowed;
    allowed.page.Add(document.rootFrame()->frameFormat());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        allowed.blocks.Add(block.blockFormat());
        if (block.textList())
            allowed.lists.Add(block.textList()->format());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            allowed.characters.Add(it.fragment().charFormat());
    }
    return allowed;
}

// What a format does, in the player's words.
QString FormatName(int property) {
    switch (property) {
    case QTextFormat::FontPointSize:
    case QTextFormat::FontPixelSize:
    case QTextFormat::FontSizeAdjustment:
        return QStringLiteral("a font size of its own");
    case QTextFormat::FontFamilies:
    case QTextFormat::FontFixedPitch:
        return QStringLiteral("a font of its own");
    case QTextFormat::ForegroundBrush:
    case QTextFormat::BackgroundBrush:
        return QStringLiteral("a colour of its own");
    case QTextFormat::BlockTopMargin:
    case QTextFormat::BlockBottomMargin:
    case QTextFormat::BlockLeftMargin:
    case QTextFormat::BlockRightMargin:
    case QTextFormat::TextIndent:
        return QStringLiteral("a margin of its own");
    case QTextFormat::BlockNonBreakableLines:
        return QStringLiteral("lines that never break");
    default:
        return QStringLiteral("a format of its own");
    }
}

QString Shown(const QString& text) {
    const QString simple = text.simplified();
    return simple.size() <= 40 ? simple : simple.left(40) + QStringLiteral("…");
}

// Where a block lies, for a message: by the heading it stands under.
QString Place(const QTextBlock& block) {
    for (QTextBlock b = block; b.isValid(); b = b.previous()) {
        if (b.blockFormat().headingLevel() > 0)
            return (b == block ? QStringLiteral("in the heading \"%1\"")
                               : QStringLiteral("under the heading \"%1\""))
                .arg(Shown(b.text()));
    }
    return QStringLiteral("before the first heading");
}

QString NotShown(const QString& what, const QString& format, const QTextBlock& block) {
    return QStringLiteral("gives %1 %2 %3, which the help window does not show")
        .arg(what, format, Place(block));
}

// An anchor's name, or what a link leads to after its "#": short and plain,
// so that nothing in it is taken for an address or an escape.
bool IsPlainName(QStringView name) {
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.' ||
                           c == u':';
        if (!plain)
            return false;
    }
    return true;
}

// Spaces where a line may break; a no-break space joins the word it stands in.
bool BreaksLine(QChar c) {
    return c.isSpace() && c != QChar::Nbsp && c != u'\u2007' && c != u'\u202F';
}

// Where the first word longer than the limit begins, or -1.
qsizetype LongWord(QStringView text) {
    int length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        length = BreaksLine(text[i]) ? 0 : length + 1;
        if (length > HelpWordLimit)
            return i + 1 - length;
    }
    return -1;
}

// Where the first character lies that no text holds (zero, or a surrogate
// without its pair), or -1.
qsizetype NoCharacter(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isNull() || text[i].isSurrogate())
            return i;
    }
    return -1;
}

// What makes Qt's parser itself slow, found in the text: elements open at
// once, which each '<' may begin, and the elements whose parsing alone takes
// long wherever they stand, even in what may look like a comment: a table has
// rows times columns of cells, spans included, however few tags make them,
// and every rule of a style sheet is matched against every element. The
// parser takes spaces between '<' and the element's name.
std::optional<QString> ParserProblem(QStringView html) {
    if (html.count(u'<') > HelpTagLimit)
        return QStringLiteral("has more than %1 tags").arg(HelpTagLimit);
    // The parser drops the rest of a document from a comment never closed.
    const qsizetype comment = html.lastIndexOf(u"<!--");
    if (comment >= 0 && html.indexOf(u"-->", comment + 4) < 0)
        return QStringLiteral("has a comment that is never closed");
    static const QRegularExpression slowElements(
        QStringLiteral(R"(<\s*(style|t[dhr]))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch slow = slowElements.match(html);
    if (slow.hasMatch())
        return QStringLiteral("uses <%1>, which the help window does not show")
            .arg(slow.captured(1).compare(u"style", Qt::CaseInsensitive) == 0
                     ? QStringLiteral("style")
                     : QStringLiteral("table"));
    return std::nullopt;
}

// Tables never come this far, and pictures, which Qt holds in frames, are
// named by then: this is any other frame.
std::optional<QString> FrameProblem(const QTextDocument& document) {
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    if (frames.isEmpty())
        return std::nullopt;
    return QStringLiteral("uses a table or a frame %1, which the help window does not show")
        .arg(Place(frames.first()->firstCursorPosition().block()));
}

std::optional<QString> ListProblem(const QTextList& list, const AllowedFormats& allowed) {
    const QTextBlock first = list.item(0);
    if (list.format().indent() > HelpListDepthLimit)
        return QStringLiteral("nests lists more than %1 deep %2")
            .arg(QString::number(HelpListDepthLimit), Place(first));
    if (list.count() > HelpListItemLimit)
        return QStringLiteral("has a list of more than %1 items %2")
            .arg(QString::number(HelpListItemLimit), Place(first));
    if (const std::optional<int> foreign = allowed.lists.Foreign(list.format()))
        return NotShown(QStringLiteral("the list \"%1\"").arg(Shown(first.text())),
                        FormatName(*foreign), first);
    return std::nullopt;
}

std::optional<QString> TextProblem(const QTextBlock& block) {
    const QString text = block.text();
    if (const qsizetype at = NoCharacter(text); at >= 0)
        return QStringLiteral("has the character U+%1, which is no text, %2")
            .arg(QString::number(text[at].unicode(), 16).toUpper().rightJustified(4, u'0'),
                 Place(block));
    if (const qsizetype at = LongWord(text); at >= 0)
        return QStringLiteral("has a word of more than %1 characters without a space (\"%2\") %3")
            .arg(QString::number(HelpWordLimit), Shown(text.mid(at, 20)), Place(block));
    return std::nullopt;
}

std::optional<QString> FragmentProblem(const QTextFragment& fragment, const QTextBlock& block,
                                       const AllowedFormats& allowed) {
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat())
        return QStringLiteral("uses <img> %1, which the help window does not show")
            .arg(Place(block));
    const QString href = format.anchorHref();
    if (!href.isEmpty() && !(href.startsWith(u'#') && IsPlainName(QStringView(href).sliced(1))))
        return QStringLiteral("links to \"%1\" %2; links lead only to anchors of the document")
            .arg(Shown(href), Place(block));
    for (const QString& name : format.anchorNames()) {
        if (!IsPlainName(name))
            return QStringLiteral("gives <a> the name \"%1\" %2, which is no plain name")
                .arg(Shown(name), Place(block));
    }
    if (const std::optional<int> foreign = allowed.characters.Foreign(format))
        return NotShown(QStringLiteral("\"%1\"").arg(Shown(fragment.text())), FormatName(*foreign),
                        block);
    return std::nullopt;
}

std::optional<QString> BlockProblem(const QTextBlock& block, const AllowedFormats& allowed) {
    const QTextBlockFormat format = block.blockFormat();
    if (format.indent() > HelpListDepthLimit)
        return QStringLiteral("indents \"%1\" more than %2 levels %3")
            .arg(Shown(block.text()), QString::number(HelpListDepthLimit), Place(block));
    if (const std::optional<int> foreign = allowed.blocks.Foreign(format))
        return NotShown(QStringLiteral("\"%1\"").arg(Shown(block.text())), FormatName(*foreign),
                        block);
    if (const std::optional<QString> problem = TextProblem(block))
        return problem;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (const std::optional<QString> problem = FragmentProblem(it.fragment(), block, allowed))
            return problem;
    }
    return std::nullopt;
}

std::optional<QString> StructureProblem(const QTextDocument& document) {
    if (document.toPlainText().trimmed().isEmpty())
        return QStringLiteral("has no text");
    const AllowedFormats allowed = Allowed();
    if (const std::optional<int> foreign =
            allowed.page.Foreign(document.rootFrame()->frameFormat()))
        return QStringLiteral("gives <body> %1, which the help window does not show")
            .arg(FormatName(*foreign));
    QSet<const QTextList*> listsSeen;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (list && !listsSeen.contains(list)) {
            listsSeen.insert(list);
            if (const std::optional<QString> problem = ListProblem(*list, allowed))
                return problem;
        }
        if (const std::optional<QString> problem = BlockProblem(block, allowed))
            return problem;
    }
    return FrameProblem(document);
}

} // namespace

QVariant UnloadedResource(int type) {
    if (type != QTextDocument::ImageResource)
        return QByteArray();
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
}

std::optional<QString> HelpDocumentProblem(QStringView html) {
    if (const std::optional<QString> problem = ParserProblem(html))
        return problem;
    UnloadedDocument document;
    document.setHtml(html.toString());
    return StructureProblem(document);
}

} // namespace vorlo
