/*
 * Turns the contents of a store into a sorted list of text lines, so that two stores can be
 * compared with a single equality check. lines() fetches one kind of record after another through
 * all(), starts each line with the kind and the id, and writes optional values through the text()
 * overloads. The final sort makes the result independent of the fetch order. AppSettings records
 * get no line, so a test that cares about them has to compare them separately.
 */
#pragma once

// Every record of a store as one line of text per record, sorted, for comparing whole stores.
#include "model/AppSettings.h"
#include "model/Menu.h"
#include "model/Ring.h"
#include "model/SavedFile.h"
#include "model/SavedTerminalCommand.h"
#include "model/SavedWebsite.h"
#include "model/Shortcut.h"
#include "platform/store/ModelContext.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace storecontents {

inline QString text(const std::optional<QString>& value)
{
    // The quotes keep an empty text ("") apart from an absent one (-).
    return value ? QStringLiteral("\"") + *value + QStringLiteral("\"") : QStringLiteral("-");
}

inline QString text(const std::optional<QUuid>& value)
{
    return value ? value->toString() : QStringLiteral("-");
}

inline QString text(const std::optional<QByteArray>& value)
{
    // Hex keeps arbitrary bytes printable; an empty array gives an empty text, still different
    // from the dash.
    return value ? QString::fromLatin1(value->toHex()) : QStringLiteral("-");
}

// Takes the optional numbers; for texts, ids and bytes the plain overloads above win over the
// template.
template <typename T> QString text(const std::optional<T>& value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

template <typename T> std::vector<std::shared_ptr<T>> all(quorbi::store::ModelContext& context)
{
    auto fetched = context.fetch<T>();
    // A failed fetch is recorded as a test failure and then gives an empty list, so the caller can
    // go on.
    EXPECT_TRUE(fetched.ok());
    return fetched.ok() ? fetched.value() : std::vector<std::shared_ptr<T>>();
}

// Records without their dates (`withDates` adds the creation dates of the catalogues).
inline QStringList lines(quorbi::store::ModelContext& context, bool withDates = false)
{
    using namespace quorbi;
    QStringList out;
    // ISODate stops at whole seconds, so dates that differ by less give the same line.
    const auto date = [withDates](const store::StoreDate& d) {
        return withDates ? QStringLiteral(" @") + d.toDateTime().toString(Qt::ISODate) : QString();
    };
    // The creation date of a menu is left out even when dates are asked for.
    for (const auto& r : all<Menu>(context))
        out << QStringLiteral("menu %1 %2 %3 %4 %5")
                   .arg(r->id().toString(), r->name(), QString::number(r->index()), QString::number(r->isActive()),
                        text(r->hotkey()));
    // isAutoCreated is not part of the line, so rings that differ in it alone look the same.
    for (const auto& r : all<Ring>(context))
        out << QStringLiteral("ring %1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(r->id().toString(), QString::number(r->index()), QString::number(r->radius()),
                        QString::number(r->maxCapacity()), QString::number(r->isVisible()),
                        QString::number(r->startAngle()), text(r->spacing()), text(r->scale()), text(r->menuId()));
    // The fields are spread over two patterns, nine and eight markers. Each arg() call fills its
    // markers in one pass, so a name that contains %2 is not filled in again.
    for (const auto& r : all<Shortcut>(context))
        out << QStringLiteral("shortcut %1 %2 %3 %4 %5 %6 %7 %8 %9")
                    .arg(r->id().toString(), r->name(), text(r->bundleIdentifier()), text(r->appPath()),
                         text(r->folderPath()), text(r->filePath()), text(r->websiteURL()), text(r->preferredBrowser()),
                         text(r->iconData()))
                + QStringLiteral(" %1 %2 %3 %4 %5 %6 %7 %8")
                      .arg(text(r->hotkey()), QString::number(r->ringIndex()), QString::number(r->positionInRing()),
                           QString::number(r->isSystemAction()), text(r->actionType()), text(r->menuId()),
                           text(r->terminalCommand()), text(r->terminalApp()));
    for (const auto& r : all<SavedWebsite>(context))
        out << QStringLiteral("website %1 %2 %3 %4 %5 %6 %7")
                    .arg(r->id().toString(), r->name(), r->url(), text(r->preferredBrowser()), text(r->iconData()),
                         text(r->iconType()), text(r->emojiText()))
                + date(r->createdAt());
    for (const auto& r : all<SavedTerminalCommand>(context))
        out << QStringLiteral("command %1 %2 %3 %4 %5")
                    .arg(r->id().toString(), r->name(), r->command(), text(r->terminalApp()), text(r->iconData()))
                + date(r->createdAt());
    for (const auto& r : all<SavedFile>(context))
        out << QStringLiteral("file %1 %2 %3 %4").arg(r->id().toString(), r->name(), r->path(), text(r->iconData()))
                + date(r->createdAt());
    out.sort();
    return out;
}

} // namespace storecontents
