/*
 * Turns configuration text into the lists the viewer shows: collections with a count, preview and
 * JSON, single values with their kind, and hotkeys. The text is first decoded into ConfigData and
 * written back as a JSON document, and the collections and single values are read from that
 * document, not from the original text. Single values are sorted before they are grouped, so each
 * group inherits the order. The remaining functions are stateless text helpers; their only shared
 * data are constant lists and one expression, each built on first use.
 */
#include "components/ConfigDocumentParser.h"

#include "platform/json/JsonWriter.h"
#include "shared/config/ConfigData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorbi {

namespace {

// The collections, each with the document member it summarises; in this order.
struct Collection {
    // The name the viewer gets. It differs from the document member only for "ringItems", which is
    // read from "shortcuts".
    const char* key;
    const char* member;
};
constexpr Collection collections[] = {{"customFolders", "customFolders"},
                                      {"rings", "rings"},
                                      {"ringItems", "shortcuts"},
                                      {"savedWebsites", "savedWebsites"},
                                      {"menus", "menus"}};

// Members that never show as a single value: the collections (shown as rows, or, for the
// terminal commands and the file catalogue, not at all) and the export's metadata.
bool isSkippedMember(const QString& name)
{
    // Holds document member names, compared exactly. A collection added to the table above belongs
    // here too, or it would also appear as a single value if the settings macro lists it.
    static const QStringList skipped{
        QStringLiteral("customFolders"),         QStringLiteral("rings"),     QStringLiteral("shortcuts"),
        QStringLiteral("savedWebsites"),         QStringLiteral("menus"),     QStringLiteral("exportMetadata"),
        QStringLiteral("savedTerminalCommands"), QStringLiteral("savedFiles")};
    return skipped.contains(name);
}

// The document's single-value members in declaration order.
const QStringList& scalarMemberNames()
{
    static const QStringList names = [] {
        QStringList made;
// Turns each attribute's name into a string and ignores its other arguments, so an attribute added
// to the settings macro is listed without a change here.
#define QUORBI_VIEWER_MEMBER_NAME(name, ...) made << QStringLiteral(#name);
        QUORBI_SETTINGS_ATTRIBUTES(QUORBI_VIEWER_MEMBER_NAME)
#undef QUORBI_VIEWER_MEMBER_NAME
        made << QStringLiteral("customFiles") << QStringLiteral("version");
        return made;
    }();
    return names;
}

QString memberText(const json::JsonValue* object, const char* key)
{
    // A null object and a missing member both give an empty text.
    const json::JsonValue* value = object ? object->member(QString::fromLatin1(key)) : nullptr;
    return value ? value->toString() : QString();
}

QString previewOf(const QString& key, const json::JsonValue& list)
{
    if (list.size() == 0)
        return {};
    // Only the first element is previewed. A first ring with index 0 and radius 120 gives "index:
    // 0, radius: 120.0"; missing members count as 0.
    const json::JsonValue& first = list.at(0);
    if (key == QLatin1String("customFolders"))
        return memberText(&first, "path");
    if (key == QLatin1String("rings")) {
        const json::JsonValue* index = first.member(QStringLiteral("index"));
        const json::JsonValue* radius = first.member(QStringLiteral("radius"));
        return QStringLiteral("index: %1, radius: %2")
            .arg(QString::number(index ? index->toInteger() : 0),
                 ConfigDocumentParser::shortestDoubleText(radius ? radius->toDouble() : 0.0));
    }
    return memberText(&first, "name");
}

// `value` with `decimals` digits after the point, rounded as printf's "%.nf" rounds the exact
// binary value (0.125 gives 0.12), always with a point whatever the process's locale.
QString fixedText(double value, int decimals)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A number too long for the buffer, such as 1e70 with its 71 digits before the point, is
    // formatted by Qt instead.
    if (written.ec != std::errc())
        return QString::number(value, 'f', decimals);
    // The length is passed explicitly because to_chars writes no terminating zero.
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

// A surrogate that is not one half of a pair, at the end of the text too (where an encoder keeps
// it waiting for more text instead of reporting it).
bool hasUnpairedSurrogate(const QString& text)
{
    // A complete pair is stepped over as a whole, so any surrogate the second test meets stands
    // alone.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

base::Result<ParsedConfigData, ConfigDocumentParser::Failure>
ConfigDocumentParser::parseConfiguration(const QString& text)
{
    // Checked before the conversion to UTF-8, which would silently substitute another character
    // for a lone surrogate.
    if (hasUnpairedSurrogate(text))
        return Failure(ParsingError::invalidData);
    auto decoded = ConfigData::fromJson(text.toUtf8());
    if (!decoded)
        return Failure(decoded.error());
    const json::JsonValue document = decoded.value().toJson();

    ParsedConfigData parsed;
    for (const Collection& collection : collections) {
        // A collection that is missing, is not an array or cannot be written is left out; the rest
        // is still parsed.
        const json::JsonValue* list = document.member(QString::fromLatin1(collection.member));
        if (!list || !list->isArray())
            continue;
        auto written = json::JsonWriter::write(*list, json::JsonWriter::Format::pretty);
        if (!written)
            continue;
        ArrayField field;
        field.key = QString::fromLatin1(collection.key);
        field.count = list->size();
        field.json = QString::fromUtf8(written.value());
        field.preview = previewOf(field.key, *list);
        // Only this collection gets a shortened text; the full JSON is kept beside it.
        if (field.key == QLatin1String("savedWebsites"))
            field.collapsedJson = collapseIconData(field.json, field.key);
        parsed.arrayFields << field;
    }

    for (const QString& name : scalarMemberNames()) {
        if (isSkippedMember(name))
            continue;
        const json::JsonValue* value = document.member(name);
        // A name missing from the document is formatted as a default JsonValue, so it still gets a
        // line.
        const FormattedValue formatted = formatValue(value ? *value : json::JsonValue());
        parsed.scalarFields << ScalarField{name, formatted.text, formatted.type};
    }
    std::stable_sort(parsed.scalarFields.begin(), parsed.scalarFields.end(),
                     [](const ScalarField& a, const ScalarField& b) { return codePointLess(a.key, b.key); });

    // All three sections are inserted, even when one has no fields.
    for (const char* section : {"appearance", "shortcuts", "general"})
        parsed.groupedScalarFields.insert(QString::fromLatin1(section),
                                          groupFields(parsed.scalarFields, QString::fromLatin1(section)));

    if (const auto& shortcuts = decoded.value().shortcuts) {
        // Read from the decoded data, not the JSON document. Shortcuts with no hotkey or an empty
        // one are passed over.
        for (const ShortcutData& shortcut : *shortcuts) {
            if (shortcut.hotkey && !shortcut.hotkey->isEmpty())
                parsed.hotkeyAssignments << HotkeyAssignment{shortcut.name, *shortcut.hotkey};
        }
    }
    // The sort is stable, so entries with equal keys stay in document order.
    std::stable_sort(parsed.hotkeyAssignments.begin(), parsed.hotkeyAssignments.end(),
                     [](const HotkeyAssignment& a, const HotkeyAssignment& b) { return codePointLess(a.key, b.key); });
    return parsed;
}

ConfigDocumentParser::FormattedValue ConfigDocumentParser::formatValue(const json::JsonValue& value)
{
    using Type = json::JsonValue::Type;
    switch (value.type()) {
    case Type::boolean:
        return {value.toBool() ? QStringLiteral("true") : QStringLiteral("false"), ValueType::boolean};
    case Type::integer:
        return {QString::number(value.toInteger()), ValueType::number};
    case Type::number:
        // Non-integer numbers get two decimals: 0.5 becomes "0.50", while the integer 5 above
        // stays "5".
        return {fixedText(value.toDouble(), 2), ValueType::number};
    case Type::string:
        return {value.toString(), ValueType::string};
    case Type::date:
        // Converted to UTC first, so the text does not depend on the stored offset. This format
        // drops milliseconds.
        return {value.toDateTime().toUTC().toString(Qt::ISODate), ValueType::date};
    case Type::array:
    case Type::object: {
        // Nested values become JSON in compact form and count as strings. If writing fails, they
        // read "nil", like null.
        auto written = json::JsonWriter::write(value, json::JsonWriter::Format::compact);
        if (written)
            return {QString::fromUtf8(written.value()), ValueType::string};
        return {QStringLiteral("nil"), ValueType::unknown};
    }
    case Type::null:
        break;
    }
    return {QStringLiteral("nil"), ValueType::unknown};
}

const QStringList& ConfigDocumentParser::appearanceKeys()
{
    // Matched exactly against member names. A setting in neither this list nor the shortcuts list
    // falls into "general".
    static const QStringList keys{QStringLiteral("windowSize"),
                                  QStringLiteral("theme"),
                                  QStringLiteral("showBackgroundCircle"),
                                  QStringLiteral("backgroundCircleColor"),
                                  QStringLiteral("showIconBackground"),
                                  QStringLiteral("iconBackgroundColor"),
                                  QStringLiteral("iconBackgroundScale"),
                                  QStringLiteral("appLabelDisplayMode"),
                                  QStringLiteral("radialMenuScale"),
                                  QStringLiteral("radialMenuTightness"),
                                  QStringLiteral("ringSpacing"),
                                  QStringLiteral("autoCreatedRingSpacing"),
                                  QStringLiteral("backgroundCircleScale"),
                                  QStringLiteral("focusRingColorMode"),
                                  QStringLiteral("focusRingCustomColor"),
                                  QStringLiteral("focusStyle"),
                                  QStringLiteral("appIconScale"),
                                  QStringLiteral("websiteIconScale"),
                                  QStringLiteral("folderIconScale"),
                                  QStringLiteral("closeButtonScale"),
                                  QStringLiteral("showRunningIndicator"),
                                  QStringLiteral("animationDuration"),
                                  QStringLiteral("animationType")};
    return keys;
}

const QStringList& ConfigDocumentParser::shortcutsKeys()
{
    static const QStringList keys{QStringLiteral("globalHotkey"),
                                  QStringLiteral("globalMouseShortcut"),
                                  QStringLiteral("modifierDoubleTapKey"),
                                  QStringLiteral("trackpadGestureTrigger"),
                                  QStringLiteral("runningAppsFilterHotkey"),
                                  QStringLiteral("menuCycleHotkey"),
                                  QStringLiteral("launchKeyBadgeScale"),
                                  QStringLiteral("launchKeyBadgePosition")};
    return keys;
}

QList<ScalarField> ConfigDocumentParser::groupFields(const QList<ScalarField>& fields, const QString& section)
{
    const bool appearance = section == QLatin1String("appearance");
    const bool shortcuts = section == QLatin1String("shortcuts");
    const bool general = section == QLatin1String("general");
    QList<ScalarField> grouped;
    // An unknown section gives an empty list.
    if (!appearance && !shortcuts && !general)
        return grouped;
    for (const ScalarField& field : fields) {
        // The two key lists share no name, so each field lands in exactly one section: "theme" in
        // appearance, "globalHotkey" in shortcuts, "version" in general.
        const bool inAppearance = appearanceKeys().contains(field.key);
        const bool inShortcuts = shortcutsKeys().contains(field.key);
        if ((appearance && inAppearance) || (shortcuts && inShortcuts) || (general && !inAppearance && !inShortcuts))
            grouped << field;
    }
    return grouped;
}

const QRegularExpression& ConfigDocumentParser::iconDataExpression()
{
    // Group 1 is the text between the quotes and needs at least one character, so an empty or null
    // icon does not match and stays as it is.
    static const QRegularExpression expression(QStringLiteral(R"re("iconData"\s*:\s*"([^"]+)")re"));
    return expression;
}

QString ConfigDocumentParser::iconSizeText(qsizetype encodedLength)
{
    // Four encoded characters count as three bytes, rounded down, with any padding included. A
    // length of 1000 gives "750 bytes"; 4096 gives 3072 and so "3.0 KB".
    const qsizetype size = encodedLength * 3 / 4;
    if (size < 1024)
        return QStringLiteral("%1 bytes").arg(size);
    return fixedText(static_cast<double>(size) / 1024.0, 1) + QStringLiteral(" KB");
}

QString ConfigDocumentParser::collapseIconData(const QString& json, const QString& arrayKey)
{
    const QRegularExpression& expression = iconDataExpression();
    if (!expression.isValid())
        return json;
    QString collapsed;
    collapsed.reserve(json.size());
    // Marks the end of the source text already handled. Each round copies the stretch before a
    // match, adds a marker and moves this past the match.
    qsizetype copiedUpTo = 0;
    qsizetype index = 0;
    QRegularExpressionMatchIterator matches = expression.globalMatch(json);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Counts every match, even one skipped below, so the number in a marker is the match's
        // position among all matches, from 0.
        const qsizetype current = index++;
        if (match.lastCapturedIndex() < 1)
            continue;
        collapsed += QStringView(json).mid(copiedUpTo, match.capturedStart(0) - copiedUpTo);
        // For "savedWebsites", a first icon of 4096 characters becomes
        // "{{COLLAPSED_ICON_DATA_savedWebsites_0_3.0 KB}}".
        collapsed += QStringLiteral("\"iconData\": \"{{COLLAPSED_ICON_DATA_%1_%2_%3}}\"")
                         .arg(arrayKey, QString::number(current), iconSizeText(match.capturedLength(1)));
        copiedUpTo = match.capturedEnd(0);
    }
    // Adds what follows the last match, or the whole text when nothing matched.
    collapsed += QStringView(json).mid(copiedUpTo);
    return collapsed;
}

bool ConfigDocumentParser::codePointLess(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Joins a surrogate pair into one code point. Comparing raw UTF-16 units would put
        // U+1F600, stored as D83D DE00, before U+FF5E; by code point it comes after. A lone
        // surrogate compares by its own value.
        const char32_t ca =
            QChar::isHighSurrogate(a[i].unicode()) && i + 1 < a.size() && QChar::isLowSurrogate(a[i + 1].unicode())
            ? QChar::surrogateToUcs4(a[i], a[i + 1])
            : a[i].unicode();
        const char32_t cb =
            QChar::isHighSurrogate(b[j].unicode()) && j + 1 < b.size() && QChar::isLowSurrogate(b[j + 1].unicode())
            ? QChar::surrogateToUcs4(b[j], b[j + 1])
            : b[j].unicode();
        if (ca != cb)
            return ca < cb;
        // Code points above 0xFFFF took two units.
        i += ca > 0xFFFF ? 2 : 1;
        j += cb > 0xFFFF ? 2 : 1;
    }
    // A proper prefix sorts first, and equal texts give false, as a sort's ordering must.
    return i == a.size() && j < b.size();
}

bool ConfigDocumentParser::isLineBreak(QChar c)
{
    const char16_t unit = c.unicode();
    // Covers line feed, vertical tab, form feed and carriage return, then next line and the
    // Unicode line and paragraph separators. Each unit is a break by itself, so a carriage return
    // plus line feed makes two.
    return (unit >= 0x000A && unit <= 0x000D) || unit == 0x0085 || unit == 0x2028 || unit == 0x2029;
}

qsizetype ConfigDocumentParser::countLines(QStringView text)
{
    // Agrees with the number of entries splitLines returns: an empty text has one line, and a
    // final break adds an empty last line.
    return 1 + std::count_if(text.begin(), text.end(), [](QChar c) { return isLineBreak(c); });
}

QStringList ConfigDocumentParser::splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text[i])) {
            lines << text.mid(start, i - start);
            start = i + 1;
        }
    }
    // The rest after the last break is added even when empty, so the list always has at least one
    // entry.
    lines << text.mid(start);
    return lines;
}

QString ConfigDocumentParser::shortestDoubleText(double value)
{
    // Whole numbers below 1e16 fit a qint64 and are written out in full, so 120 gives "120.0".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e16) {
        const QString digits = QString::number(static_cast<qint64>(value));
        // The integer cast loses the sign of negative zero, so it is put back to give "-0.0".
        return (std::signbit(value) && value == 0.0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(".0");
    }
    // Fractions, huge values, infinities and NaN take the shortest text that reads back as the
    // same value: 0.1 stays "0.1" and 1e16 becomes "1e+16".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace quorbi
