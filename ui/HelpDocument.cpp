#include "ui/HelpDocument.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <array>

namespace vorlo {

namespace {

// What an element is for, which decides where it may stand.
enum class Role {
    Document,
    Html,
    Head,
    Title,
    Meta,
    Body,
    Heading,
    Paragraph,
    List,
    Item,
    Style,
    Anchor
};

struct ElementRule {
    QLatin1StringView name;
    Role role;
};

constexpr std::array ElementRules{
    ElementRule{QLatin1StringView("html"), Role::Html},
    ElementRule{QLatin1StringView("head"), Role::Head},
    ElementRule{QLatin1StringView("title"), Role::Title},
    ElementRule{QLatin1StringView("meta"), Role::Meta},
    ElementRule{QLatin1StringView("body"), Role::Body},
    ElementRule{QLatin1StringView("h1"), Role::Heading},
    ElementRule{QLatin1StringView("h2"), Role::Heading},
    ElementRule{QLatin1StringView("h3"), Role::Heading},
    ElementRule{QLatin1StringView("h4"), Role::Heading},
    ElementRule{QLatin1StringView("h5"), Role::Heading},
    ElementRule{QLatin1StringView("h6"), Role::Heading},
    ElementRule{QLatin1StringView("p"), Role::Paragraph},
    ElementRule{QLatin1StringView("ul"), Role::List},
    ElementRule{QLatin1StringView("ol"), Role::List},
    ElementRule{QLatin1StringView("li"), Role::Item},
    ElementRule{QLatin1StringView("b"), Role::Style},
    ElementRule{QLatin1StringView("i"), Role::Style},
    ElementRule{QLatin1StringView("a"), Role::Anchor},
};

constexpr std::array Entities{
    QLatin1StringView("amp"),   QLatin1StringView("lt"),    QLatin1StringView("gt"),
    QLatin1StringView("quot"),  QLatin1StringView("nbsp"),  QLatin1StringView("times"),
    QLatin1StringView("ndash"), QLatin1StringView("mdash"), QLatin1StringView("hellip"),
    QLatin1StringView("copy"),  QLatin1StringView("rsquo"), QLatin1StringView("lsquo"),
    QLatin1StringView("ldquo"), QLatin1StringView("rdquo"),
};

bool MayHold(Role parent, Role child) {
    switch (parent) {
    case Role::Document:
        return child == Role::Html;
    case Role::Html:
        return child == Role::Head || child == Role::Body;
    case Role::Head:
        return child == Role::Title || child == Role::Meta;
    case Role::Body:
        return child == Role::Heading || child == Role::Paragraph || child == Role::List;
    case Role::List:
        return child == Role::Item;
    case Role::Item:
        return child == Role::Paragraph || child == Role::List || child == Role::Style ||
               child == Role::Anchor;
    case Role::Heading:
    case Role::Paragraph:
    case Role::Style:
        return child == Role::Style || child == Role::Anchor;
    case Role::Anchor:
        return child == Role::Style;
    case Role::Title:
    case Role::Meta:
        return false;
    }
    return false;
}

bool MayHoldText(Role role) {
    return role == Role::Title || role == Role::Heading || role == Role::Paragraph ||
           role == Role::Item || role == Role::Style || role == Role::Anchor;
}

// Bold, italic and links run on within a line; everything else begins a
// new one, where a word ends.
bool Inline(Role role) {
    return role == Role::Style || role == Role::Anchor;
}

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsNameChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-' || c == u'.' || c == u':';
}

// An anchor's name, or a character set's: short and plain, so that nothing
// in it is taken for an address or an escape.
bool IsPlainName(QStringView value) {
    if (value.isEmpty() || value.size() > 64)
        return false;
    for (const QChar c : value) {
        if (!IsNameChar(c))
            return false;
    }
    return true;
}

QString Shown(QStringView text) {
    return text.size() <= 40 ? text.toString() : text.left(40).toString() + QStringLiteral("…");
}

struct OpenElement {
    QString name;
    Role role;
    qsizetype at;
    int items = 0;
};

// One pass over the text, the way the text browser's own parser reads it,
// keeping the open elements on a stack.
class Checker {
public:
    explicit Checker(QStringView html) : html_(html) {}

    std::optional<QString> Run();

private:
    bool Markup();
    bool Comment();
    bool Doctype();
    bool StartTag();
    bool EndTag();
    bool Attributes(const ElementRule& rule, const QString& element);
    bool Attribute(const ElementRule& rule, const QString& element, const QString& name,
                   QStringView value, qsizetype at);
    bool Entity();
    bool Text();
    bool Word(qsizetype at);

    bool Fail(const QString& problem);
    int Line(qsizetype at) const { return int(html_.left(at).count(u'\n')) + 1; }
    QString OnLine(qsizetype at) const { return QStringLiteral("on line %1").arg(Line(at)); }
    bool AtEnd() const { return pos_ >= html_.size(); }
    QChar Here() const { return html_[pos_]; }
    bool StartsWith(QLatin1StringView text) const {
        return html_.mid(pos_).startsWith(text, Qt::CaseInsensitive);
    }
    void SkipSpaces() {
        while (!AtEnd() && IsSpace(Here()))
            ++pos_;
    }
    QStringView TagName() {
        const qsizetype start = pos_;
        while (!AtEnd() && (Here().isLetterOrNumber() && Here().unicode() < 128))
            ++pos_;
        return html_.sliced(start, pos_ - start);
    }

    QStringView html_;
    qsizetype pos_ = 0;
    QList<OpenElement> open_{{QString(), Role::Document, 0}};
    bool seenHtml_ = false;
    int word_ = 0;
    std::optional<QString> problem_;
};

std::optional<QString> Checker::Run() {
    while (!AtEnd()) {
        const QChar c = Here();
        const bool fine = c == u'<' ? Markup() : c == u'&' ? Entity() : Text();
        if (!fine)
            return problem_;
    }
    if (open_.size() > 1) {
        const OpenElement& last = open_.last();
        return QStringLiteral("leaves <%1> of line %2 open").arg(last.name).arg(Line(last.at));
    }
    if (!seenHtml_)
        return QStringLiteral("has no <html> element");
    return std::nullopt;
}

bool Checker::Fail(const QString& problem) {
    problem_ = problem;
    return false;
}

bool Checker::Markup() {
    if (StartsWith(QLatin1StringView("<!--")))
        return Comment();
    if (StartsWith(QLatin1StringView("<!doctype")))
        return Doctype();
    if (StartsWith(QLatin1StringView("</")))
        return EndTag();
    return StartTag();
}

// Ends where the text browser ends it, at the first "-->" after "<!--".
bool Checker::Comment() {
    const qsizetype end = html_.indexOf(QLatin1StringView("-->"), pos_ + 4);
    if (end < 0)
        return Fail(QStringLiteral("has a comment %1 that is never closed").arg(OnLine(pos_)));
    pos_ = end + 3;
    return true;
}

bool Checker::Doctype() {
    const qsizetype at = pos_;
    pos_ += 9;
    const qsizetype spaces = pos_;
    SkipSpaces();
    const bool fine =
        pos_ > spaces && !seenHtml_ && TagName().compare(u"html", Qt::CaseInsensitive) == 0;
    SkipSpaces();
    if (!fine || AtEnd() || Here() != u'>')
        return Fail(
            QStringLiteral("has a document type %1 other than <!DOCTYPE html> before <html>")
                .arg(OnLine(at)));
    ++pos_;
    return true;
}

bool Checker::StartTag() {
    const qsizetype at = pos_;
    ++pos_;
    const QString name = TagName().toString().toLower();
    if (name.isEmpty())
        return Fail(QStringLiteral("has a < %1 that begins no tag (write &lt;)").arg(OnLine(at)));
    const auto rule = std::find_if(ElementRules.begin(), ElementRules.end(),
                                   [&](const ElementRule& r) { return r.name == name; });
    if (rule == ElementRules.end())
        return Fail(QStringLiteral("uses <%1> %2, which the help window does not show")
                        .arg(Shown(name), OnLine(at)));
    OpenElement& parent = open_.last();
    if (!MayHold(parent.role, rule->role)) {
        if (parent.role == Role::Document)
            return Fail(QStringLiteral("has <%1> %2 outside <html>").arg(name, OnLine(at)));
        return Fail(QStringLiteral("has <%1> inside <%2> %3").arg(name, parent.name, OnLine(at)));
    }
    if (rule->role == Role::Html && seenHtml_)
        return Fail(QStringLiteral("has a second <html> %1").arg(OnLine(at)));
    if (rule->role == Role::Item && ++parent.items > HelpListItemLimit)
        return Fail(QStringLiteral("has a list %1 of more than %2 items")
                        .arg(OnLine(parent.at))
                        .arg(HelpListItemLimit));
    if (!Attributes(*rule, name))
        return false;
    seenHtml_ = seenHtml_ || rule->role == Role::Html;
    if (!Inline(rule->role))
        word_ = 0;
    if (rule->role == Role::Meta)
        return true;
    if (open_.size() > HelpDepthLimit)
        return Fail(QStringLiteral("nests elements more than %1 deep %2")
                        .arg(QString::number(HelpDepthLimit), OnLine(at)));
    open_.append({name, rule->role, at});
    return true;
}

bool Checker::EndTag() {
    const qsizetype at = pos_;
    pos_ += 2;
    const QString name = TagName().toString().toLower();
    SkipSpaces();
    if (name.isEmpty() || AtEnd() || Here() != u'>')
        return Fail(QStringLiteral("has a malformed end tag %1").arg(OnLine(at)));
    ++pos_;
    const OpenElement& last = open_.last();
    if (last.role == Role::Document)
        return Fail(
            QStringLiteral("closes </%1> %2, which is not open").arg(Shown(name), OnLine(at)));
    if (last.name != name)
        return Fail(QStringLiteral("closes </%1> %2 while <%3> of line %4 is open")
                        .arg(Shown(name), OnLine(at), last.name, QString::number(Line(last.at))));
    if (!Inline(last.role))
        word_ = 0;
    open_.removeLast();
    return true;
}

// Attributes as name="value" or name='value', each after a space; "/>"
// ends only a void element.
bool Checker::Attributes(const ElementRule& rule, const QString& element) {
    QStringList seen;
    for (;;) {
        const qsizetype spaces = pos_;
        SkipSpaces();
        if (AtEnd())
            break;
        if (Here() == u'>') {
            ++pos_;
            return true;
        }
        if (rule.role == Role::Meta && StartsWith(QLatin1StringView("/>"))) {
            pos_ += 2;
            return true;
        }
        const qsizetype at = pos_;
        const QString name = TagName().toString().toLower();
        if (at == spaces || name.isEmpty())
            break;
        SkipSpaces();
        if (AtEnd() || Here() != u'=')
            break;
        ++pos_;
        SkipSpaces();
        if (AtEnd() || (Here() != u'"' && Here() != u'\''))
            break;
        const qsizetype close = html_.indexOf(Here(), pos_ + 1);
        if (close < 0)
            break;
        const QStringView value = html_.sliced(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        if (seen.contains(name))
            return Fail(QStringLiteral("gives <%1> the attribute %2 twice %3")
                            .arg(element, Shown(name), OnLine(at)));
        seen.append(name);
        if (!Attribute(rule, element, name, value, at))
            return false;
    }
    return Fail(QStringLiteral("has a malformed tag <%1 %2").arg(element, OnLine(pos_)));
}

bool Checker::Attribute(const ElementRule& rule, const QString& element, const QString& name,
                        QStringView value, qsizetype at) {
    const bool known = (rule.role == Role::Meta && name == u"charset") ||
                       (rule.role == Role::Anchor && (name == u"name" || name == u"href"));
    if (!known)
        return Fail(QStringLiteral("gives <%1> the attribute %2 %3, which the help window does "
                                   "not show")
                        .arg(element, Shown(name), OnLine(at)));
    if (name == u"href" && !(value.startsWith(u'#') && IsPlainName(value.sliced(1))))
        return Fail(QStringLiteral("links to \"%1\" %2; links lead only to anchors of the document")
                        .arg(Shown(value), OnLine(at)));
    if (name != u"href" && !IsPlainName(value))
        return Fail(QStringLiteral("gives <%1> the %2 \"%3\" %4, which is no plain name")
                        .arg(element, name, Shown(value), OnLine(at)));
    return true;
}

// A character by its number, as a browser reads it: none beyond Unicode.
bool IsCharacterNumber(QStringView number) {
    const bool hex = number.startsWith(u'x') || number.startsWith(u'X');
    const QStringView digits = number.sliced(hex ? 1 : 0);
    if (digits.isEmpty() || digits.size() > 7)
        return false;
    for (const QChar c : digits) {
        const bool digit = (c >= u'0' && c <= u'9') ||
                           (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        if (!digit)
            return false;
    }
    const uint code = digits.toUInt(nullptr, hex ? 16 : 10);
    return code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// A named entity the help uses, or a character by its number; either is one
// character of a word.
bool Checker::Entity() {
    const qsizetype at = pos_;
    const qsizetype end = html_.indexOf(u';', pos_);
    const QStringView body = end < 0 ? QStringView() : html_.sliced(pos_ + 1, end - pos_ - 1);
    const bool fine =
        end >= 0 && (body.startsWith(u'#')
                         ? IsCharacterNumber(body.sliced(1))
                         : std::find(Entities.begin(), Entities.end(), body) != Entities.end());
    if (!fine)
        return Fail(QStringLiteral("has an & %1 that begins no entity the help knows (write &amp;)")
                        .arg(OnLine(at)));
    pos_ = end + 1;
    return Word(at);
}

// Text up to the next markup or entity.
bool Checker::Text() {
    for (; !AtEnd() && Here() != u'<' && Here() != u'&'; ++pos_) {
        if (IsSpace(Here()))
            word_ = 0;
        else if (!Word(pos_))
            return false;
    }
    return true;
}

// One character of the word under way, which runs on across entities, bold,
// italic and links; space anywhere, text only where the element holds it.
bool Checker::Word(qsizetype at) {
    const OpenElement& here = open_.last();
    if (!MayHoldText(here.role)) {
        if (here.role == Role::Document)
            return Fail(QStringLiteral("has text %1 outside <html>").arg(OnLine(at)));
        return Fail(QStringLiteral("has text inside <%1> %2").arg(here.name, OnLine(at)));
    }
    if (++word_ > HelpWordLimit)
        return Fail(QStringLiteral("has a word %1 of more than %2 characters without a space")
                        .arg(OnLine(at), QString::number(HelpWordLimit)));
    return true;
}

} // namespace

std::optional<QString> HelpDocumentProblem(QStringView html) {
    return Checker(html).Run();
}

} // namespace vorlo
