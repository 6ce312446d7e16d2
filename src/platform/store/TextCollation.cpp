#include "platform/store/TextCollation.h"

#include <algorithm>
#include <vector>

namespace quorbi::store {

// Hand-written because QCollator in numeric mode cannot stand in: it follows the process locale
// (plain code-unit order under "C") and calls "file 7" and "file 007" equal.

namespace {

// Spaces and punctuation, then digits, then everything else (letters and symbols that are
// part of words).
enum class CharClass { Separator = 0, Digit = 1, Word = 2 };

struct Element {
    CharClass cls = CharClass::Word;
    QString number; // digit run without leading zeros, as ASCII digits ("" is zero)
    int leadingZeros = 0; // tie-break: "2" before "02"
    char16_t base = 0; // case-folded letter without accents
    QString accents; // combining marks of the letter, for the second level
    int caseRank = 0; // 0 lower or caseless, 1 upper: the third level
};

CharClass classify(QChar ch)
{
    if (ch.isDigit())
        return CharClass::Digit;
    if (ch.isSpace() || ch.isPunct())
        return CharClass::Separator;
    return CharClass::Word;
}

std::vector<Element> elements(const QString& text)
{
    std::vector<Element> out;
    out.reserve(static_cast<std::size_t>(text.size()));
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text.at(i);
        Element element;
        element.cls = classify(ch);
        if (element.cls == CharClass::Digit) {
            bool leading = true;
            while (i < text.size() && text.at(i).isDigit()) {
                const int digit = text.at(i).digitValue();
                if (leading && digit == 0) {
                    ++element.leadingZeros;
                } else {
                    leading = false;
                    element.number.append(QChar(u'0' + std::clamp(digit, 0, 9)));
                }
                ++i;
            }
            out.push_back(std::move(element));
            continue;
        }
        if (ch.unicode() < 0x80) {
            element.base = QChar(ch).toCaseFolded().unicode();
        } else {
            const QString decomposed = QString(ch).normalized(QString::NormalizationForm_D);
            element.base = decomposed.isEmpty() ? ch.unicode() : decomposed.at(0).toCaseFolded().unicode();
            element.accents = decomposed.mid(1);
        }
        element.caseRank = ch.isUpper() ? 1 : 0;
        out.push_back(std::move(element));
        ++i;
    }
    return out;
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int comparePrimary(const Element& l, const Element& r)
{
    if (l.cls != r.cls)
        return l.cls < r.cls ? -1 : 1;
    if (l.cls == CharClass::Digit) {
        if (l.number.size() != r.number.size())
            return l.number.size() < r.number.size() ? -1 : 1;
        return sign(QString::compare(l.number, r.number));
    }
    return l.base == r.base ? 0 : (l.base < r.base ? -1 : 1);
}

int compareSecondary(const Element& l, const Element& r)
{
    if (l.cls == CharClass::Digit)
        return l.leadingZeros == r.leadingZeros ? 0 : (l.leadingZeros < r.leadingZeros ? -1 : 1);
    return sign(QString::compare(l.accents, r.accents));
}

int compareTertiary(const Element& l, const Element& r)
{
    return l.caseRank == r.caseRank ? 0 : (l.caseRank < r.caseRank ? -1 : 1);
}

template <typename Compare>
int compareLevel(const std::vector<Element>& lhs, const std::vector<Element>& rhs, Compare compare)
{
    const std::size_t n = std::min(lhs.size(), rhs.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (const int c = compare(lhs[k], rhs[k]); c != 0)
            return c;
    }
    return lhs.size() == rhs.size() ? 0 : (lhs.size() < rhs.size() ? -1 : 1);
}

} // namespace

int localizedStandardCompare(const QString& lhs, const QString& rhs)
{
    if (lhs == rhs)
        return 0;
    const std::vector<Element> l = elements(lhs);
    const std::vector<Element> r = elements(rhs);
    if (const int c = compareLevel(l, r, comparePrimary); c != 0)
        return c;
    if (const int c = compareLevel(l, r, compareSecondary); c != 0)
        return c;
    if (const int c = compareLevel(l, r, compareTertiary); c != 0)
        return c;
    return sign(QString::compare(lhs, rhs));
}

} // namespace quorbi::store
