/*
 * Lays out the folded JSON as a column of text labels and icon rows. The constructor does all the
 * work: it gathers plain lines and writes them out as one label when an icon line or the end is
 * reached. Whether an icon row is open is read through a callback and not stored here.
 */
#include "components/CollapsibleJSONContent.h"

#include "components/CollapsibleScalarGroup.h"
#include "components/IconDataRow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorbi {

CollapsibleJSONContent::CollapsibleJSONContent(const QString& json, const QString& collapsedJson,
                                               const QString& arrayKey,
                                               std::function<bool(const QString&)> isIconExpanded,
                                               std::function<void(const QString&)> toggleIcon, QWidget* parent)
    : QWidget(parent)
    , m_lines(RenderableLine::linesOf(collapsedJson, json, arrayKey))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* frame = CollapsibleScalarGroup::makeBodyFrame(this);
    outer->addWidget(frame);
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    column->setSpacing(0);

    QStringList plain;
    // Does nothing when no lines are waiting, so neighbouring icon lines get no blank label
    // between them. Lines a, b, icon, c give a label with a and b, the row, then a label with c.
    const auto flushPlain = [&] {
        if (plain.isEmpty())
            return;
        column->addWidget(CollapsibleScalarGroup::makeMonospacedLabel(plain.join(QLatin1Char('\n')), frame));
        plain.clear();
    };
    for (const RenderableLine& line : m_lines) {
        if (!line.isIconDataPlaceholder) {
            plain << line.text;
            continue;
        }
        flushPlain();
        const QString key = line.iconDataKey;
        auto* row = new IconDataRow(line, arrayKey, isIconExpanded && isIconExpanded(key), frame);
        // The callbacks are captured by value because clicks come after the constructor's
        // parameters are gone. toggleIcon runs first, so that the query after it sees the new
        // state.
        connect(row, &QAbstractButton::clicked, row, [row, key, isIconExpanded, toggleIcon] {
            if (toggleIcon)
                toggleIcon(key);
            row->setChecked(isIconExpanded && isIconExpanded(key));
        });
        column->addWidget(row, 0, Qt::AlignLeft);
        m_iconRows << row;
    }
    flushPlain();
}

} // namespace quorbi
